#pragma once

#include <QJsonObject>
#include <QString>

class RemoteSearverDelegate;

// What one history, favourite or recommendation write carries. Every sender (the video screen,
// the player, the remote control) builds and sends it here, so the three requests cannot drift
// apart; each passes the category in the form it holds (letter or column word).
struct BehaviorRecord
{
    QString videoId, classId, subTitle; // a sender without a value passes the empty text
    // "source" and "breakPoint" are always empty.

    QJsonObject toJson() const;
    QString compactJson() const;

    // behavior.addBehavioral: the key pair, token, behaviorType, behaviorJson. The sender
    // becomes the reply delegate first, so the reply comes back to it under the identity.
    static QString requestUrl(const QString &behaviorType, const BehaviorRecord &record);
    static void send(RemoteSearverDelegate *sender, const QString &behaviorType, const BehaviorRecord &record,
                     const QString &identity);

    static inline const QString kHistory = QStringLiteral("history");
    static inline const QString kCollect = QStringLiteral("collect");
    static inline const QString kRecommend = QStringLiteral("recommend");
    static inline const QString kHistoryIdentity = QStringLiteral("ADD_HISTORY_TYPE");
    static inline const QString kCollectIdentity = QStringLiteral("ADD_COLLECTION_TYPE");
    static inline const QString kRecommendIdentity = QStringLiteral("ADD_RECOMMEND_TYPE");
    // The answer of a write that went through.
    static inline const QString kSuccessMsg = QStringLiteral("操作成功");
};
