#include "LiveViewController.h"

LiveViewController::LiveViewController(QObject *parent)
    : CustomViewController(parent)
{}

void LiveViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    setNaviBarTitle(QStringLiteral("直播"));
}
