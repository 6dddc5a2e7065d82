#pragma once

#include "RemoteModel.h"

#include <QMap>
#include <QStringList>

// The tabs of one column, and the sub-tabs of its "足球" tab.
struct SubItemListModel : RemoteModel
{
    FieldValue name, name_zh;
    QStringList itemsArr, footballArr;

    SubItemListModel() = default;
    explicit SubItemListModel(const QJsonValue &json);

    static const FieldTable<SubItemListModel> &fields();
};

// The tabs of every column (the object under "tolva" of the column configuration), merged
// into AppManager::itemDictionary as they are read.
struct SubItemModel : RemoteModel
{
    QMap<QString, QStringList> itemsDic;

    SubItemModel() = default;
    explicit SubItemModel(const QJsonValue &json);
};

// One filter dimension. valuesArray is the raw "values", or an empty array when missing.
struct FilterDetailModel : RemoteModel
{
    FieldValue name, filed;
    FieldValue valuesArray = QJsonArray();

    FilterDetailModel() = default;
    explicit FilterDetailModel(const QJsonValue &json);

    static const FieldTable<FilterDetailModel> &fields();
};

// The filters of one column.
struct FilterListModel : RemoteModel
{
    FieldValue ids, name, name_zh;
    QList<FilterDetailModel> filterDataArr;

    FilterListModel() = default;
    explicit FilterListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<FilterListModel> &fields();
};

// The filters of every column; each column's dimensions go to AppManager::allFilerDictionary
// under its name, a later column of the same name winning.
struct FilterModel : RemoteModel
{
    QList<FilterListModel> dataArray;

    FilterModel() = default;
    explicit FilterModel(const QJsonValue &json);

    static const FieldTable<FilterModel> &fields();
};

// One entry of a top list. "type" stays in type, "videoType" fills videoType.
struct TopListModel : RemoteModel
{
    FieldValue bpic, channel, channelId, channelName, dimension, endDate, flag, floating, hpic, ids, imageLink, lpic,
        mpic, rank, startDate, title, type, value, videoId, week, year;

    TopListModel() = default;
    explicit TopListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<TopListModel> &fields();
};

// One page of a top list.
struct TopModel : RemoteModel
{
    QList<TopListModel> dataArray;

    TopModel() = default;
    explicit TopModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<TopModel> &fields();
};
