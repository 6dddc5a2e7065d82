/*
 * Tests HttpClient against a local FixedReplyServer that answers each path with a canned reply or
 * a configured fault: a delay, a dropped connection, a drop mid-body, no answer, a dribbled body,
 * or a redirect. One client, with its disk cache in a temporary folder, serves every test except
 * the write test, which builds its own. The tests cover asynchronous send() delivered through a
 * context object and blocking sendSync() on the main thread and on workers. They also cover how
 * outcomes are classified, deadlines on both real and TestClock time, exact request bodies, the
 * disk cache, keeping secrets out of log lines, and sending a write only once.
 */
#include "AppPaths.h"
#include "HttpClient.h"
#include "HttpServer.h"
#include "Scheduler.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Registered so these types can serve as QTest data columns in the data functions below.
Q_DECLARE_METATYPE(HttpRequest)
Q_DECLARE_METATYPE(HttpResult::Error)

class HttpClientTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void asyncReplyArrivesOnTheMainThread();
    void syncCallOnMainThreadProcessesNoEvents();
    void syncCallFromAWorkerThread();
    void classifiesOutcomes_data();
    void classifiesOutcomes();
    void asyncDeadlineRunsOnTheTestClock();
    void nonPositiveTimeOutTakesTheDefault_data();
    void nonPositiveTimeOutTakesTheDefault();
    void replyForDestroyedContextIsDropped();
    void bodiesReachTheServerByteExact_data();
    void bodiesReachTheServerByteExact();
    void diskCacheServesFreshReplies();
    void serverErrorIsNeverAnsweredFromAStaleCopy();
    void consoleNeverSeesQueryOrBody();
    void writeGoesOutOnceWhenTheConnectionCloses_data();
    void writeGoesOutOnceWhenTheConnectionCloses();

private:
    // Builds a GET for a path on the local server; the query, if any, stays part of the path
    // string.
    HttpRequest get(const QString &path) { return HttpRequest::get(server->url(path)); }

    std::unique_ptr<FixedReplyServer> server;
    // Declared before client, so it is destroyed after the client that writes into it.
    QTemporaryDir cacheDir;
    std::unique_ptr<HttpClient> client;
};

// Runs once, so every reply set here stays in place for all the tests; later tests only replace
// /flip and release held paths.
void HttpClientTest::initTestCase()
{
    QVERIFY(cacheDir.isValid());
    server = std::make_unique<FixedReplyServer>();
    client = std::make_unique<HttpClient>(cacheDir.path());

    HttpReply json = HttpReply::json(R"({"tolva":{"list":[1,2]}})");
    // A content type with a charset, so the tests can check it reaches the result unchanged.
    json.contentType = "application/json; charset=utf-8";
    server->setReply("/json", json);
    HttpReply slow = HttpReply::json(R"({"slow":true})");
    slow.fault.delayMs = 200;
    server->setReply("/slow", slow);
    server->setReply("/500", HttpReply::json(R"({"error":"boom"})", 500));
    server->setReply("/201", HttpReply::json(R"({"created":1})", 201));
    server->setReply("/bad-json", HttpReply::json("{\"tolva\": [1, 2"));
    server->setReply("/scalar", HttpReply::json("42"));
    // A body that would parse as JSON, so only its content type can make the request fail.
    server->setReply("/html", HttpReply::text(200, R"({"html":1})", "text/html; charset=UTF-8"));
    HttpReply empty = HttpReply::text(200, {}, {});
    server->setReply("/empty", empty);
    // A default reply whose only setting is to drop the connection; /write reuses it to make every
    // write end in a lost connection.
    HttpReply drop;
    drop.fault.dropConnection = true;
    server->setReply("/drop", drop);
    HttpReply midBody = HttpReply::json(R"({"a":"0123456789012345678901234567890123456789"})");
    midBody.fault.dropMidBody = true;
    server->setReply("/drop-mid-body", midBody);
    HttpReply never;
    never.fault.noAnswer = true;
    server->setReply("/never", never);
    // One byte every 100 ms makes the 18-byte body take roughly 1.8 s, well past the 0.5 s
    // deadline its row uses.
    HttpReply trickle = HttpReply::json(R"({"n":"0123456789"})");
    trickle.fault.dribbleBytes = 1;
    trickle.fault.dribbleIntervalMs = 100;
    server->setReply("/trickle", trickle);
    // Four bytes every 5 ms sends the same body in five short pieces, which fits easily within 5
    // s.
    HttpReply dribble = HttpReply::json(R"({"n":"0123456789"})");
    dribble.fault.dribbleBytes = 4;
    dribble.fault.dribbleIntervalMs = 5;
    server->setReply("/dribble", dribble);
    server->setReply("/old", HttpReply::redirect("/json"));
    server->setReply("/loop", HttpReply::redirect("/loop"));
    // Held replies stay unanswered until release(); /held and /unanswered are separate paths so
    // their request counts and releases do not mix.
    HttpReply held = HttpReply::json(R"({"held":1})");
    held.fault.noAnswer = true;
    server->setReply("/held", held);
    server->setReply("/unanswered", held);
    server->setReply("/echo", HttpReply::json("{}"));
    server->setReply("/write", drop);
    HttpReply cached = HttpReply::json(R"({"cached":1})");
    // max-age=600 keeps the stored reply fresh for ten minutes, so a second read within the test
    // is served from disk.
    cached.headers.append(qMakePair("Cache-Control"_ba, "max-age=600"_ba));
    server->setReply("/cached", cached);
}

