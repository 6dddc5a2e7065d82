/*
 * Checks RemoteServerManager, the shared request layer, against a SampleService started once on
 * loopback and set as the API server. A RecordingScreen installed as remote delegate collects each
 * JSON reply, raw data reply and failure, with its identity and thread. A toast presenter
 * installed in initTestCase collects toasts and asserts that it runs on the main thread. Tests set
 * faults on service paths, send through the async, sync, XML or upload methods, then compare the
 * service's request log with what reached the screen. init resets the log, faults, time-out,
 * delegate and access token before each test.
 */
#include "AppManager.h"
#include "BehaviorRecord.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SampleService.h"
#include "Scheduler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

// Registered so the failure kind can be a column type of toastFollowsTheFailureKind_data.
Q_DECLARE_METATYPE(RemoteError::Kind)

namespace {

// A screen that sends requests: records what reaches it and on which thread.
class RecordingScreen : public QObject, public RemoteSearverDelegate
{
public:
    // One delivered reply: json is filled by didReceiveResponse and data by
    // didReceiveDataResponse, the other left empty. thread records where the call ran.
    struct Reply
    {
        QJsonValue json;
        QByteArray data;
        QString identity;
        QThread *thread = nullptr;
    };
    QList<Reply> replies;
    // Each failure, paired with the identity of the request that failed.
    QList<std::pair<RemoteError, QString>> failures;

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override
    {
        replies.append({reply, {}, identity, QThread::currentThread()});
    }
    void didReceiveDataResponse(const QByteArray &data, const QString &identity) override
    {
        replies.append({{}, data, identity, QThread::currentThread()});
    }
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override
    {
        failures.append({error, identity});
    }
    // Used where only the fact of an outcome matters, or to show that a screen heard nothing at
    // all.
    bool heardAnything() const { return !replies.isEmpty() || !failures.isEmpty(); }
};

// A delegate without the optional failure operation, as most screens are.
class PlainScreen : public QObject, public RemoteSearverDelegate
{
public:
    // Counts replies only. The class overrides no failure operation, so a failure reaches it as
    // nothing, while the toast must still appear.
    int replies = 0;
    void didReceiveResponse(const QJsonValue &, const QString &) override { ++replies; }
};

// Builds a fault that answers with the given status and content type. The rules table passes 0 for
// rows that change only the content type.
HttpFault answered(int status, const QByteArray &contentType = {})
{
    HttpFault fault;
    fault.status = status;
    fault.contentType = contentType;
    return fault;
}

RemoteServerManager &manager()
{
    // Every test uses the one shared instance, which is why init resets its time-out and delegate.
    return RemoteServerManager::shareInstance();
}

} // namespace

class RemoteServerManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void asyncRepliesArriveOnTheMainThreadWithTheIdentity_data();
    void asyncRepliesArriveOnTheMainThreadWithTheIdentity();
    void asyncPostSendsTheFormBody();
    void queryBuilderEscapesEveryValue();
    void emptyItemKeepsItsPlace_data();
    void emptyItemKeepsItsPlace();
    void syncDeliversBeforeReturningWithoutRunningEvents();
    void syncFromAWorkerThreadDeliversOnThatThread();
    void syncPostSendsJsonAndXmlFormGivesTheRawBody();
    void statusAndContentTypeRules_data();
    void statusAndContentTypeRules();
    void failuresGiveTheirToastsAndTheFailureCallback_data();
    void failuresGiveTheirToastsAndTheFailureCallback();
    void toastFollowsTheFailureKind_data();
    void toastFollowsTheFailureKind();
    void replyGoesToItsSenderOnly();
    void replyWhoseSenderIsGoneReachesNobody();
    void emptyServiceTableIsFetchedOnEveryLookup();
    void unknownServiceEndsOnTheFailureRoad();
    void uploadBodyIsByteExact_data();
    void uploadBodyIsByteExact();
    void uploadNeverLogsFieldValues();
    void writeReachesTheServerOnceWhenTheConnectionCloses_data();
    void writeReachesTheServerOnceWhenTheConnectionCloses();
    void readMaySendAgainAndItsReplyArrives();

private:
    // The full address of a named service in the sample service's table.
    QString serviceUrl(const QString &name) const { return service.serviceUrl(name).toString(); }
    QString detailUrl() const
    {
        // The video detail address: an ordinary read the service answers, used as a plain
        // successful request or to open a connection first.
        return RequestQuery(serviceUrl("video.detail")).keyPair().add("columnType", "tv").add("id", "1").url();
    }
    QString commentsUrl(int pageNo) const
    {
        return RequestQuery(serviceUrl("video.comment"))
            .keyPair()
            .add("commentType", "tolva")
            .add("columnType", "film")
            .add("videoId", "1")
            .add("pageNo", pageNo)
            .add("pageSize", 10)
            .url();
    }
    QList<ServerRequest> waitForRequests(const QString &path, int count);

    SampleService service;
    QStringList toasts;
    QTemporaryDir dir;
};

