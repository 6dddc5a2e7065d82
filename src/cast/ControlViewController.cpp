#include "ControlViewController.h"

ControlViewController::ControlViewController(QObject *parent)
    : CustomViewController(parent)
{}

void ControlViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("遥控器"));
}

void ControlViewController::pushWithVideo(NavigationController *nav, const QVariantMap &videoDict)
{
    if (!nav)
        return;
    auto control = std::make_unique<ControlViewController>();
    control->setVideoDict(videoDict);
    control->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(control), true);
}
