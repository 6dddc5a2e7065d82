#pragma once

#include "HttpServer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

// The bundled sample backend: one HTTP server (on loopback unless told) that speaks every interface
// the client uses. Tests and the app start it in-process; tolva-sample-service runs it alone.
//
// It routes by the interface contract (docs/interface/requests.json, compiled in) and checks
// every request against it: a request off the contract is answered as well as it can be and
// recorded as a violation, which the test harness turns into a failed test.
//
// The server runs on a thread of its own, so a client that blocks its main thread on a
// synchronous request is still answered. Every method here may be called from the main thread
// while the server runs.
class SampleService : public QObject
{
    Q_OBJECT
public:
    explicit SampleService(QObject *parent = nullptr);
    ~SampleService() override;

    // Folder for the state (users, tokens, history, comments ...) kept across runs, and for the
    // media cache. Without it the state lives as long as the process. Call before start().
    void setDataDir(const QString &dir);
    // Folder for the generated media (default: the build tree's cache, else the user cache).
    void setMediaCacheDir(const QString &dir);

    // Where start() listens: 127.0.0.1 unless set before it. Another address (one of the
    // machine's, or QHostAddress::Any) lets a receiver on the local network fetch the media
    // the client casts: every address the service writes into a reply is formed from the Host
    // the client used, so it is one that reached the service.
    void setListenAddress(const QHostAddress &address);
    QHostAddress listenAddress() const;
    // Listens on the listen address; port 0 picks a free one. Returns false when it cannot
    // listen. Generates the media first when they are not cached yet.
    bool start(quint16 port = 0);
    // Listens on the port when it is free, else on a free one (the app keeps its port from run
    // to run, since stored replies hold whole addresses).
    bool startPreferring(quint16 port);
    quint16 port() const;
    // http://<listen address>:<port>; http://127.0.0.1:<port> when it listens on all.
    QUrl baseUrl() const;
    // The address /api/init.json publishes for a service name ("video.q" -> .../api/v1/video/q.json).
    QUrl serviceUrl(const QString &serviceName) const;
    // Seconds start() took, media generation included; whether playable media are available.
    double startupSeconds() const;
    bool mediaReady() const;
    bool mediaGeneratedOnStart() const;
    // Folder of the generated media (empty when there are none).
    QString mediaRoot() const;
    // The live playlist a channel serves at the given time (seconds since the epoch).
    QByteArray livePlaylist(const QString &channelId, qint64 epochSeconds) const;

    // The two lines of a live channel share one path (line 2 adds "?line=2"), so a fault by
    // path cannot touch one alone; this switch can. Ended: the playlist closes after one more
    // segment; Broken: the playlist is answered 503.
    enum class LiveLine { Playing, Ended, Broken };
    void setLiveLine(const QString &channelId, int line, LiveLine state);
    void clearLiveLines();

    // Request log: every request as it arrived, oldest first.
    QList<ServerRequest> requestLog() const;
    QList<ServerRequest> requestsTo(const QString &path) const;
    void clearRequestLog();

    // Fault switches by path ("*" = every path). A noAnswer fault holds requests until
    // releaseHeld() or for ever.
    void setFault(const QString &path, const HttpFault &fault);
    void clearFault(const QString &path);
    void clearFaults();
    void releaseHeld(const QString &path = {});
    // Answers the oldest held request that matches, and only that one, so a test picks the
    // order in which held replies arrive. Release them one call at a time.
    void releaseOneHeld(std::function<bool(const ServerRequest &)> matches);
    // Replaces the body of a path's replies with fixed bytes (variants: empty lists, odd values).
    void setReplyBody(const QString &path, const QByteArray &body);
    void clearReplyBodies();

    // State, for tests.
    void addUser(const QString &userId, const QString &password, const QString &username = {},
                 const QString &email = {});
    // Signs the user in and returns a fresh access token (empty for an unknown user).
    QString signIn(const QString &userId);
    // Signs the user in with the given token, e.g. one that needs escaping.
    void setAccessToken(const QString &userId, const QString &token);
    // Replaces a behaviour list ("history", "collect", "recommend") with these videos, newest first.
    void setBehaviors(const QString &userId, const QString &behaviorType, const QStringList &videoIds);
    // The same with each entry's time ("yyyy-MM-dd HH:mm:ss", or empty for an entry without one),
    // as (video id, time) pairs, newest first.
    void setBehaviorEntries(const QString &userId, const QString &behaviorType,
                            const QList<std::pair<QString, QString>> &videoIdsAndTimes);
    QStringList behaviors(const QString &userId, const QString &behaviorType) const;
    QJsonObject user(const QString &userId) const;
    QJsonArray addedComments(const QString &videoId) const;
    QJsonArray feedback() const;
    // The "直播" module switch ("0" shows the Live tab).
    void setLiveSwitch(const QString &value);
    // The password the client's automatic sign-in sends for social accounts (a setting, not
    // a constant of the code; it only applies to accounts made by the social login).
    void setSocialLoginPassword(const QString &password);
    // The social services' sign-in ("qq", "weibo", under /oauth/<service>/): the user
    // information the service answers with, a switch that makes its sign-in page refuse
    // (error=access_denied), the user id its token answer names and its endpoints
    // ("authorize", "token", "userinfo").
    void setSocialUserInfo(const QString &service, const QJsonObject &info);
    void setSocialSignInDenied(const QString &service, bool denied);
    QString socialUid(const QString &service) const;
    QUrl socialSignInUrl(const QString &service, const QString &endpoint) const;
    // What the store lookup answers.
    void setStoreVersion(const QString &version, const QString &releaseNotes = {});

    // Contract checks. Each violation is one line: method, path, what is wrong and, for a known
    // address, the request the contract expects there.
    QStringList contractViolations() const;
    // The violations of requests nobody announced as off the contract.
    QStringList unexpectedContractViolations() const;
    void clearContractViolations();
    // Requests to this path ("*": every path) may break the contract on purpose, e.g. to test a
    // failure road: they are still recorded, but not reported when the service ends.
    void expectOffContract(const QString &path);
    void endExpectOffContract(const QString &path);
    // Announces off-contract requests to a path for as long as it lives.
    class OffContract
    {
    public:
        OffContract(SampleService &service, QString path);
        ~OffContract();
        OffContract(const OffContract &) = delete;
        OffContract &operator=(const OffContract &) = delete;

    private:
        SampleService &service;
        QString path;
    };
    // Process-wide: every service that ends with unexpected violations hands them to the
    // reporter (the test harness installs one). Without one they were only logged.
    using ContractReporter = std::function<void(const QStringList &violations)>;
    static void setContractReporter(ContractReporter reporter);
    // Hands unannounced violations to the reporter (nothing for none); the other simulated
    // peers report through here too.
    static void reportContractViolations(const QStringList &violations);

    // A search word ("video.q" key) that has exactly three pages of 30 under "all".
    static QString threePageSearchWord();
    // Series reached by id only ("T"): 61 episodes on two sources; sources of 20 and 5 episodes.
    static QString longSeriesId();
    static QString unevenSeriesId();
    // The catalogue's first video id of a column ("film", "tv" ...), for tests.
    QString sampleVideoId(const QString &column) const;
    // The play signature of a time text, as the client computes it.
    static QString playSignatureKey(const QString &timeText);

private:
    bool startListening(quint16 port, bool anyPortWhenTaken);

    struct Private;
    std::unique_ptr<Private> d;
};