void RemoteServerManagerTest::initTestCase()
{
    // Order matters here. The service must be running before its URL is given to the manager, and
    // the avatar user must exist before the upload tests call signIn.
    QVERIFY(service.start());
    QVERIFY(dir.isValid());
    service.addUser("avatar@example.com", "pw");
    manager().setApiServer(service.baseUrl());
    // The presenter checks the thread itself, so a toast shown off the main thread fails whichever
    // test raised it.
    RemoteServerManager::setToastPresenter([this](const QString &text) {
        QCOMPARE(QThread::currentThread(), qApp->thread());
        toasts.append(text);
    });
}

void RemoteServerManagerTest::init()
{
    toasts.clear();
    service.clearRequestLog();
    service.clearFaults();
    // 20 s is the time-out the tests assume. Some tests shorten it; the async time-out row
    // advances a TestClock to 19.9 s and then 20.1 s around it.
    manager().setRequestTimeout(20);
    // Each test installs its own screen after this, so none starts with an earlier test's
    // delegate.
    manager().setRemoteDelegate(nullptr);
    AppManager::instance().accessToken.clear();
}

void RemoteServerManagerTest::cleanup()
{
    // Lets any request a held fault still keeps open finish, so it cannot answer into the next
    // test.
    service.releaseHeld();
}

QList<ServerRequest> RemoteServerManagerTest::waitForRequests(const QString &path, int count)
{
    // The QTest macros return on failure, which only a void function allows, hence the lambda.
    // After a failure the test is already marked failed and the current list is returned.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

void RemoteServerManagerTest::asyncRepliesArriveOnTheMainThreadWithTheIdentity_data()
{
    QTest::addColumn<bool>("post");
    QTest::newRow("GET") << false;
    QTest::newRow("POST") << true;
}

void RemoteServerManagerTest::asyncRepliesArriveOnTheMainThreadWithTheIdentity()
{
    QFETCH(bool, post);
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // The sports tags go by GET, the other columns' tags by POST.
    const QString url = RequestQuery(serviceUrl("edit.feature.detail"))
                            .keyPair()
                            .add("columnType", "sports")
                            .add("tags", "足球")
                            .add("pageNo", 1)
                            .add("pageSize", 30)
                            .url();
    if (post)
        manager().asyncPostRequestWithString(url, {}, "SEARCH_RESULT_TYPE");
    else
        manager().asyncGetRequestWithString(url, "SEARCH_RESULT_TYPE");
    // The async methods return before any delivery. The reply comes later, while QTRY runs the
    // event loop.
    QVERIFY(screen.replies.isEmpty()); // returns at once
    QTRY_COMPARE(screen.replies.size(), 1);
    const auto &reply = screen.replies.first();
    QCOMPARE(reply.identity, u"SEARCH_RESULT_TYPE"_s);
    QCOMPARE(reply.thread, qApp->thread());
    // Replies are delivered as parsed JSON, here with the list under the tolva key.
    QVERIFY(reply.json["tolva"]["list"].isArray());
    const auto sent = service.requestsTo("/api/v1/edit/feature/detail.json");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, post ? "POST" : "GET");
    QVERIFY(sent.first().body.isEmpty());
}

void RemoteServerManagerTest::asyncPostSendsTheFormBody()
{
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    manager().asyncPostRequestWithString(
        serviceUrl("behavior.login"),
        RequestQuery().keyPair().add("userId", "a b&c").add("userpwd", "p=+/中").add("isAuto", "1").items(),
        "LOGIN_TYPE");
    const auto sent = waitForRequests("/api/v1/behavior/login.json", 1);
    // A form POST sends its items URL-encoded and in order: the key pair first, then the added
    // keys. A space becomes %20 rather than +, and every reserved character and UTF-8 byte is
    // escaped.
    QCOMPARE(sent.first().header("Content-Type"), "application/x-www-form-urlencoded");
    QCOMPARE(sent.first().body,
             "appKey=C1800BBE66A21A79&appScrect=01&userId=a%20b%26c&userpwd=p%3D%2B%2F%E4%B8%AD&isAuto=1");
    // The service decodes the value back to the original text, so the escaping loses nothing.
    QCOMPARE(sent.first().param("userpwd"), u"p=+/中"_s);
    QTRY_VERIFY(screen.heardAnything());
}

