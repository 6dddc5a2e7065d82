/*
 * Checks MyConnection::sendSynchronousRequest against a FixedReplyServer on loopback. Each path on
 * that server answers one way: a normal reply, an error status, a redirect, a dropped connection,
 * a delay, a trickle or no answer. FakeReachability and FakeWifiInfo set the network status and
 * Wi-Fi name; init creates them afresh and cleanup destroys them. An observer on the default
 * NotificationCenter records each notification name with the thread it ran on. Each test then
 * compares the returned body, the server's request count and those notifications.
 */
#include "FakeReachability.h"
#include "FakeWifiInfo.h"
#include "HttpServer.h"
#include "MyConnection.h"
#include "NotificationCenter.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Status = Reachability::Status;

// Registers the status enum so it can be a column type of the networkGate table.
Q_DECLARE_METATYPE(Reachability::Status)

// The sender is exercised against a stand-in for the dongle's control page on loopback.
class MyConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void networkGate_data();
    void networkGate();
    void outcomes_data();
    void outcomes();
    void givingUpAtTheDeadlineAbortsTheTransfer();
    void notificationsFromAWorkerReachTheMainThread();

private:
    HttpRequest controlPageRequest(const QString &path, double timeoutSeconds = 20) const;

    // One server for the whole run, configured once in initTestCase. Tests read its per-path
    // request counts as differences from a value taken before sending.
    FixedReplyServer page;
    QObject observer;
    QStringList posted;
    QList<QThread *> postedOn;
    // Held in optional so init can build a new one per test and cleanup can end it. init sets
    // ReachableViaWiFi, the state every test starts from.
    std::optional<FakeReachability> reachability;
    std::optional<FakeWifiInfo> wifi;
};

void MyConnectionTest::initTestCase()
{
    page.setReply("/cgi-bin/dmr.cgi", HttpReply::json(R"({"result":"ok"})"));
    page.setReply("/error", HttpReply::json(R"({"error":"busy"})", 500));
    page.setReply("/missing", HttpReply::json("not here", 404));
    // The redirect's own body, "moved", must never be returned; the /moved row expects only the
    // final page's body.
    HttpReply moved = HttpReply::redirect(page.url("/final").toEncoded());
    moved.body = "moved";
    page.setReply("/moved", moved);
    page.setReply("/final", HttpReply::json(R"({"final":true})"));
    HttpReply dropped;
    dropped.fault.dropConnection = true;
    page.setReply("/dropped", dropped);
    HttpReply slow = HttpReply::json(R"({"slow":true})");
    slow.fault.delayMs = 50;
    page.setReply("/slow", slow);
    HttpReply trickle = HttpReply::json(R"({"wifi":"0123456789"})");
    trickle.fault.dribbleBytes = 2;
    trickle.fault.dribbleIntervalMs = 100; // about a second in all: past a 0.4 s deadline
    page.setReply("/trickle", trickle);
    HttpReply silent;
    // noAnswer keeps the connection open without replying, so only the sender's own deadline ends
    // the exchange.
    silent.fault.noAnswer = true;
    page.setReply("/silent", silent);

    for (const QString &name : {MyConnection::showWebErrorAlertView, MyConnection::showTimeOut}) {
        // Each notification appends its name and the thread it ran on.
        // notificationsFromAWorkerReachTheMainThread compares that thread with the application's.
        NotificationCenter::defaultCenter().addObserver(&observer, name, [this](const Notification &note) {
            posted.append(note.name);
            postedOn.append(QThread::currentThread());
        });
    }
}

void MyConnectionTest::init()
{
    posted.clear();
    postedOn.clear();
    reachability.emplace(Status::ReachableViaWiFi);
    // A FakeWifiInfo in its default state; networkGate sets the name per row.
    wifi.emplace();
}

void MyConnectionTest::cleanup()
{
    reachability.reset();
    wifi.reset();
}

HttpRequest MyConnectionTest::controlPageRequest(const QString &path, double timeoutSeconds) const
{
    // Every request is a JSON POST of the same method call; only the path and the time-out vary.
    return HttpRequest::postJson(page.url(path), QByteArray(R"({"method":"get-wifi-status","arguments":{}})"))
        .withTimeout(timeoutSeconds);
}

void MyConnectionTest::networkGate_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<bool>("sent");

    QTest::newRow("online over Wi-Fi") << Status::ReachableViaWiFi << u"Home"_s << true;
    QTest::newRow("online over mobile data") << Status::ReachableViaWWAN << QString() << true;
    QTest::newRow("system cannot tell") << Status::Unknown << QString() << true;
    // While offline, a request is still sent if the Wi-Fi name starts with the hotspot prefix, in
    // any letter case. The same word later in the name, or no Wi-Fi at all, blocks it.
    QTest::newRow("offline on the dongle's hotspot") << Status::NotReachable << u"Beamo-3F2A"_s << true;
    QTest::newRow("offline, hotspot in capitals") << Status::NotReachable << u"BEAMO_x"_s << true;
    QTest::newRow("offline, other Wi-Fi") << Status::NotReachable << u"Home-Beamo"_s << false;
    QTest::newRow("offline, no Wi-Fi") << Status::NotReachable << QString() << false;
}

