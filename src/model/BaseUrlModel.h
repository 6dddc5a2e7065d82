#pragma once

#include "RemoteModel.h"

// One entry of the service table: a dotted service name and its URL without query.
struct UrlListModel : RemoteModel
{
    FieldValue explain, key, value;

    UrlListModel() = default;
    explicit UrlListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<UrlListModel> &fields();
};

// The reply of /api/init.json (the object under "tolva"). Building it adds every entry to
// AppManager::urlDictionary: the table only grows, a later entry of the same name wins.
struct BaseUrlModel : RemoteModel
{
    BaseUrlModel() = default;
    explicit BaseUrlModel(const QJsonValue &json);
};