void RemoteServerManagerTest::queryBuilderEscapesEveryValue()
{
    // A token with reserved characters, to show that token() escapes it like any other value.
    AppManager::instance().accessToken = u"tk+/=&x"_s;
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    const QString value = u"a b&c=d+e/f中"_s;
    manager().asyncGetRequestWithString(RequestQuery(serviceUrl("video.addComment"))
                                            .keyPair()
                                            .add("columnType", "film")
                                            .add("videoId", "1")
                                            .add("content", value)
                                            .token()
                                            .url(),
                                        "COMMENT_TYPE");
    // The one sender that puts its own keys before the key pair, and a stored URL with a query.
    manager().asyncGetRequestWithString(RequestQuery(serviceUrl("recmd.iti"))
                                            .add("videoId", "1&2")
                                            .add("columnType", "film")
                                            .keyPair()
                                            .emptyItem()
                                            .add("pageNo", 1)
                                            .add("pageSize", 10)
                                            .url(),
                                        "RELATED_TYPE");
    // An address that already has a query. Adding tagid must append with & instead of starting a
    // second query.
    const QString stored = RequestQuery(service.baseUrl().toString() + "/api/v1/tag/tagvideo.json").keyPair().url();
    manager().asyncPostRequestWithString(RequestQuery(stored).add("tagid", 2).url(), {}, "HOME_CUSTOM_ITEM_TYPE");

    const auto comment = waitForRequests("/api/v1/video/addComment.json", 1).first();
    const QList<QPair<QString, QString>> expected{{"appKey", "C1800BBE66A21A79"},
                                                  {"appScrect", "01"},
                                                  {"columnType", "film"},
                                                  {"videoId", "1"},
                                                  {"content", "a%20b%26c%3Dd%2Be%2Ff%E4%B8%AD"},
                                                  {"token", "tk%2B%2F%3D%26x"}};
    // The comparison is on the raw pairs as sent. So both the exact escaping and the order, key
    // pair first and token last, are fixed.
    QCOMPARE(comment.queryPairs, expected);
    QCOMPARE(comment.param("content"), value);
    QCOMPARE(comment.param("token"), u"tk+/=&x"_s);

    const auto related = waitForRequests("/api/v1/recmd/iti.json", 1).first();
    // Here the added keys come before the key pair, and the empty item puts a second & right after
    // the key pair.
    QCOMPARE(related.rawQuery,
             "videoId=1%262&columnType=film&appKey=C1800BBE66A21A79&appScrect=01&&pageNo=1&pageSize=10");
    const auto tag = waitForRequests("/api/v1/tag/tagvideo.json", 1).first();
    QCOMPARE(tag.rawQuery, "appKey=C1800BBE66A21A79&appScrect=01&tagid=2");
    // Three requests in all. Each ends as either a reply or a failure, and the test waits for all
    // three so none lands in the next test.
    QTRY_COMPARE(screen.replies.size() + screen.failures.size(), 3);
}

void RemoteServerManagerTest::emptyItemKeepsItsPlace_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("steps"); // a key adds key=1, "" an empty item
    QTest::addColumn<QString>("url");
    // An empty item adds one more & and nothing else: between pairs, just after ? at the start,
    // after the last pair at the end, or after a stored query's pairs.
    QTest::newRow("between") << "http://h/p" << QStringList{"a", "", "b"} << "http://h/p?a=1&&b=1";
    QTest::newRow("first") << "http://h/p" << QStringList{"", "a"} << "http://h/p?&a=1";
    QTest::newRow("last") << "http://h/p" << QStringList{"a", ""} << "http://h/p?a=1&";
    QTest::newRow("two in a row") << "http://h/p" << QStringList{"a", "", "", "b"} << "http://h/p?a=1&&&b=1";
    QTest::newRow("after a stored query") << "http://h/p?x=2" << QStringList{"", "a"} << "http://h/p?x=2&&a=1";
}

// An empty item writes nothing between its neighbours' separators, and a form leaves it out.
void RemoteServerManagerTest::emptyItemKeepsItsPlace()
{
    QFETCH(QString, base);
    QFETCH(QStringList, steps);
    QFETCH(QString, url);
    RequestQuery query(base);
    // items() holds only the real pairs, so the expected list skips every empty step.
    RequestQuery::Items pairs;
    for (const QString &step : steps) {
        if (step.isEmpty()) {
            query.emptyItem();
        } else {
            query.add(step, 1);
            pairs.append({step, "1"});
        }
    }
    QCOMPARE(query.url(), url);
    QCOMPARE(query.items(), pairs);
}

void RemoteServerManagerTest::syncDeliversBeforeReturningWithoutRunningEvents()
{
    // A screen that notes, at delivery, whether the main thread has run a queued event meanwhile.
    struct Probe : RecordingScreen
    {
        // Set by a queued call posted before the request; it can only become true when the main
        // thread's event loop runs.
        bool eventRan = false;
        // Starts true, so the check below fails if delivery never happened.
        bool eventRanBeforeDelivery = true;
        void didReceiveResponse(const QJsonValue &reply, const QString &identity) override
        {
            eventRanBeforeDelivery = eventRan;
            RecordingScreen::didReceiveResponse(reply, identity);
        }
    } probe;
    manager().setRemoteDelegate(&probe);
    // Queued, so it runs only when the event loop next processes events.
    QMetaObject::invokeMethod(
        this, [&] { probe.eventRan = true; }, Qt::QueuedConnection);

    manager().syncGetRequestWithString(detailUrl(), "DETAIL_TYPE");
    QCOMPARE(probe.replies.size(), 1);
    QCOMPARE(probe.replies.first().identity, u"DETAIL_TYPE"_s);
    QCOMPARE(probe.replies.first().thread, qApp->thread());
    // The sync call must deliver inside the call without running the event loop. The queued event
    // then runs only once QTRY gives the loop time.
    QVERIFY(!probe.eventRanBeforeDelivery);
    QVERIFY(!probe.eventRan);
    QTRY_VERIFY(probe.eventRan);
}

