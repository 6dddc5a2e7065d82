#pragma once

#include "RemoteModel.h"

// One playable address of an episode (one definition).
struct MoviePlayUrlListModel : RemoteModel
{
    FieldValue high, orderNum, iphone, link, links, source, webSite, client_url, userAgent, currentTimer, et, st;

    MoviePlayUrlListModel() = default;
    explicit MoviePlayUrlListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<MoviePlayUrlListModel> &fields();
};

// The play entries of one episode: built from {"list": first element of each inner array
// of the play-URL server's answer}.
struct MoviePlayUrlModel : RemoteModel
{
    QList<MoviePlayUrlListModel> playUrlArr;

    MoviePlayUrlModel() = default;
    explicit MoviePlayUrlModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }
    // From the play-URL server's reply, an array of arrays each opening with one entry; an
    // element of any other shape is skipped.
    static MoviePlayUrlModel fromPlayReply(const QJsonValue &reply);

    static const FieldTable<MoviePlayUrlModel> &fields();
};

// One comment of a video.
struct UserCommentListModel : RemoteModel
{
    FieldValue classId, user_nick, time, content, clientIp, userId, videoId, avatar;

    UserCommentListModel() = default;
    explicit UserCommentListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<UserCommentListModel> &fields();
};

// One page of a video's comments.
struct UserCommentModel : RemoteModel
{
    QList<UserCommentListModel> commentListArr;

    UserCommentModel() = default;
    explicit UserCommentModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<UserCommentModel> &fields();
};

// The status of a write request (the object under "responseStatus"); msg "操作成功" is success.
struct ResponseModel : RemoteModel
{
    FieldValue code, method, msg;

    ResponseModel() = default;
    explicit ResponseModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<ResponseModel> &fields();
};