void MyConnectionTest::networkGate()
{
    QFETCH(Status, status);
    QFETCH(QString, ssid);
    QFETCH(bool, sent);
    reachability->set(status);
    wifi->setSsid(ssid);
    const int before = page.requestCount("/cgi-bin/dmr.cgi");

    MyConnection connection;
    const auto body = connection.sendSynchronousRequest(controlPageRequest("/cgi-bin/dmr.cgi"));

    QCOMPARE(body.has_value(), sent);
    QCOMPARE(page.requestCount("/cgi-bin/dmr.cgi") - before, sent ? 1 : 0);
    // A blocked request posts only showWebErrorAlertView; a sent and answered one posts nothing.
    QCOMPARE(posted, sent ? QStringList() : QStringList{MyConnection::showWebErrorAlertView});
    if (sent)
        QCOMPARE(*body, R"({"result":"ok"})");
}

void MyConnectionTest::outcomes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("timeout");
    QTest::addColumn<QByteArray>("body"); // null: nothing returned
    QTest::addColumn<QStringList>("notifications");

    const QStringList none;
    const QStringList webError{MyConnection::showWebErrorAlertView};
    const QStringList timeOut{MyConnection::showTimeOut};
    QTest::newRow("answered") << u"/cgi-bin/dmr.cgi"_s << 15.0 << QByteArray(R"({"result":"ok"})") << none;
    QTest::newRow("redirect: final body only") << u"/moved"_s << 15.0 << QByteArray(R"({"final":true})") << none;
    // A status other than success gives no body and the web-error notification, even though the
    // 500 reply carries a body.
    QTest::newRow("status 500 with a body") << u"/error"_s << 15.0 << QByteArray() << webError;
    QTest::newRow("status 404") << u"/missing"_s << 15.0 << QByteArray() << webError;
    // A dropped connection returns nothing and posts neither the web-error nor the time-out
    // notification.
    QTest::newRow("connection dropped") << u"/dropped"_s << 15.0 << QByteArray() << none;
    // The deadline is the time-out less 3 s: 1 s, then 0.4 s here.
    QTest::newRow("answered before the deadline") << u"/slow"_s << 4.0 << QByteArray(R"({"slow":true})") << none;
    // A 3.4 s time-out leaves a 0.4 s deadline. The trickle needs about a second, so data still
    // arriving then does not keep the request alive.
    QTest::newRow("data still arriving at the deadline") << u"/trickle"_s << 3.4 << QByteArray() << timeOut;
    QTest::newRow("silent until the deadline") << u"/silent"_s << 3.4 << QByteArray() << timeOut;
    // A 3 s time-out leaves a deadline of 0 s, so even the path that normally answers times out.
    QTest::newRow("time-out within the margin") << u"/cgi-bin/dmr.cgi"_s << 3.0 << QByteArray() << timeOut;
}

void MyConnectionTest::outcomes()
{
    QFETCH(QString, path);
    QFETCH(double, timeout);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, notifications);

    MyConnection connection;
    const auto result = connection.sendSynchronousRequest(controlPageRequest(path, timeout));

    // A null QByteArray in the table means no body is expected; an empty but non-null one would
    // expect an empty body.
    QCOMPARE(result.has_value(), !body.isNull());
    if (result)
        QCOMPARE(*result, body);
    QCOMPARE(posted, notifications);
}

void MyConnectionTest::givingUpAtTheDeadlineAbortsTheTransfer()
{
    // A page of its own, so no earlier test's closed connection is counted here.
    FixedReplyServer silentPage;
    HttpReply silent;
    silent.fault.noAnswer = true;
    silentPage.setReply("/cgi-bin/dmr.cgi", silent);
    MyConnection connection;
    QVERIFY(!connection.sendSynchronousRequest(
        HttpRequest::postJson(silentPage.url("/cgi-bin/dmr.cgi"), QByteArray("{}")).withTimeout(3.3)));
    QCOMPARE(posted, QStringList{MyConnection::showTimeOut});
    // The page sees the connection closed rather than left open until its own time-out.
    QTRY_COMPARE(silentPage.clientHangUps(), 1);
}

void MyConnectionTest::notificationsFromAWorkerReachTheMainThread()
{
    // The dongle set-up asks from a worker thread; the toasts must still be drawn on the main one.
    reachability->set(Status::NotReachable);
    // Both start as non-empty values, so the checks below prove the worker stored an empty
    // optional rather than never running.
    std::optional<QByteArray> refused = QByteArray("unset");
    std::optional<QByteArray> late = QByteArray("unset");
    std::unique_ptr<QThread> worker(QThread::create([&] {
        refused = MyConnection().sendSynchronousRequest(controlPageRequest("/cgi-bin/dmr.cgi"));
        // The first request is refused while offline. The status then turns reachable, so the
        // second request goes to the silent page and times out after 0.2 s.
        reachability->set(Status::ReachableViaWiFi);
        late = MyConnection().sendSynchronousRequest(controlPageRequest("/silent", 3.2));
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QVERIFY(!refused);
    QVERIFY(!late);
    QTRY_COMPARE(posted, (QStringList{MyConnection::showWebErrorAlertView, MyConnection::showTimeOut}));
    // Both notifications ran on the application's thread, though both requests ran on the worker.
    // QTRY_COMPARE lets the main event loop run until both have arrived.
    QCOMPARE(postedOn, (QList<QThread *>{qApp->thread(), qApp->thread()}));
}

QTEST_MAIN(MyConnectionTest)
#include "tst_myconnection.moc"
