#include "SearchViewController.h"

SearchViewController::SearchViewController(QObject *parent)
    : CustomViewController(parent)
{}

void SearchViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("搜索"));
}
