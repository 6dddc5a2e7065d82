#include "RecommendViewController.h"

RecommendViewController::RecommendViewController(QObject *parent)
    : CustomViewController(parent)
{}

void RecommendViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    setNaviBarTitle(QStringLiteral("推荐"));
}
