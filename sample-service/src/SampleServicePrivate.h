#pragma once

#include "Catalogue.h"
#include "HttpServer.h"
#include "MediaLibrary.h"
#include "RequestContract.h"
#include "SampleService.h"
#include "SocialProviders.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

// One account of the sample service. Passwords are kept only as salted hashes.
struct SampleUser
{
    int id = 0;
    QString userId, passwordSalt, passwordHash, username, email, sex, birthday, avatarLink, regType, openName;
    QString registorTime, lastLoginTime; // registorTime: milliseconds since 1970, as text
    QString reloginKey;                  // the latest sign-in's key, good in place of the password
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
    using Route = std::function<HttpReply(Private *, const ServerRequest &)>;

    Private();

    // The contract request a call was meant as (nothing for an unknown path or one of the
    // service's own resources) and what is wrong with it.
    struct ContractCheck
    {
        const ContractRequest *request = nullptr;
        QStringList problems;
    };

    // Runs on the server thread, under the lock.
    HttpReply handle(const ServerRequest &request);
    HttpReply route(const ServerRequest &request, const ContractRequest *meant);
    ContractCheck checkContract(const ServerRequest &request) const;
    void recordViolation(const ServerRequest &request, const ContractCheck &check);
    void addRoutes();
    // The contract requests the service has no endpoint for (it refuses to start with any).
    QStringList unservedRequests() const;
    // "http://host:port" for addresses in replies: while a request is handled, the Host it
    // came to (so a client on another machine gets addresses it can reach), else the service's
    // own address.
    QString base() const;
    // The base a request's Host names; empty when it has none or not a plain host[:port].
    static QString baseOfHost(const QByteArray &host, quint16 listeningPort);

    // Envelopes.
    static QByteArray json(const QJsonObject &object);
    QJsonObject page(const QJsonArray &all, const ServerRequest &request, int defaultSize = 10,
                     const QString &type = {}) const;
    HttpReply tolva(const QJsonArray &all, const ServerRequest &request, int defaultSize = 10,
                    const QString &type = {}) const;
    HttpReply status(const ServerRequest &request, const QString &code, const QString &msg,
                     QJsonObject extra = {}) const;
    HttpReply ok(const ServerRequest &request, QJsonObject extra = {}) const;
    static int intParam(const ServerRequest &request, const QString &key, int fallback);
    QJsonArray videosJson(const QList<const CatalogueVideo *> &videos, bool withSources = false) const;

    // Accounts.
    SampleUser *userForToken(const QString &token);
    SampleUser *findUser(const QString &userIdOrEmail);
    SampleUser &createUser(const QString &userId, const QString &password);
    static QString hashPassword(const QString &salt, const QString &password);
    bool passwordMatches(const SampleUser &user, const QString &password) const;
    // The password or the latest sign-in's re-login key (behavior.login only).
    bool loginMatches(const SampleUser &user, const QString &password) const;
    QString issueCode(SampleUser &user);
    QString issueToken(const SampleUser &user);
    QJsonObject userJson(const SampleUser &user, const QString &code = {}) const;
    HttpReply refuseToken(const ServerRequest &request) const;
    QList<SampleComment> commentsOf(const QString &videoId) const;
    void seedDemoLists(const QString &userId);

    // State kept across runs when a data folder is given.
    void loadState();
    void saveState() const;

