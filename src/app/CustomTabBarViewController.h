#pragma once

#include "ViewController.h"

#include <optional>

// The orientation rule of the whole app, from the player's flags in AppManager and the
// window's current orientation. A pure function so that it can be checked as a table.
struct RotationRule
{
    bool isScreenPortrait = true;
    bool isHandRotationLangscape = false;
    bool isHandRotationPortrait = false;

    static RotationRule fromAppManager();

    bool shouldAutorotate(Orientation current) const;
    int supportedInterfaceOrientations() const;
    // Nothing when the answer is left to the Personal tab's top screen.
    std::optional<Orientation> preferredInterfaceOrientationForPresentation() const;
};

// The root tab bar: the platform's tab bar controller with the app's rotation rule.
class CustomTabBarViewController : public TabBarController
{
    Q_OBJECT
public:
    explicit CustomTabBarViewController(QObject *parent = nullptr);

    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;
    Orientation preferredInterfaceOrientationForPresentation() const override;
};