void HttpClientTest::asyncReplyArrivesOnTheMainThread()
{
    QObject screen;
    std::optional<HttpResult> result;
    QThread *deliveredOn = nullptr;
    // The callback is tied to screen; the result must arrive through the event loop, never from
    // inside send() itself.
    client->send(get("/json").expectJson(), &screen, [&](const HttpResult &r) {
        result = r;
        deliveredOn = QThread::currentThread();
    });
    QVERIFY(!result); // never before send() returns
    QTRY_VERIFY(result);
    QCOMPARE(deliveredOn, qApp->thread());
    QVERIFY2(result->ok(), qPrintable(result->errorString));
    QCOMPARE(result->status, 200);
    QCOMPARE(result->contentType, "application/json; charset=utf-8");
    QCOMPARE(result->header("content-type"), "application/json; charset=utf-8");
    QCOMPARE(result->json["tolva"]["list"][1].toInt(), 2);
    // Nothing stays pending once the callback has run.
    QCOMPARE(client->pendingCount(), 0);
}

// A blocking call on the main thread must not run the event loop: the zero timer, the queued call
// and the asynchronous reply all wait until sendSync returns, and only then does QTRY let them
// run.
void HttpClientTest::syncCallOnMainThreadProcessesNoEvents()
{
    bool timerRan = false, postedRan = false, asyncDelivered = false;
    QObject screen;
    // A reply that is surely back on the network thread while the synchronous call waits.
    client->send(get("/json"), &screen, [&](const HttpResult &) { asyncDelivered = true; });
    QTimer::singleShot(0, &screen, [&] { timerRan = true; });
    QMetaObject::invokeMethod(
        &screen, [&] { postedRan = true; }, Qt::QueuedConnection);

    // /slow holds its reply for 200 ms, long enough for the /json reply sent above to come back
    // meanwhile.
    const HttpResult result = client->sendSync(get("/slow").expectJson());

    QVERIFY2(result.ok(), qPrintable(result.errorString));
    QCOMPARE(result.json["slow"].toBool(), true);
    QVERIFY(!timerRan);
    QVERIFY(!postedRan);
    QVERIFY(!asyncDelivered);
    QTRY_VERIFY(postedRan && timerRan && asyncDelivered);
}

void HttpClientTest::syncCallFromAWorkerThread()
{
    HttpResult result;
    QThread *ranOn = nullptr;
    // The lambda captures by reference, which holds because the test waits for the thread before
    // it reads result or ranOn.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = client->sendSync(get("/json").expectJson());
        ranOn = QThread::currentThread();
    }));
    worker->start();
    // wait() returns false if the worker is still running after 10 s, which fails the test instead
    // of hanging it.
    QVERIFY(worker->wait(10000));
    QCOMPARE(ranOn, worker.get());
    QVERIFY2(result.ok(), qPrintable(result.errorString));
    QCOMPARE(result.json["tolva"]["list"].toArray().size(), 2);
}

