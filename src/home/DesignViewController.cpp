#include "DesignViewController.h"

DesignViewController::DesignViewController(QObject *parent)
    : CustomViewController(parent)
{}

void DesignViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("私人定制"));
}
