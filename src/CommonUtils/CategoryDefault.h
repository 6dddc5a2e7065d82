#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Fixed titles, column words, identities, image names and colours of the category tab and the
// screens it opens, read by index or by key. Every call returns a new container.
class CategoryDefault
{
public:
    static QStringList categoryTipsImageType();
    static QStringList categoryTipsTitleType();  // parallel to the icons
    static QStringList categoryMovieType();      // grid items 1 to 7, then item 11
    static QStringList categoryInfomationType(); // grid items 9 and 10, then item 12
    static QStringList categoryTopType();
    static QStringList categoryTopListType();
    static QStringList categoryTopNameType();
    static QStringList categoryTopIdentity();
    static QStringList categoryTopListIdentity();
    static QStringList categoryTopListRefreshIdentity();
    static QStringList categoryTopMarkType();
    static QStringList categorySpecialType();
    static QStringList designColorType(); // one colour per custom tag, 18 in all

    static QMap<QString, QString> categoryMovieChineseType();
    static QMap<QString, QString> categoryInfomationChineseType();
    static QMap<QString, QString> categoryBigImageType();
    static QMap<QString, QString> cateMovieClassType();
};
