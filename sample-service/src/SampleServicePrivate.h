#pragma once

#include "Catalogue.h"
#include "HttpServer.h"
#include "MediaLibrary.h"
#include "SampleService.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <functional>
#include <memory>

// One account of the sample service. Passwords are kept only as salted hashes.
struct SampleUser
{
    int id = 0;
    QString userId, passwordSalt, passwordHash, username, email, sex, birthday, avatarLink, regType, openName;
    QString registorTime, lastLoginTime;
    int avatarVersion = 0;
};

struct SampleBehavior
{
    QString videoId, classId, subTitle, source, breakPoint, time;
};

struct SampleComment
{
    QString videoId, classId, userId, nick, avatar, content, time;
};

struct SampleService::Private
{
    using Route = std::function<HttpReply(Private *, const HttpRequest &)>;

    Private();

    // Runs on the server thread, under the lock.
    HttpReply handle(const HttpRequest &request);
    HttpReply route(const HttpRequest &request);
    void addRoutes();
    QString base() const;

    // Envelopes.
    static QByteArray json(const QJsonObject &object);
    QJsonObject page(const QJsonArray &all, const HttpRequest &request, int defaultSize = 10,
                     const QString &type = {}) const;
    HttpReply tolva(const QJsonArray &all, const HttpRequest &request, int defaultSize = 10,
                    const QString &type = {}) const;
    HttpReply status(const HttpRequest &request, const QString &code, const QString &msg, QJsonObject extra = {}) const;
    HttpReply ok(const HttpRequest &request, QJsonObject extra = {}) const;
    static int intParam(const HttpRequest &request, const QString &key, int fallback);
    QJsonArray videosJson(const QList<const CatalogueVideo *> &videos, bool withSources = false) const;

    // Accounts.
    SampleUser *userForToken(const QString &token);
    SampleUser *findUser(const QString &userIdOrEmail);
    SampleUser &createUser(const QString &userId, const QString &password);
    static QString hashPassword(const QString &salt, const QString &password);
    bool passwordMatches(const SampleUser &user, const QString &password) const;
    QString issueCode(const SampleUser &user);
    QString issueToken(const SampleUser &user);
    QJsonObject userJson(const SampleUser &user, const QString &code = {}) const;
    HttpReply refuseToken(const HttpRequest &request) const;
    QList<SampleComment> commentsOf(const QString &videoId) const;

    // State kept across runs when a data folder is given.
    void loadState();
    void saveState() const;

    // Endpoints.
    HttpReply serviceTable(const HttpRequest &);
    HttpReply allTags(const HttpRequest &);
    HttpReply menuConfig(const HttpRequest &);
    HttpReply adInfo(const HttpRequest &);
    HttpReply storeLookup(const HttpRequest &);
    HttpReply login(const HttpRequest &);
    HttpReply openLogin(const HttpRequest &);
    HttpReply accessToken(const HttpRequest &);
    HttpReply registerUser(const HttpRequest &);
    HttpReply pwdForget(const HttpRequest &);
    HttpReply loginOut(const HttpRequest &);
    HttpReply modifyNick(const HttpRequest &);
    HttpReply modifyPwd(const HttpRequest &);
    HttpReply modifyAvatar(const HttpRequest &);
    HttpReply addFeedBack(const HttpRequest &);
    HttpReply staticConfig(const HttpRequest &);
    HttpReply posters(const HttpRequest &);
    HttpReply launcherIndex(const HttpRequest &);
    HttpReply tagVideo(const HttpRequest &);
    HttpReply allWords(const HttpRequest &);
    HttpReply behavioral(const HttpRequest &);
    HttpReply addBehavioral(const HttpRequest &);
    HttpReply delBehavioral(const HttpRequest &);
    HttpReply recommendMix(const HttpRequest &);
    HttpReply searchVideos(const HttpRequest &);
    HttpReply prizePage(const HttpRequest &);
    HttpReply videoDetail(const HttpRequest &);
    HttpReply videoDrama(const HttpRequest &);
    HttpReply videoComments(const HttpRequest &);
    HttpReply addComment(const HttpRequest &);
    HttpReply relatedVideos(const HttpRequest &);
    HttpReply peopleRelated(const HttpRequest &);
    HttpReply starProfiles(const HttpRequest &);
    HttpReply playApi(const HttpRequest &);
    HttpReply compose(const HttpRequest &);
    HttpReply liveCate(const HttpRequest &);
    HttpReply myChannelEpg(const HttpRequest &);
    HttpReply channelEpg(const HttpRequest &);
    HttpReply currentHotEpg(const HttpRequest &);
    HttpReply hotProgram(const HttpRequest &);
    HttpReply watchFocus(const HttpRequest &);
    HttpReply featureConfig(const HttpRequest &);
    HttpReply columnCategory(const HttpRequest &);
    HttpReply featureDetail(const HttpRequest &);
    HttpReply videoChannel(const HttpRequest &);
    HttpReply childTech(const HttpRequest &);
    HttpReply topStar(const HttpRequest &);
    HttpReply starProfile(const HttpRequest &);
    HttpReply topList(const HttpRequest &);
    HttpReply albums(const HttpRequest &);
    HttpReply albumInfo(const HttpRequest &);
    HttpReply picture(const HttpRequest &);
    HttpReply avatar(const HttpRequest &);
    HttpReply media(const HttpRequest &);
    HttpReply sitePage(const HttpRequest &);

    static constexpr qsizetype maxLoggedRequests = 20000;
    static constexpr qsizetype maxCachedPictures = 2000;

    mutable QMutex mutex;
    QThread thread;
    std::unique_ptr<HttpServer> server; // lives on the thread and is deleted there when it ends
    quint16 port = 0;
    QString dataDir, mediaCacheDir;
    double startupSeconds = 0;

    Catalogue catalogue;
    MediaLibrary mediaLibrary;
    QHash<QString, Route> routes;
    QList<HttpRequest> log;
    QHash<QString, HttpFault> faults;
    QHash<QString, QByteArray> replyBodies;
    QHash<QString, QByteArray> pictureCache;

    // State.
    QHash<QString, SampleUser> users; // by userId
    int nextUserId = 1;
    QHash<QString, QString> codes;                                       // one-time sign-in code -> userId
    QHash<QString, QString> tokens;                                      // access token -> userId
    QHash<QString, QHash<QString, QList<SampleBehavior>>> behaviorLists; // userId -> type -> newest first
    QList<SampleComment> comments;                                       // added, newest first
    QJsonArray feedbackList;
    QHash<QString, QByteArray> avatars; // userId -> picture bytes
    QString liveSwitch = QStringLiteral("0");
    QString socialLoginPassword = QStringLiteral("580917");
    QString storeVersion = QStringLiteral("1.0.0");
    QString storeNotes = QStringLiteral("修复了一些问题，提升了播放体验。");
};
