#pragma once

#include "RemoteModel.h"

#include <QMap>

// The module switches (the object under "tolva" of the menu configuration): switch name to
// its value as decoded. A later switch of the same name wins.
struct InitModuleModel : RemoteModel
{
    QMap<QString, QJsonValue> moduleDict;

    InitModuleModel() = default;
    explicit InitModuleModel(const QJsonValue &json);
};

// The loading image, from the ad server's Background element read into a dictionary whose
// attribute keys begin with "_".
struct LoadImageModel : RemoteModel
{
    FieldValue phoneType, loadImageUrl;

    LoadImageModel() = default;
    explicit LoadImageModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<LoadImageModel> &fields();
};

// The signed-in user (the object under "user"). pwd and userpwd are kept as received, in
// memory only: nothing here stores or logs them.
struct UserMessageModel : RemoteModel
{
    FieldValue address, age, auto_reg_status, avatarImgLink, birthday, code, email, ids, interest, isFirst,
        lastLoginTime, platForm, profession, pwd, regType, registorTime, sex, time, status, username, userId, userpwd;

    UserMessageModel() = default;
    explicit UserMessageModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<UserMessageModel> &fields();
};

// The access-token reply (the object under "VOauth"); only token is used.
struct VOauthModel : RemoteModel
{
    FieldValue freshToken, timeInit, timeStr, token;

    VOauthModel() = default;
    explicit VOauthModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<VOauthModel> &fields();
};
