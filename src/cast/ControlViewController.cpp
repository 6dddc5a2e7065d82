#include "ControlViewController.h"

ControlViewController::ControlViewController(QObject *parent)
    : CustomViewController(parent)
{}

void ControlViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("遥控器"));
}