    // Endpoints.
    HttpReply serviceTable(const ServerRequest &);
    HttpReply allTags(const ServerRequest &);
    HttpReply menuConfig(const ServerRequest &);
    HttpReply adInfo(const ServerRequest &);
    HttpReply storeLookup(const ServerRequest &);
    HttpReply login(const ServerRequest &);
    HttpReply openLogin(const ServerRequest &);
    HttpReply accessToken(const ServerRequest &);
    HttpReply registerUser(const ServerRequest &);
    HttpReply pwdForget(const ServerRequest &);
    HttpReply loginOut(const ServerRequest &);
    HttpReply modifyNick(const ServerRequest &);
    HttpReply modifyPwd(const ServerRequest &);
    HttpReply modifyAvatar(const ServerRequest &);
    HttpReply addFeedBack(const ServerRequest &);
    HttpReply staticConfig(const ServerRequest &);
    HttpReply posters(const ServerRequest &);
    HttpReply launcherIndex(const ServerRequest &);
    HttpReply tagVideo(const ServerRequest &);
    HttpReply allWords(const ServerRequest &);
    HttpReply behavioral(const ServerRequest &);
    HttpReply addBehavioral(const ServerRequest &);
    HttpReply delBehavioral(const ServerRequest &);
    HttpReply recommendMix(const ServerRequest &);
    HttpReply searchVideos(const ServerRequest &);
    HttpReply prizePage(const ServerRequest &);
    HttpReply sharePage(const ServerRequest &);
    HttpReply videoDetail(const ServerRequest &);
    HttpReply videoDrama(const ServerRequest &);
    HttpReply videoComments(const ServerRequest &);
    HttpReply addComment(const ServerRequest &);
    HttpReply relatedVideos(const ServerRequest &);
    HttpReply peopleRelated(const ServerRequest &);
    HttpReply starProfiles(const ServerRequest &);
    HttpReply playApi(const ServerRequest &);
    HttpReply compose(const ServerRequest &);
    HttpReply liveCate(const ServerRequest &);
    HttpReply myChannelEpg(const ServerRequest &);
    HttpReply channelEpg(const ServerRequest &);
    HttpReply currentHotEpg(const ServerRequest &);
    HttpReply hotProgram(const ServerRequest &);
    HttpReply watchFocus(const ServerRequest &);
    HttpReply featureConfig(const ServerRequest &);
    HttpReply columnCategory(const ServerRequest &);
    HttpReply featureDetail(const ServerRequest &);
    HttpReply videoChannel(const ServerRequest &);
    HttpReply childTech(const ServerRequest &);
    HttpReply topStar(const ServerRequest &);
    HttpReply starProfile(const ServerRequest &);
    HttpReply topList(const ServerRequest &);
    HttpReply albums(const ServerRequest &);
    HttpReply albumInfo(const ServerRequest &);
    HttpReply picture(const ServerRequest &);
    HttpReply avatar(const ServerRequest &);
    HttpReply media(const ServerRequest &);
    // A live line the switch has ended or broken (LiveLines.cpp); nothing while it plays.
    std::optional<HttpReply> liveLineReply(const QString &channelId, const ServerRequest &request) const;
    HttpReply sitePage(const ServerRequest &);

    static constexpr qsizetype maxLoggedRequests = 20000;
    static constexpr qsizetype maxCachedPictures = 2000;

    mutable QMutex mutex;
    QThread thread;
    std::unique_ptr<HttpServer> server; // lives on the thread and is deleted there when it ends
    quint16 port = 0;
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    QString requestBase; // base() of the request being handled
    QString dataDir, mediaCacheDir;
    double startupSeconds = 0;

    Catalogue catalogue;
    MediaLibrary mediaLibrary;
    const RequestContract &contract;
    // Endpoints by service name and by the contract's operation name.
    QHash<QString, Route> serviceRoutes, operationRoutes;
    // The contract's requests to this service by path, and those whose path has a variable piece.
    QHash<QString, QList<const ContractRequest *>> contractByPath;
    QList<const ContractRequest *> contractTemplates;
    struct Violation
    {
        QString text;
        bool expected = false;
    };
    QList<Violation> violations;
    QStringList offContractPaths; // announced by tests; "*" is every path
    QList<ServerRequest> log;
    QHash<QString, HttpFault> faults;
    QHash<QString, QByteArray> replyBodies;
    QHash<QString, QByteArray> pictureCache;
    QByteArray keptPicture(const QString &seed, int width, int height, const std::function<QByteArray()> &draw);

    // State.
    QHash<QString, SampleUser> users; // by userId
    int nextUserId = 1;
    QHash<QString, QString> codes;                                       // sign-in code (whole) -> userId
    QHash<QString, QString> tokens;                                      // access token -> userId
    QHash<QString, QHash<QString, QList<SampleBehavior>>> behaviorLists; // userId -> type -> newest first
    QList<SampleComment> comments;                                       // added, newest first
    QJsonArray feedbackList;
    QHash<QString, QByteArray> avatars; // userId -> picture bytes
    SocialProviders social;             // the social services' sign-in stand-ins
    QString liveSwitch = QStringLiteral("0");
    QHash<QString, SampleService::LiveLine> liveLines; // "<channel>/<line>"
    QString socialLoginPassword = QStringLiteral("580917");
    QString storeVersion = QStringLiteral("1.0.0");
    QString storeNotes = QStringLiteral("修复了一些问题，提升了播放体验。");
};
