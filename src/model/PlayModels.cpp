/*
 * Field tables for play-address, comment and write-status replies. fromPlayReply reshapes the
 * play-URL server's nested arrays into a {"list": ...} object, which MoviePlayUrlModel's table
 * then reads like any other reply.
 */
#include "PlayModels.h"

#include <QJsonArray>
#include <QJsonObject>

const FieldTable<MoviePlayUrlListModel> &MoviePlayUrlListModel::fields()
{
    using M = MoviePlayUrlListModel;
    static const FieldTable<M> table{
        {"high", &M::high},
        {"orderNum", &M::orderNum},
        {"iphone", &M::iphone},
        {"link", &M::link},
        {"links", &M::links},
        {"source", &M::source},
        {"webSite", &M::webSite},
        {"client_url", &M::client_url},
        {"userAgent", &M::userAgent},
        {"currentTimer", &M::currentTimer},
        {"et", &M::et},
        {"st", &M::st},
    };
    return table;
}

MoviePlayUrlModel MoviePlayUrlModel::fromPlayReply(const QJsonValue &reply)
{
    QJsonArray firsts;
    // A reply or element that is not an array converts to an empty array and contributes nothing.
    // Of each inner array only the first entry counts, and only when it is an object. Example:
    // [[{a}, {b}], [], "x", [{c}]] gives list [{a}, {c}].
    for (const QJsonValue &element : reply.toArray()) {
        const QJsonArray inner = element.toArray();
        if (!inner.isEmpty() && inner.first().isObject())
            firsts.append(inner.first());
    }
    // Going through the ordinary constructor keeps a single fill path; the built object carries
    // only "list", so it holds no paging key.
    return MoviePlayUrlModel(QJsonObject{{QStringLiteral("list"), firsts}});
}

const FieldTable<MoviePlayUrlModel> &MoviePlayUrlModel::fields()
{
    static const FieldTable<MoviePlayUrlModel> table{{"list", &MoviePlayUrlModel::playUrlArr}};
    return table;
}

const FieldTable<UserCommentListModel> &UserCommentListModel::fields()
{
    using M = UserCommentListModel;
    static const FieldTable<M> table{
        {"classId", &M::classId},   {"user_nick", &M::user_nick}, {"time", &M::time},       {"content", &M::content},
        {"clientIp", &M::clientIp}, {"userId", &M::userId},       {"videoId", &M::videoId}, {"avatar", &M::avatar},
    };
    return table;
}

const FieldTable<UserCommentModel> &UserCommentModel::fields()
{
    static const FieldTable<UserCommentModel> table{{"list", &UserCommentModel::commentListArr}};
    return table;
}

const FieldTable<ResponseModel> &ResponseModel::fields()
{
    static const FieldTable<ResponseModel> table{
        {"code", &ResponseModel::code},
        {"method", &ResponseModel::method},
        {"msg", &ResponseModel::msg},
    };
    return table;
}
