#include "LocalMediaViewController.h"

LocalMediaViewController::LocalMediaViewController(QObject *parent)
    : CustomViewController(parent)
{}

void LocalMediaViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("本地媒体"));
}
