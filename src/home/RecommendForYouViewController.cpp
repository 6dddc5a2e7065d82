#include "RecommendForYouViewController.h"

RecommendForYouViewController::RecommendForYouViewController(QObject *parent)
    : CustomViewController(parent)
{}

void RecommendForYouViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("为您推荐"));
}
