#include "CategoryViewController.h"

CategoryViewController::CategoryViewController(QObject *parent)
    : CustomViewController(parent)
{}

void CategoryViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    setNaviBarTitle(QStringLiteral("分类"));
}
