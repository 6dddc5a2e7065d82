#include "SettingViewController.h"

SettingViewController::SettingViewController(QObject *parent)
    : CustomViewController(parent)
{}

void SettingViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("设置"));
}