void RemoteServerManagerTest::syncFromAWorkerThreadDeliversOnThatThread()
{
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // The worker's second request meets a dropped connection, so one reply and one failure are
    // delivered.
    service.setFault("/api/v1/video/drama.json", HttpFault::dropped());
    const QString detail = detailUrl();
    const QString episodes = RequestQuery(serviceUrl("video.drama"))
                                 .keyPair()
                                 .add("columnType", "tv")
                                 .add("id", "1")
                                 .add("key_en", "x")
                                 .url();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        manager().syncGetRequestWithString(detail, "DETAIL_TYPE");
        manager().syncGetRequestWithString(episodes, "SERIES_TYPE");
    }));
    worker->start();
    QVERIFY(worker->wait(20000));
    QCOMPARE(screen.replies.size(), 1);
    // A sync request delivers on the thread that made it, here the worker, not the main thread.
    QCOMPARE(screen.replies.first().thread, worker.get());
    QCOMPARE(screen.failures.size(), 1);
    // The toast of the worker's failure is shown on the main thread (the presenter checks).
    QTRY_COMPARE(toasts, QStringList{u"网络连接已断开,请检查设置"_s});
}

void RemoteServerManagerTest::syncPostSendsJsonAndXmlFormGivesTheRawBody()
{
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // An init POST with no items; the log below shows its body stays empty.
    manager().syncPostRequestWithString(service.baseUrl().toString() + "/api/init.json", {}, "GetBaseURL");
    {
        // No request of the client sends a JSON body to the API server; the layer can.
        SampleService::OffContract jsonBody(service, "/api/v1/edit/feature/config.json");
        // A sync POST sends its items as a JSON object rather than a form, and the & stays
        // unescaped inside the JSON text.
        manager().syncPostRequestWithString(serviceUrl("edit.feature.config"), {{"columnType", "a&b"}}, "CONFIG_TYPE");
    }
    // The XML variant delivers the raw bytes through didReceiveDataResponse, so replies[2] has
    // data and no JSON.
    manager().syncPostRequestXMLWithString(
        service.baseUrl().toString() + "/IService/IService_getAdsInfo.do?position=bg_phone", {}, "LOAD_IMAGE_TYPE");
    QCOMPARE(screen.replies.size(), 3);
    QVERIFY(screen.replies[0].json["tolva"]["list"].isArray());
    QVERIFY(screen.replies[2].data.contains("<Background"));
    QCOMPARE(screen.replies[2].identity, u"LOAD_IMAGE_TYPE"_s);

    const auto init = service.requestsTo("/api/init.json").first();
    QCOMPARE(init.method, "POST");
    QVERIFY(init.body.isEmpty());
    const auto config = service.requestsTo("/api/v1/edit/feature/config.json").first();
    QVERIFY(config.header("Content-Type").startsWith("application/json"));
    QCOMPARE(config.body, R"({"columnType":"a&b"})");
}

void RemoteServerManagerTest::statusAndContentTypeRules_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<int>("failureKind"); // -1: no failure

    const int none = -1;
    // An asynchronous reader takes 200 only; any other 2xx still ends the exchange for the screen.
    QTest::newRow("async 201 fails") << 201 << QByteArray() << false << false << int(RemoteError::Kind::HttpStatus);
    QTest::newRow("async 202 fails") << 202 << QByteArray() << false << false << int(RemoteError::Kind::HttpStatus);
    // The sync path accepts a 2xx status other than 200 and delivers the body.
    QTest::newRow("sync 201 delivered") << 201 << QByteArray() << true << true << none;
    // The two paths treat content types differently: async accepts text/html but not text/plain,
    // while sync rejects text/html.
    QTest::newRow("async text/html delivered") << 0 << QByteArray("text/html") << false << true << none;
    QTest::newRow("sync text/html fails")
        << 0 << QByteArray("text/html") << true << false << int(RemoteError::Kind::ContentType);
    QTest::newRow("async 500 fails") << 500 << QByteArray() << false << false << int(RemoteError::Kind::HttpStatus);
    QTest::newRow("sync 404 fails") << 404 << QByteArray() << true << false << int(RemoteError::Kind::HttpStatus);
    QTest::newRow("async text/plain fails")
        << 0 << QByteArray("text/plain") << false << false << int(RemoteError::Kind::ContentType);
}