void HttpClientTest::classifiesOutcomes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QList<QByteArray>>("accepted");
    QTest::addColumn<double>("timeout");
    QTest::addColumn<HttpResult::Error>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    using E = HttpResult::Error;
    const auto standard = HttpRequest::standardJsonTypes();
    const auto withHtml = standard + QList<QByteArray>{"text/html"};
    // Timeouts are in seconds; a null body means the body is not compared, as for timeouts and
    // dropped connections.
    QTest::newRow("JSON reply") << "/json" << true << standard << 5.0 << E::None << 200
                                << R"({"tolva":{"list":[1,2]}})"_ba;
    QTest::newRow("other 2xx") << "/201" << true << standard << 5.0 << E::None << 201 << R"({"created":1})"_ba;
    QTest::newRow("status 500 keeps its body")
        << "/500" << true << standard << 5.0 << E::HttpStatus << 500 << R"({"error":"boom"})"_ba;
    // /nowhere has no reply configured, so the server answers 404 with a plain "not found" body.
    QTest::newRow("status 404 without JSON")
        << "/nowhere" << false << standard << 5.0 << E::HttpStatus << 404 << "not found"_ba;
    QTest::newRow("undecodable body") << "/bad-json" << true << standard << 5.0 << E::UndecodableBody << 200
                                      << "{\"tolva\": [1, 2"_ba;
    // A top-level number counts as undecodable even though it is valid JSON text.
    QTest::newRow("bare number is no reply")
        << "/scalar" << true << standard << 5.0 << E::UndecodableBody << 200 << "42"_ba;
    // Without expectJson the body is never parsed, so broken JSON is not an error.
    QTest::newRow("undecodable is fine when JSON not asked")
        << "/bad-json" << false << standard << 5.0 << E::None << 200 << "{\"tolva\": [1, 2"_ba;
    QTest::newRow("text/html refused by the standard types")
        << "/html" << true << standard << 5.0 << E::UnacceptedContentType << 200 << R"({"html":1})"_ba;
    QTest::newRow("text/html accepted when listed")
        << "/html" << true << withHtml << 5.0 << E::None << 200 << R"({"html":1})"_ba;
    // An empty body with no content type passes the JSON check instead of being refused.
    QTest::newRow("empty reply without type") << "/empty" << true << standard << 5.0 << E::None << 200 << ""_ba;
    QTest::newRow("dropped before the reply")
        << "/drop" << true << standard << 5.0 << E::ConnectionLost << 0 << QByteArray();
    // The 200 status that arrived before the drop is kept in the result.
    QTest::newRow("dropped in the middle of the body")
        << "/drop-mid-body" << true << standard << 5.0 << E::ConnectionLost << 200 << QByteArray();
    QTest::newRow("never answered") << "/never" << true << standard << 0.3 << E::TimedOut << 0 << QByteArray();
    // Status 200 arrives in time, but the dribbled body does not, so the deadline covers the whole
    // exchange and not just the first byte.
    QTest::newRow("deadline is for the whole exchange")
        << "/trickle" << true << standard << 0.5 << E::TimedOut << 200 << QByteArray();
    QTest::newRow("dribbled body within the deadline")
        << "/dribble" << true << standard << 5.0 << E::None << 200 << R"({"n":"0123456789"})"_ba;
    QTest::newRow("redirect followed") << "/old" << true << standard << 5.0 << E::None << 200
                                       << R"({"tolva":{"list":[1,2]}})"_ba;
    // Following a redirect to itself ends as Error::Other, keeping the last status, 302.
    QTest::newRow("redirect loop") << "/loop" << true << standard << 5.0 << E::Other << 302 << QByteArray();
    QTest::newRow("connection refused") << "refused" << true << standard << 5.0 << E::CannotConnect << 0
                                        << QByteArray();
}

