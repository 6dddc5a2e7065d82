#include "SpecialViewController.h"

SpecialViewController::SpecialViewController(QObject *parent)
    : CustomViewController(parent)
{}

void SpecialViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarLeftTitle(QStringLiteral("专题"));
}