void RemoteServerManagerTest::statusAndContentTypeRules()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, sync);
    QFETCH(bool, delivered);
    QFETCH(int, failureKind);
    service.setFault("/api/v1/video/drama.json", answered(status, contentType));
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // One address per row, so no row is answered from an earlier row's cached reply.
    const QString url = RequestQuery(serviceUrl("video.drama"))
                            .keyPair()
                            .add("columnType", "tv")
                            .add("id", "1")
                            .add("key_en", QTest::currentDataTag())
                            .url();
    if (sync) {
        manager().syncGetRequestWithString(url, "DRAMA_TYPE");
    } else {
        manager().asyncGetRequestWithString(url, "DRAMA_TYPE");
        // activeRequestCount reaching 0 marks the async exchange as finished, whatever its
        // outcome.
        QTRY_COMPARE(manager().activeRequestCount(), 0);
    }
    QCOMPARE(screen.replies.size(), delivered ? 1 : 0);
    QCOMPARE(screen.failures.size(), failureKind >= 0 ? 1 : 0);
    if (failureKind >= 0) {
        QCOMPARE(int(screen.failures.first().first.kind), failureKind);
        QCOMPARE(screen.failures.first().second, u"DRAMA_TYPE"_s);
        // Rows with status 0 set only the content type, so no status is compared for them.
        if (status != 0)
            QCOMPARE(screen.failures.first().first.status, status);
    }
    // Status and content-type failures reach the screen's failure callback but show no toast.
    QVERIFY(toasts.isEmpty()); // only lost connections and time-outs are shown
}

void RemoteServerManagerTest::failuresGiveTheirToastsAndTheFailureCallback_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("toast");
    QTest::newRow("async dropped") << false << false << u"网络连接已断开,请检查设置"_s;
    QTest::newRow("sync dropped") << true << false << u"网络连接已断开,请检查设置"_s;
    QTest::newRow("async time-out") << false << true << u"请求超时,请稍后再试"_s;
    QTest::newRow("sync time-out") << true << true << u"请求超时,请稍后再试"_s;
}

void RemoteServerManagerTest::failuresGiveTheirToastsAndTheFailureCallback()
{
    QFETCH(bool, sync);
    QFETCH(bool, timeOut);
    QFETCH(QString, toast);
    const QString path = u"/api/v1/epg/liveCate.json"_s;
    // held keeps the request unanswered so only the time-out ends it; dropped closes the
    // connection.
    service.setFault(path, timeOut ? HttpFault::held() : HttpFault::dropped());
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    const QString url =
        RequestQuery(serviceUrl("epg.liveCate")).keyPair().add("typeIds", QTest::currentDataTag()).url();

    if (sync) {
        // A blocking call cannot be driven by the test clock: a short real deadline stands in.
        manager().setRequestTimeout(timeOut ? 0.3 : 20);
        manager().syncPostRequestWithString(url, {}, "LIVE_CATE_TYPE");
        QCOMPARE(screen.failures.size(), 1);
    } else {
        // TestClock moves the async time-out forward. 19.9 s is just short of the 20 s set in
        // init, so no failure yet; 0.2 s more passes it.
        TestClock clock;
        manager().asyncPostRequestWithString(url, {}, "LIVE_CATE_TYPE");
        // The clock is advanced only once the service has logged the request.
        QTRY_VERIFY(!service.requestsTo(path).isEmpty());
        if (timeOut) {
            clock.advance(19.9);
            QVERIFY(screen.failures.isEmpty());
            clock.advance(0.2);
        }
        QTRY_COMPARE(screen.failures.size(), 1);
    }
    QCOMPARE(screen.failures.first().first.kind,
             timeOut ? RemoteError::Kind::TimedOut : RemoteError::Kind::ConnectionLost);
    QCOMPARE(screen.failures.first().second, u"LIVE_CATE_TYPE"_s);
    QVERIFY(screen.replies.isEmpty());
    // The toast follows the failure kind: one text for a lost connection, another for a time-out.
    QTRY_COMPARE(toasts, QStringList{toast});

    // A delegate without the failure operation still gets the toast.
    toasts.clear();
    PlainScreen plain;
    manager().setRemoteDelegate(&plain);
    manager().setRequestTimeout(0.3);
    service.setFault(path, HttpFault::dropped());
    manager().syncPostRequestWithString(url, {}, "LIVE_CATE_TYPE");
    // No reply arrives, and without a failure operation the screen hears nothing, yet the toast
    // below still comes.
    QCOMPARE(plain.replies, 0);
    QTRY_COMPARE(toasts, QStringList{u"网络连接已断开,请检查设置"_s});
}

void RemoteServerManagerTest::toastFollowsTheFailureKind_data()
{
    using K = RemoteError::Kind;
    QTest::addColumn<RemoteError::Kind>("kind");
    QTest::addColumn<QStringList>("shown");
    // Only ConnectionLost and TimedOut show a toast; every other kind shows none.
    QTest::newRow("lost connection") << K::ConnectionLost << QStringList{u"网络连接已断开,请检查设置"_s};
    QTest::newRow("time-out") << K::TimedOut << QStringList{u"请求超时,请稍后再试"_s};
    QTest::newRow("status") << K::HttpStatus << QStringList{};
    QTest::newRow("content type") << K::ContentType << QStringList{};
    QTest::newRow("undecodable") << K::Undecodable << QStringList{};
    QTest::newRow("bad address") << K::BadUrl << QStringList{};
    QTest::newRow("other") << K::Other << QStringList{};
}