void HttpClientTest::classifiesOutcomes()
{
    QFETCH(QString, path);
    QFETCH(bool, json);
    QFETCH(QList<QByteArray>, accepted);
    QFETCH(double, timeout);
    QFETCH(HttpResult::Error, error);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    QUrl url = server->url(path);
    // closed goes out of scope at the end of this block, so by the time the request is sent
    // nothing listens on that port.
    if (path == "refused") {
        QTcpServer closed; // a port that was free a moment ago and now refuses
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        url = QUrl(u"http://127.0.0.1:%1/json"_s.arg(closed.serverPort()));
    }
    HttpRequest request = HttpRequest::get(url).withTimeout(timeout);
    if (json)
        request.expectJson(accepted);

    const HttpResult result = client->sendSync(request);
    QCOMPARE(result.error, error);
    QCOMPARE(result.status, status);
    if (!body.isNull())
        QCOMPARE(result.body, body);
    QCOMPARE(result.ok(), error == HttpResult::Error::None);
    // Successful JSON rows with a non-empty body must give an object; the empty-reply row is left
    // out.
    if (result.ok() && json && !body.isEmpty())
        QVERIFY(result.json.isObject());
    if (path == "/old")
        QCOMPARE(result.url.path(), "/json");
}

// Under a TestClock, asynchronous deadlines move only when the clock is advanced: at 19.9 of 20 s
// nothing has happened, and the extra 0.1 s fires the timeout synchronously inside advance().
void HttpClientTest::asyncDeadlineRunsOnTheTestClock()
{
    TestClock clock;
    QObject screen;
    const int hangUps = server->clientHangUps();
    const int asked = server->requestCount("/never");
    std::optional<HttpResult> result;
    client->send(get("/never?token=x").withTimeout(20), &screen, [&](const HttpResult &r) { result = r; });
    // The clock is advanced only after the server has seen the request, so the deadline expires
    // while the request is really open.
    QTRY_COMPARE(server->requestCount("/never"), asked + 1);
    clock.advance(19.9);
    QVERIFY(!result);
    clock.advance(0.1);
    QVERIFY(result);
    QCOMPARE(result->error, HttpResult::Error::TimedOut);
    QCOMPARE(client->pendingCount(), 0);
    QTRY_COMPARE(server->clientHangUps(), hangUps + 1); // the exchange was given up, not left open
}

void HttpClientTest::nonPositiveTimeOutTakesTheDefault_data()
{
    QTest::addColumn<double>("timeout");
    QTest::addColumn<bool>("sync");
    QTest::newRow("sync, zero") << 0.0 << true;
    QTest::newRow("sync, negative") << -1.0 << true;
    QTest::newRow("async, zero") << 0.0 << false;
    QTest::newRow("async, negative") << -20.0 << false;
}

// A zero or negative timeout takes the client's default from setDefaultTimeout; the guard puts the
// default back to 0 and releases /unanswered so the server finishes the held exchange.
void HttpClientTest::nonPositiveTimeOutTakesTheDefault()
{
    QFETCH(double, timeout);
    QFETCH(bool, sync);
    const QString path = u"/unanswered"_s;
    const int asked = server->requestCount(path);
    const int hangUps = server->clientHangUps();
    // Short real seconds for the blocking call; virtual ones for the asynchronous call.
    const double fallback = sync ? 0.3 : 7;
    client->setDefaultTimeout(fallback);
    const auto restore = qScopeGuard([this, path] {
        client->setDefaultTimeout(0);
        server->release(path);
    });
    const HttpRequest request = get(path).withTimeout(timeout);
    std::optional<HttpResult> result;

    if (sync) {
        // Called from a worker, so a call that never returns fails the test instead of hanging it.
        qint64 waitedMs = 0;
        std::unique_ptr<QThread> caller(QThread::create([&] {
            QElapsedTimer waited;
            waited.start();
            result = client->sendSync(request);
            waitedMs = waited.elapsed();
        }));
        caller->start();
        // If the call has not returned within 5 s, releasing the path lets it finish, so the
        // thread can be joined before the failing check; destroying a running QThread is fatal.
        const bool returned = caller->wait(5000);
        if (!returned) {
            server->release(path);
            caller->wait();
        }
        QVERIFY2(returned, "a synchronous call without a deadline of its own never returned");
        // At least 250 ms shows the call waited for the 0.3 s default rather than returning at
        // once for its own zero or negative deadline.
        QVERIFY2(waitedMs >= 250, qPrintable(u"gave up after %1 ms"_s.arg(waitedMs)));
    } else {
        TestClock clock;
        QObject screen;
        client->send(request, &screen, [&](const HttpResult &r) { result = r; });
        QTRY_COMPARE(server->requestCount(path), asked + 1);
        // With the 7 s default, nothing is delivered at 6.9 virtual seconds and the timeout fires
        // at exactly 7.
        clock.advance(fallback - 0.1);
        QVERIFY(!result);
        clock.advance(0.1);
        QVERIFY(result);
        QCOMPARE(client->pendingCount(), 0);
    }
    QCOMPARE(result->error, HttpResult::Error::TimedOut);
    // Still a single request, so a timeout is never retried.
    QCOMPARE(server->requestCount(path), asked + 1);
    QTRY_COMPARE(server->clientHangUps(), hangUps + 1); // the exchange was given up, not left open
}

