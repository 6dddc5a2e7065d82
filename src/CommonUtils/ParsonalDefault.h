#pragma once

#include <QStringList>

// Fixed titles, placeholders and image names of the personal centre and the screens it opens,
// read by index. Every call returns a new list.
class ParsonalDefault
{
public:
    static QStringList parsonalCustomType();
    static QStringList parsonalMessageImageType();
    static QStringList parsonalMessageType();
    static QStringList parsonalTableType();
    static QStringList parsonalTableImageType();
    static QStringList parsonalTableSectionTwoType();
    static QStringList parsonalTableSectionTwoImageType();
    static QStringList loginTitleType();
    static QStringList loginPlaceHolderType();
    static QStringList thirdLoginNormalType();
    static QStringList thirdLoginPressType();
    static QStringList registerSectionOneType();
    static QStringList registerSectionOnePlaceHolderType();
    static QStringList registerSectionTwoType();
    static QStringList registerSectionTwoPlaceHolderType(); // the birthday placeholder stays at index 1
    static QStringList registerGenderType();
    static QStringList introSectionOneType();
    static QStringList introSectionTwoType();
    static QStringList introSectionThreeType();
    static QStringList settingSectionOneType();
    static QStringList settingSectionTwoType();
    static QStringList settingSectionThreeType();
    static QStringList feedbackIdeasType();
    static QStringList loaclMediaType(); // blanks: the segment pictures carry the meaning
    static QStringList loaclMediaTitleType();
    static QStringList loaclMediaImageType();
    static QStringList loaclMediaImagePressType();
    static QStringList historyImageType();
    static QStringList historyTitleType();
    static QStringList aboutUsImageType();
    static QStringList aboutUsTitleType();
    static QStringList deleteMovieType();
};