void RemoteServerManagerTest::toastFollowsTheFailureKind()
{
    QFETCH(RemoteError::Kind, kind);
    QFETCH(QStringList, shown);
    // A description that names both failures, so only the kind can pick the toast.
    for (const QString &description : {u"请求超时,网络连接已中断"_s, QString()}) {
        toasts.clear();
        // Called directly, without a request. Each description, the empty one included, must give
        // the same result for the kind.
        manager().showNetWorkConnectErrorWithMessage(RemoteError{kind, 0, description});
        QCOMPARE(toasts, shown);
    }
}

void RemoteServerManagerTest::replyGoesToItsSenderOnly()
{
    const QString path = u"/api/v1/video/comment.json"_s;
    // Held so that a's reply is still on its way when the delegate changes.
    service.setFault(path, HttpFault::held());
    RecordingScreen a, b;
    manager().setRemoteDelegate(&a);
    manager().asyncGetRequestWithString(commentsUrl(1), "USER_COMMENT_TYPE");
    waitForRequests(path, 1);
    manager().setRemoteDelegate(&b); // b opened while a's reply is on its way
    // Releases only this path's held request, which now answers.
    service.releaseHeld(path);
    // The reply goes to a, the delegate when the request was sent, not to b, the delegate now
    // installed.
    QTRY_COMPARE(a.replies.size(), 1);
    QCOMPARE(a.replies.first().identity, u"USER_COMMENT_TYPE"_s);
    QCOMPARE(manager().activeRequestCount(), 0); // nothing else is on its way to b
    QVERIFY(!b.heardAnything());
    QCOMPARE(manager().remoteDelegate(), &b);
}

void RemoteServerManagerTest::replyWhoseSenderIsGoneReachesNobody()
{
    const QString path = u"/api/v1/video/comment.json"_s;
    service.setFault(path, HttpFault::held());
    auto sender = std::make_unique<RecordingScreen>();
    manager().setRemoteDelegate(sender.get());
    manager().asyncGetRequestWithString(commentsUrl(1), "USER_COMMENT_TYPE");
    manager().asyncGetRequestWithString(commentsUrl(2), "USER_MORE_COMMENT_TYPE");
    waitForRequests(path, 2);
    // Destroying the delegate clears remoteDelegate() to null, as the next check shows, while both
    // requests stay active.
    sender.reset();
    QCOMPARE(manager().remoteDelegate(), nullptr);
    QCOMPARE(manager().activeRequestCount(), 2);
    service.releaseHeld(path);
    QTRY_COMPARE(manager().activeRequestCount(), 0); // both landed, touching nothing destroyed
    QVERIFY(toasts.isEmpty());
}

void RemoteServerManagerTest::emptyServiceTableIsFetchedOnEveryLookup()
{
    auto &table = AppManager::instance().urlDictionary;
    // With an empty table, each lookup fetches the service table first. The 500 reply leaves the
    // table empty, so the lookup gives an empty string.
    table.clear();
    service.setFault("/api/init.json", answered(500));
    QCOMPARE(manager().baseRequestURLString("video.q"), QString());
    // The second lookup fetches again, as the count of 2 shows; a failed fetch is not remembered.
    QCOMPARE(manager().baseRequestURLString("video.q"), QString());
    const auto fetches = service.requestsTo("/api/init.json");
    QCOMPARE(fetches.size(), 2);
    // The table is fetched with a GET.
    QCOMPARE(fetches.first().method, "GET");
    QVERIFY(fetches.first().rawQuery.isEmpty()); // the table takes no key pair
    QVERIFY(toasts.isEmpty());

    // A server that never answers holds the lookup only as long as any request's time-out.
    service.setFault("/api/init.json", HttpFault::held());
    manager().setRequestTimeout(0.3);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(manager().baseRequestURLString("video.q"), QString());
    // With a 0.3 s time-out, 5 s is a wide margin that still fails if the lookup waited for the 20
    // s default.
    QVERIFY(waited.elapsed() < 5000);
    manager().setRequestTimeout(20);

    service.clearFaults();
    // Clearing faults and releasing the held fetch lets the next lookup fill the table.
    service.releaseHeld();
    QCOMPARE(manager().baseRequestURLString("video.q"), serviceUrl("video.q"));
    QCOMPARE(manager().baseRequestURLString("no.such.service"), QString());
    // Fetches one and two got the 500, three was held, and four filled the table. The unknown name
    // then gets an empty string without a fifth fetch.
    QCOMPARE(service.requestsTo("/api/init.json").size(), 4); // a filled table is not fetched again
}

