#include "InformationViewController.h"

#include "CategoryDefault.h"

InformationViewController::InformationViewController(const QString &type, QObject *parent)
    : CustomViewController(parent)
    , m_iType(type)
{}

void InformationViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(CategoryDefault::categoryInfomationChineseType().value(m_iType));
}
