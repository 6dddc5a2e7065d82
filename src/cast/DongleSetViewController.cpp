#include "DongleSetViewController.h"

DongleSetViewController::DongleSetViewController(QObject *parent)
    : CustomViewController(parent)
{}

void DongleSetViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("飞屏设置"));
}