void RemoteServerManagerTest::unknownServiceEndsOnTheFailureRoad()
{
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // The empty base from an unknown service still goes through RequestQuery and the send.
    const QString url = RequestQuery(manager().baseRequestURLString("no.such.service")).keyPair().url();
    manager().asyncGetRequestWithString(url, "X_TYPE");
    QVERIFY(screen.failures.isEmpty()); // later, like any reply
    QTRY_COMPARE(screen.failures.size(), 1);
    // An address with no base fails as BadUrl and is delivered like any outcome: later for async,
    // inside the call for sync, with no toast.
    QCOMPARE(screen.failures.first().first.kind, RemoteError::Kind::BadUrl);
    manager().syncGetRequestWithString(url, "X_TYPE");
    QCOMPARE(screen.failures.size(), 2);
    QVERIFY(toasts.isEmpty());
}

void RemoteServerManagerTest::uploadBodyIsByteExact_data()
{
    QTest::addColumn<QString>("picture"); // "", a readable file or a file that is no picture
    QTest::newRow("fields only") << QString();
    QTest::newRow("fields and picture") << u"avatar.jpg"_s;
    QTest::newRow("unreadable picture: nothing sent") << u"broken.jpg"_s;
}

void RemoteServerManagerTest::uploadBodyIsByteExact()
{
    QFETCH(QString, picture);
    // The layer's multipart writer with a field the avatar request does not have, and without
    // the picture: off the contract on purpose.
    SampleService::OffContract extraField(service, "/api/v1/behavior/modifyAvatar.json");
    service.clearRequestLog();
    // A fresh token for the user added in initTestCase.
    const QString token = service.signIn("avatar@example.com");
    // A small JPEG is saved as the readable picture, and a file of plain text as the picture that
    // cannot be read.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(79, 181, 49));
    QVERIFY(image.save(dir.filePath("avatar.jpg"), "JPEG"));
    QFile broken(dir.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    const RemoteServerManager::Parameters fields{{"token", token}, {"name", "张 三"}};
    const auto result =
        manager().postImageRequestWithURL(service.baseUrl().toString() + "/api/v1/behavior/modifyAvatar.json", fields,
                                          picture.isEmpty() ? QString() : dir.filePath(picture), "avatar.png");
    const auto sent = service.requestsTo("/api/v1/behavior/modifyAvatar.json");
    if (picture == u"broken.jpg"_s) {
        // A picture that cannot be read ends the upload before sending: no result and nothing in
        // the log.
        QVERIFY(!result);
        QVERIFY(sent.isEmpty());
        return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().header("Content-Type"), "multipart/form-data; boundary=0xKhTmLbOuNdArY");
    QVERIFY(result.has_value());
    QVERIFY(result->contains(u"responseStatus"_s));

    // Each field is a part with its name, a blank line, the UTF-8 value and CRLF, in the order the
    // fields were given.
    const QByteArray head = "--0xKhTmLbOuNdArY\r\n"
                            "Content-Disposition: form-data; name=\"token\"\r\n\r\n" +
                            token.toUtf8() +
                            "\r\n"
                            "--0xKhTmLbOuNdArY\r\n"
                            "Content-Disposition: form-data; name=\"name\"\r\n\r\n" +
                            u"张 三"_s.toUtf8() + "\r\n";
    const QByteArray &body = sent.first().body;
    if (picture.isEmpty()) {
        // Without a picture the body is the field parts, then CRLF and the closing boundary, with
        // no part for a picture.
        QCOMPARE(body, head + "\r\n--0xKhTmLbOuNdArY--");
        return;
    }
    const QByteArray fileHead = "--0xKhTmLbOuNdArY\r\n"
                                "Content-Disposition: form-data; name=\"myfile\"; filename=\"avatar.png\"\r\n"
                                "Content-Type: image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg\r\n\r\n";
    const QByteArray tail = "\r\n--0xKhTmLbOuNdArY--";
    QVERIFY(body.startsWith(head + fileHead));
    QVERIFY(body.endsWith(tail));
    // The picture bytes are whatever lies between the fixed heads and the tail.
    const QByteArray bytes =
        body.mid(head.size() + fileHead.size(), body.size() - head.size() - fileHead.size() - tail.size());
    QVERIFY(bytes.startsWith("\x89PNG")); // sent as PNG whatever the file was
    QImage received;
    QVERIFY(received.loadFromData(bytes, "PNG"));
    // Decoding as PNG gives back the 4 by 3 image, so the JPEG was re-encoded rather than copied.
    QCOMPARE(received.size(), image.size());
}

void RemoteServerManagerTest::uploadNeverLogsFieldValues()
{
    // Static because the message handler is a plain function pointer, so the lambda cannot
    // capture.
    static QStringList lines;
    lines.clear();
    SampleService::OffContract noPicture(service, "/api/v1/behavior/modifyAvatar.json");
    // Turns on every tolva logging category, so each line the upload might log is produced.
    QLoggingCategory::setFilterRules(u"tolva.*=true"_s);
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { lines.append(message); });
    manager().postImageRequestWithURL(service.baseUrl().toString() + "/api/v1/behavior/modifyAvatar.json",
                                      {{"token", "SECRET-TOKEN-42"}}, QString(), "a.png");
    // The second upload meets a dropped connection, so the failure path's logging is checked too.
    service.setFault("/api/v1/behavior/modifyAvatar.json", HttpFault::dropped());
    manager().postImageRequestWithURL(service.baseUrl().toString() + "/api/v1/behavior/modifyAvatar.json",
                                      {{"token", "SECRET-TOKEN-42"}}, QString(), "a.png");
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // At least one line must be logged, or the check below would pass having seen nothing.
    QVERIFY(!lines.isEmpty());
    for (const QString &line : std::as_const(lines))
        QVERIFY2(!line.contains(u"SECRET-TOKEN-42"_s), qPrintable(line));
}

