#include "ActivityViewController.h"

ActivityViewController::ActivityViewController(QObject *parent)
    : CustomViewController(parent)
{}

void ActivityViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("有奖活动"));
}
