#include "ParsonalViewController.h"

ParsonalViewController::ParsonalViewController(QObject *parent)
    : CustomViewController(parent)
{}

void ParsonalViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    setNaviBarTitle(QStringLiteral("我的"));
}
