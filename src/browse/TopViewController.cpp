#include "TopViewController.h"

TopViewController::TopViewController(QObject *parent)
    : CustomViewController(parent)
{}

void TopViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("排行榜"));
}
