/*
 * Derives the app's rotation answers from the three player flags in AppManager and the window's
 * orientation. The tab bar controller rebuilds the rule from AppManager on every question, so a
 * change of flag takes effect at the next rotation check. The preferred orientation falls back to
 * the last tab's screen when the flags leave it open.
 */
#include "CustomTabBarViewController.h"

#include "AppManager.h"
#include "Window.h"

RotationRule RotationRule::fromAppManager()
{
    const AppManager &state = AppManager::instance();
    return {state.isScreenPortrait, state.isHandRotationLangscape, state.isHandRotationPortrait};
}

bool RotationRule::shouldAutorotate(Orientation current) const
{
    // Outside the portrait screen state, rotation is always allowed. In it, rotation is allowed
    // only while the window already faces portrait or upside down.
    if (!isScreenPortrait)
        return true;
    return current == Orientation::Portrait || current == Orientation::PortraitUpsideDown;
}

int RotationRule::supportedInterfaceOrientations() const
{
    // The landscape hand rotation is checked first, so it wins when both hand flags are set. With
    // all three flags false, every orientation but upside down is allowed.
    if (isHandRotationLangscape)
        return OrientationMask::LandscapeRight;
    if (isHandRotationPortrait || isScreenPortrait)
        return OrientationMask::Portrait;
    return OrientationMask::AllButUpsideDown;
}

std::optional<Orientation> RotationRule::preferredInterfaceOrientationForPresentation() const
{
    // Here the portrait hand rotation is checked before the landscape one.
    if (isHandRotationPortrait)
        return Orientation::Portrait;
    if (isHandRotationLangscape)
        return Orientation::LandscapeRight;
    return std::nullopt;
}

CustomTabBarViewController::CustomTabBarViewController(QObject *parent)
    : TabBarController(parent)
{}

bool CustomTabBarViewController::shouldAutorotate() const
{
    const Window *win = window();
    // A controller not yet in a window is treated as portrait.
    return RotationRule::fromAppManager().shouldAutorotate(win ? win->orientation() : Orientation::Portrait);
}

int CustomTabBarViewController::supportedInterfaceOrientations() const
{
    return RotationRule::fromAppManager().supportedInterfaceOrientations();
}

Orientation CustomTabBarViewController::preferredInterfaceOrientationForPresentation() const
{
    if (const auto preferred = RotationRule::fromAppManager().preferredInterfaceOrientationForPresentation())
        return *preferred;
    // With no flag deciding, the last tab's screen answers, and only without one does the
    // platform's default apply.
    if (ViewController *personal = viewControllerAt(count() - 1))
        return personal->preferredInterfaceOrientationForPresentation();
    return TabBarController::preferredInterfaceOrientationForPresentation();
}
