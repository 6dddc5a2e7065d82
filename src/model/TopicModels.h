#pragma once

#include "MovieModel.h"

#include <QMap>
#include <QStringList>

// One topic of a topic list. bigImage is never filled.
struct SpecialListModel : RemoteModel
{
    FieldValue ids, name, imageLink, bigImage, androidImgLink, normalImgLink, descriptions, list;

    SpecialListModel() = default;
    explicit SpecialListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<SpecialListModel> &fields();
};

// One page of a column's topics.
struct SpecialModel : RemoteModel
{
    QList<SpecialListModel> specArr;

    SpecialModel() = default;
    explicit SpecialModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<SpecialModel> &fields();
};

// One topic with a page of its videos; reads "descriptions" and "bigImage" itself.
struct SpecialCategoryListModel : RemoteModel
{
    FieldValue ids, name, imageLink, bigImage, androidImgLink, horiImgLink, normalImgLink, descriptions;
    QList<MovieListModel> specialListArr;

    SpecialCategoryListModel() = default;
    explicit SpecialCategoryListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<SpecialCategoryListModel> &fields();
};

struct SpecialCategoryModel : RemoteModel
{
    QList<SpecialCategoryListModel> specialCategoryArr;

    SpecialCategoryModel() = default;
    explicit SpecialCategoryModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<SpecialCategoryModel> &fields();
};

// One celebrity; the key "id" goes to idx. otherName is raw ("" when missing).
struct StarDetailModel : RemoteModel
{
    FieldValue birthday, firstLetter, idx, image, imageLink, name, otherName, profession, profile, region, sex,
        sina_count, updateTime;

    StarDetailModel() = default;
    explicit StarDetailModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<StarDetailModel> &fields();
};

// The celebrities of one video, listed under "starProFile" (capital F).
struct StarListModel : RemoteModel
{
    FieldValue ids, name;
    QList<StarDetailModel> starArray;

    StarListModel() = default;
    explicit StarListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<StarListModel> &fields();
};

// One news or sports video.
struct InformationListModel : RemoteModel
{
    FieldValue ids, idx, image, mark, playCount, title, url, video_length, webSite_en_name, webSite_zh_name, website_en,
        website_zh;

    InformationListModel() = default;
    explicit InformationListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<InformationListModel> &fields();
};

// One page of news.
struct InformationModel : RemoteModel
{
    QList<InformationListModel> informationArr;

    InformationModel() = default;
    explicit InformationModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<InformationModel> &fields();
};

// The sports news in labelled groups: the labels in reply order (twice when two groups
// share one), and each label's items (the later group's when shared).
struct SportsTagModel : RemoteModel
{
    QMap<QString, QList<InformationListModel>> dataDict;
    QStringList dataArray;

    SportsTagModel() = default;
    explicit SportsTagModel(const QJsonValue &json);

    // A group's label: "name_zh" as text ("(null)" when missing), "--" turned into "-".
    static QString label(const QJsonValue &nameZh);
};