// The context is destroyed while the server holds the reply; after the reply is released, the
// exchange is no longer pending and any queued delivery is flushed, yet the callback never runs.
void HttpClientTest::replyForDestroyedContextIsDropped()
{
    auto screen = std::make_unique<QObject>();
    const int asked = server->requestCount("/held");
    const int hangUps = server->clientHangUps();
    bool called = false;
    client->send(get("/held"), screen.get(), [&](const HttpResult &) { called = true; });
    QTRY_COMPARE(server->requestCount("/held"), asked + 1);
    screen.reset();
    server->release("/held");
    QTRY_COMPARE(client->pendingCount(), 0);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!called);
    // The exchange itself ran to its end: a write made by a closing screen still lands.
    QCOMPARE(server->clientHangUps(), hangUps);
}

// Each row gives a request, the Content-Type the server must receive (null for none), and the
// exact body bytes it must receive.
void HttpClientTest::bodiesReachTheServerByteExact_data()
{
    QTest::addColumn<HttpRequest>("request");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    const QUrl url = server->url("/echo");

    // Spaces become %20 rather than +, and &, =, +, / and non-ASCII bytes are percent-encoded, so
    // no value can split or add a field.
    QTest::newRow("form, every value escaped")
        << HttpRequest::postForm(url, {{"appKey", "C1800BBE66A21A79"}, {"userId", "a b"}, {"userpwd", u"p&w=d+/中"_s}})
        << "application/x-www-form-urlencoded"_ba
        << "appKey=C1800BBE66A21A79&userId=a%20b&userpwd=p%26w%3Dd%2B%2F%E4%B8%AD"_ba;
    // With no fields, no body and no Content-Type header are sent.
    QTest::newRow("form without fields has no body") << HttpRequest::postForm(url, {}) << QByteArray() << QByteArray();
    QTest::newRow("JSON written by hand keeps its key order")
        << HttpRequest::postJson(url, R"({"method":"scan-wifi","arguments":{}})"_ba) << "application/json"_ba
        << R"({"method":"scan-wifi","arguments":{}})"_ba;
    // QJsonObject keeps its keys sorted, so breakPoint comes before videoId in the compact text.
    QTest::newRow("JSON document, compact")
        << HttpRequest::postJson(url, QJsonDocument(QJsonObject{{"videoId", "42"}, {"breakPoint", 7}}))
        << "application/json"_ba
        << R"({"breakPoint":7,"videoId":"42"})"_ba;
    // The boundary is given explicitly; each part ends with CRLF, the file part carries its
    // filename and its own type, binary bytes pass unchanged, and the closing boundary has no
    // trailing CRLF.
    QTest::newRow("multipart with a file")
        << HttpRequest::postMultipart(url,
                                      {{"token", "abc", {}, {}},
                                       {"myfile", "\x89PNG\r\n\x00\xff"_ba, "avatar.png",
                                        "image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg"}},
                                      "0xKhTmLbOuNdArY")
        << "multipart/form-data; boundary=0xKhTmLbOuNdArY"_ba
        << "--0xKhTmLbOuNdArY\r\n"
           "Content-Disposition: form-data; name=\"token\"\r\n\r\n"
           "abc\r\n"
           "--0xKhTmLbOuNdArY\r\n"
           "Content-Disposition: form-data; name=\"myfile\"; filename=\"avatar.png\"\r\n"
           "Content-Type: image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg\r\n\r\n"
           "\x89PNG\r\n\x00\xff\r\n"
           "--0xKhTmLbOuNdArY--"_ba;
    // Quotes and CR/LF in the name and filename are percent-encoded, and CR/LF are removed from
    // the part's content type, so no field can start a header line of its own.
    QTest::newRow("multipart names cannot add headers")
        << HttpRequest::postMultipart(url, {{"a\"\r\nX-Evil: 1", "v", u"x\".png"_s, "text/plain\r\nX-Evil: 2"}}, "B")
        << "multipart/form-data; boundary=B"_ba
        << "--B\r\n"
           "Content-Disposition: form-data; name=\"a%22%0D%0AX-Evil: 1\"; filename=\"x%22.png\"\r\n"
           "Content-Type: text/plainX-Evil: 2\r\n\r\n"
           "v\r\n"
           "--B--"_ba;
}