void RemoteServerManagerTest::writeReachesTheServerOnceWhenTheConnectionCloses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("form POST") << u"form"_s;
    QTest::newRow("multipart upload") << u"multipart"_s;
    QTest::newRow("JSON-in-GET write") << u"get"_s;
}

void RemoteServerManagerTest::writeReachesTheServerOnceWhenTheConnectionCloses()
{
    QFETCH(QString, kind);
    const QString token = service.signIn("avatar@example.com");
    // Write requests carry the signed-in token.
    AppManager::instance().accessToken = token;
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    // A connection left open by an earlier exchange: where the network stack would try again.
    manager().syncGetRequestWithString(detailUrl(), "DETAIL_TYPE");
    QCOMPARE(screen.replies.size(), 1);

    QString path;
    if (kind == u"form"_s) {
        path = QUrl(serviceUrl("analyse.addFeedBack")).path();
        // The service closes the connection on this path instead of answering.
        service.setFault(path, HttpFault::closedBeforeAnswer());
        manager().asyncPostRequestWithString(
            serviceUrl("analyse.addFeedBack"),
            RequestQuery().keyPair().add("feedbackJson", R"({"content":"好"})").add("token", token).items(),
            "FEEDBACK_TYPE");
    } else if (kind == u"multipart"_s) {
        path = u"/api/v1/behavior/modifyAvatar.json"_s;
        service.setFault(path, HttpFault::closedBeforeAnswer());
        SampleService::OffContract noPicture(service, path);
        // The upload's caller hears of the failure as no reply text.
        QVERIFY(!manager().postImageRequestWithURL(service.baseUrl().toString() + path, {{"token", token}}, QString(),
                                                   "a.png"));
    } else {
        path = QUrl(serviceUrl("behavior.addBehavioral")).path();
        service.setFault(path, HttpFault::closedBeforeAnswer());
        BehaviorRecord record;
        record.videoId = u"1"_s;
        record.classId = u"M"_s;
        record.subTitle = u"1"_s;
        // The collect record goes out through BehaviorRecord::send, the row's write sent as a GET.
        BehaviorRecord::send(&screen, u"collect"_s, record, u"ADD_COLLECTION_TYPE"_s);
    }
    if (kind != u"multipart"_s) {
        // The two kinds that report to the screen get ConnectionLost and the lost-connection
        // toast.
        QTRY_COMPARE(screen.failures.size(), 1);
        QCOMPARE(screen.failures.first().first.kind, RemoteError::Kind::ConnectionLost);
        QTRY_COMPARE(toasts, QStringList{u"网络连接已断开,请检查设置"_s});
    }
    // The failure is the outcome: a second copy would have gone out before it.
    const auto sent = service.requestsTo(path);
    for (const ServerRequest &r : sent)
        qInfo().noquote() << "service log:" << r.method << r.path << r.body.size() << "body bytes";
    // Exactly one request is logged, so the write was not sent a second time after the connection
    // closed.
    QCOMPARE(sent.size(), 1);
    // Still only the detail reply from the start; the failed write delivers none.
    QCOMPARE(screen.replies.size(), 1);
}

void RemoteServerManagerTest::readMaySendAgainAndItsReplyArrives()
{
    RecordingScreen screen;
    manager().setRemoteDelegate(&screen);
    manager().syncGetRequestWithString(detailUrl(), "DETAIL_TYPE");
    QCOMPARE(screen.replies.size(), 1);
    const QString path = QUrl(detailUrl()).path();
    service.clearRequestLog();
    // The argument 1 closes the first request to this path. As the counts below show, the next
    // request is answered.
    service.setFault(path, HttpFault::closedBeforeAnswer(1));
    manager().asyncGetRequestWithString(detailUrl(), "DETAIL_TYPE");
    // The read is sent again, and its reply arrives as a second reply with no failure and no
    // toast.
    QTRY_COMPARE(screen.replies.size(), 2);
    QVERIFY(screen.failures.isEmpty());
    QVERIFY(screen.replies.last().json.isObject());
    const auto sent = service.requestsTo(path);
    for (const ServerRequest &r : sent)
        qInfo().noquote() << "service log:" << r.method << r.path;
    QCOMPARE(sent.size(), 2); // the closed one, then the copy that was answered
    QVERIFY(toasts.isEmpty());
}

QTEST_MAIN(RemoteServerManagerTest)
#include "tst_remoteservermanager.moc"
