#pragma once

#include <QStringList>

// Fixed texts and image names of the home tab, the first-launch guide and the tab bar, read by
// index. Every call returns a new list.
class RecommendDefault
{
public:
    static QStringList guideScrollText();
    static QStringList guideItemOneBackGroundType();
    static QStringList guideItemTwoBackGroundType();
    static QStringList guideItemThreeBackGroundType();
    static QStringList guideSelectImageType();
    static QStringList guideSelectTitleType();
    static QStringList recommendMovieType();
    static QStringList recommendMovieAbbreviationsType(); // parallel to recommendMovieType()
    static QStringList initAllModuleTypeNormal();
    static QStringList allModuleTypeNormal();
    static QStringList allModuleTypePress();
    static QStringList initPartModuleTypeNormal();
    static QStringList partModuleTypeNormal();
    static QStringList partModuleTypePress();
};