void HttpClientTest::bodiesReachTheServerByteExact()
{
    QFETCH(HttpRequest, request);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    // The server's request log grows by exactly one entry for each request it receives.
    const int before = server->requests().size();
    QVERIFY(client->sendSync(request).ok());
    const QList<ServerRequest> log = server->requests();
    QCOMPARE(log.size(), before + 1);
    const ServerRequest &received = log.last();
    QCOMPARE(received.method, "POST");
    QCOMPARE(received.header("Content-Type"), contentType);
    QCOMPARE(received.body, body);
}

void HttpClientTest::diskCacheServesFreshReplies()
{
    // The first read goes to the network and stores the reply; the asynchronous read that follows
    // is then answered from that stored copy, so the server still counts one request.
    const HttpResult first = client->sendSync(get("/cached").expectJson());
    QVERIFY(first.ok());
    QVERIFY(!first.fromCache);

    // An asynchronous read of the same address goes through the same cache.
    QObject screen;
    std::optional<HttpResult> second;
    client->send(get("/cached").expectJson(), &screen, [&](const HttpResult &r) { second = r; });
    QTRY_VERIFY(second);
    QVERIFY(second->fromCache);
    QCOMPARE(second->json["cached"].toInt(), 1);
    QCOMPARE(server->requestCount("/cached"), 1);

    HttpRequest bypass = get("/cached");
    // useCache false forces a network request even though a fresh stored copy exists.
    bypass.useCache = false;
    QVERIFY(!client->sendSync(bypass).fromCache);
    QCOMPARE(server->requestCount("/cached"), 2);
    // Subfolders in the cache folder show the cache was written to disk, not just kept in memory.
    QVERIFY(!QDir(cacheDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // The shared client keeps its cache under the app's caches folder, with a 20 MiB size limit.
    QCOMPARE(HttpClient::shared().cacheDirectory(), AppPaths::caches() + "/http");
    QCOMPARE(HttpClient::kDiskCacheBytes, 20 * 1024 * 1024);
}

namespace {
// A message handler is a plain function with no context, so the lines it collects go into this
// namespace-level list.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}
} // namespace

void HttpClientTest::consoleNeverSeesQueryOrBody()
{
    // Enabling the client's debug category makes it log each exchange, so the test has lines to
    // inspect.
    QLoggingCategory::setFilterRules("tolva.platform.http.debug=true");
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    // Secrets go into the query string and the form body, and the 500 reply body contains "boom";
    // none of these may appear in any logged line.
    client->sendSync(HttpRequest::postForm(server->url("/500?token=SECRET-TOKEN"), {{"userpwd", "SECRET-PASSWORD"}}));
    client->sendSync(get("/drop?token=SECRET-TOKEN"));
    // The previous handler and the filter rules are restored before any check, so a failing check
    // cannot leave capture installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules({});

    QVERIFY(!captured.isEmpty()); // the exchanges were logged ...
    for (const QString &line : std::as_const(captured)) {
        QVERIFY2(!line.contains("SECRET"), qPrintable(line)); // ... without their secrets
        QVERIFY2(!line.contains("boom"), qPrintable(line));
    }
}

void HttpClientTest::serverErrorIsNeverAnsweredFromAStaleCopy()
{
    // A reply without freshness headers is cached but must not stand in for a later failure.
    server->setReply("/flip", HttpReply::json(R"({"v":1})"));
    // The 200 reply has no freshness headers but is stored, which is what could otherwise stand in
    // for the later failure.
    QVERIFY(client->sendSync(get("/flip").expectJson()).ok());

    server->setReply("/flip", HttpReply::json(R"({"v":2})", 500));
    const HttpResult failed = client->sendSync(get("/flip").expectJson());
    QCOMPARE(failed.error, HttpResult::Error::HttpStatus);
    QCOMPARE(failed.status, 500);
    QVERIFY(!failed.fromCache);

    server->setReply("/flip", HttpReply::json(R"({"v":3})"));
    const HttpResult fresh = client->sendSync(get("/flip").expectJson());
    QCOMPARE(fresh.json["v"].toInt(), 3);
    // Three requests at the server show that neither the 500 nor the final 200 was answered from a
    // stored copy.
    QCOMPARE(server->requestCount("/flip"), 3);
}

void HttpClientTest::writeGoesOutOnceWhenTheConnectionCloses_data()
{
    QTest::addColumn<HttpRequest>("request");
    QTest::addColumn<bool>("keptAlive"); // a connection an earlier exchange left open
    QTest::addColumn<bool>("async");
    const QUrl url = server->url("/write?x=1");
    const HttpRequest form = HttpRequest::postForm(url, {{"a", "1"}});
    const HttpRequest multipart = HttpRequest::postMultipart(url, {{"f", "v", {}, {}}});
    const HttpRequest json = HttpRequest::postJson(url, QByteArray(R"({"a":1})"));
    const HttpRequest bare = HttpRequest::postForm(url, {});
    HttpRequest getWrite = HttpRequest::get(url);
    // sendOnce marks this GET as a write, so it is treated like the POSTs.
    getWrite.sendOnce = true;
    // Every kind of write is tried on both a new and a kept-alive connection, some sent
    // asynchronously and some blocking.
    for (const bool keptAlive : {false, true}) {
        const char *on = keptAlive ? ", kept-alive connection" : ", new connection";
        QTest::addRow("form POST%s", on) << form << keptAlive << true;
        QTest::addRow("multipart POST%s", on) << multipart << keptAlive << false;
        QTest::addRow("JSON POST%s", on) << json << keptAlive << false;
        QTest::addRow("POST without body%s", on) << bare << keptAlive << true;
        QTest::addRow("GET that writes%s", on) << getWrite << keptAlive << true;
    }
}

void HttpClientTest::writeGoesOutOnceWhenTheConnectionCloses()
{
    QFETCH(HttpRequest, request);
    QFETCH(bool, keptAlive);
    QFETCH(bool, async);
    // A client of its own, so that only the row decides which connections are open.
    HttpClient fresh;
    // A first /json exchange leaves a connection open for the write to reuse.
    if (keptAlive)
        QVERIFY(fresh.sendSync(get("/json")).ok());
    const int before = server->requestCount("/write");

    HttpResult result;
    if (async) {
        bool done = false;
        fresh.send(request, this, [&](const HttpResult &r) {
            result = r;
            done = true;
        });
        QTRY_VERIFY(done);
    } else {
        result = fresh.sendSync(request);
    }
    // The close is the outcome: by then a second copy would already have gone out.
    QCOMPARE(result.error, HttpResult::Error::ConnectionLost);
    // Exactly one copy reached the server, so the dropped connection did not trigger a resend.
    QCOMPARE(server->requestCount("/write") - before, 1);
    // The copy that did arrive carries the request's body unchanged.
    QCOMPARE(server->requests().constLast().body, request.body);
}

QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_httpclient.moc"
