/*
 * Tests NetworkService's calls to the dongle's control page against a simulated page on loopback,
 * started once for the run, whose URL goes into user defaults under "donglePage" before each test.
 * Every call runs on a worker thread through onWorker while the main thread processes events,
 * because the web-error and time-out notifications reach an observer on the main thread. The page
 * records each request exactly and can be scripted with reply bodies, status sequences and faults.
 * It also lists contract violations, and cleanup requires that list to be empty. The cases cover
 * exact request bodies, decoding of odd replies, error status, the time-out, main-thread refusal
 * and the default address.
 */
#include "AppSettings.h"
#include "DongleControlPage.h"
#include "FakeReachability.h"
#include "FakeWifiInfo.h"
#include "MyConnection.h"
#include "NetworkService.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs the call on a worker thread, as the set-up screen does, and waits for it.
template<class F>
auto onWorker(F call) -> decltype(call())
{
    // An optional, so the call's result type need not be default-constructible; it is filled by
    // the worker and read after the join.
    std::optional<decltype(call())> result;
    // The lambda writes result by reference; the wait loop below keeps result alive until the
    // thread has finished.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = call(); }));
    worker->start();
    // Waits in 10 ms slices and pumps the main event loop between them, so notifications posted
    // here arrive while the call runs.
    while (!worker->wait(10))
        QCoreApplication::processEvents(); // the notifications are posted to this thread
    return *result;
}

// Chooses which of the three calls the body test makes.
enum class Operation { GetWifi, Scan, SetWifi };

} // namespace

// Lets Operation be used as a QTest data column.
Q_DECLARE_METATYPE(Operation)

// The control-page client against the simulated dongle's page on loopback.
class NetworkServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bodiesAreWrittenByteForByte_data();
    void bodiesAreWrittenByteForByte();
    void replies_data();
    void replies();
    void nullAndMissingStatusStayApart();
    void errorStatusIsNoReply();
    void silentPageTimesOutAtTheShortenedDeadline();
    void refusesTheMainThread();
    void pageRefusesBodiesOffTheWireFormat_data();
    void pageRefusesBodiesOffTheWireFormat();
    void pageDefaultsToTheDonglesAddress();

private:
    DongleControlPage page;
    // Owns the two notification subscriptions made in initTestCase.
    QObject observer;
    // Names of the notifications received, in order of delivery.
    QStringList posted;
    std::optional<FakeReachability> reachability;
    std::optional<FakeWifiInfo> wifi;
};

void NetworkServiceTest::initTestCase()
{
    // If the page cannot start, the whole run fails here; both notification names are subscribed
    // once for all tests.
    QVERIFY(page.start());
    for (const QString &name : {MyConnection::showWebErrorAlertView, MyConnection::showTimeOut})
        NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                        [this](const Notification &note) { posted.append(note.name); });
}

void NetworkServiceTest::init()
{
    // Restored each test, since pageDefaultsToTheDonglesAddress removes the key.
    UserDefaults::standard().setObject(u"donglePage"_s, page.url().toString());
    reachability.emplace(Reachability::Status::NotReachable);
    wifi.emplace();
    wifi->setSsid(u"Beamo-3F2A"_s); // on the dongle's hotspot: the sender's gate lets it through
    // Clearing recorded requests and faults makes each test's request counts start from zero.
    page.clearRequests();
    page.clearFaults();
    posted.clear();
    // Puts back the default deadline after silentPageTimesOutAtTheShortenedDeadline shortens it.
    NetworkService::setTimeoutSeconds(NetworkService::kTimeoutSeconds);
}

void NetworkServiceTest::cleanup()
{
    reachability.reset();
    wifi.reset();
    // Every request the page received in the test must have matched its wire format.
    QCOMPARE(page.contractViolations(), QStringList());
}

void NetworkServiceTest::bodiesAreWrittenByteForByte_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("body");

    // Status and scan send "arguments" as an empty string, not an object.
    QTest::newRow("status") << Operation::GetWifi << QString() << QString()
                            << QByteArray(R"({"method":"get-wifi-status","arguments":""})");
    QTest::newRow("scan") << Operation::Scan << QString() << QString()
                          << QByteArray(R"({"method":"scan-wifi","arguments":""})");
    // An empty SSID gives an empty hex string.
    QTest::newRow("join, empty SSID")
        << Operation::SetWifi << QString() << u"pw"_s
        << QByteArray(R"({"method":"connect-wifi","arguments":{"enable":"1","dhcp":"1","ssid0":"","key0":"pw"}})");
    // Each byte becomes two lower-case hex digits with a leading zero: U+0005 gives "05" and 'A'
    // gives "41".
    QTest::newRow("join, a byte below 0x10")
        << Operation::SetWifi << u"\u0005A"_s << u"12345678"_s
        << QByteArray(
               R"({"method":"connect-wifi","arguments":{"enable":"1","dhcp":"1","ssid0":"0541","key0":"12345678"}})");
    // Four characters of three UTF-8 bytes each give 24 hex digits; the password is sent as raw
    // UTF-8, not hex.
    QTest::newRow("join, Chinese SSID: three bytes a character")
        << Operation::SetWifi << u"家里的网"_s << u"家"_s
        << QByteArray("{\"method\":\"connect-wifi\",\"arguments\":{\"enable\":\"1\",\"dhcp\":\"1\",\"ssid0\":"
                      "\"e5aeb6e9878ce79a84e7bd91\",\"key0\":\"\xe5\xae\xb6\"}}");
    // The password is JSON-escaped: quote and backslash get a backslash, the line break becomes
    // \n, the slash stays bare and é goes out as its two UTF-8 bytes.
    QTest::newRow("join, quote, backslash and a line break in the password")
        << Operation::SetWifi << u"Home"_s << u"a\"b\\c\nd/é"_s
        << QByteArray("{\"method\":\"connect-wifi\",\"arguments\":{\"enable\":\"1\",\"dhcp\":\"1\",\"ssid0\":"
                      "\"486f6d65\",\"key0\":\"a\\\"b\\\\c\\nd/\xc3\xa9\"}}");
}

void NetworkServiceTest::bodiesAreWrittenByteForByte()
{
    QFETCH(Operation, operation);
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(QByteArray, body);

    // The calls refuse the main thread, so each runs through onWorker.
    const bool answered = onWorker([&] {
        switch (operation) {
        case Operation::GetWifi:
            return NetworkService::dongleGetWifi().has_value();
        case Operation::Scan:
            return NetworkService::dongleRefreshWifiList().has_value();
        case Operation::SetWifi:
            return NetworkService::dongleSetWifi(ssid, password).has_value();
        }
        return false;
    });
    QVERIFY(answered);
    const QList<DongleControlPage::Request> requests = page.requests();
    QCOMPARE(requests.size(), 1);
    const DongleControlPage::Request &sent = requests.first();
    QCOMPARE(sent.httpMethod, QByteArray("POST"));
    QCOMPARE(sent.target, QByteArray("/cgi-bin/dmr.cgi"));
    QCOMPARE(sent.contentType, QByteArray("application/json"));
    QCOMPARE(sent.body, body);
    // Beyond the exact bytes, the body must parse as a JSON object.
    QVERIFY(QJsonDocument::fromJson(sent.body).isObject());
    if (operation == Operation::SetWifi) {
        // What the dongle reads back is what the user typed.
        QCOMPARE(sent.ssid, ssid);
        QCOMPARE(sent.password, password);
        // Two hex digits per UTF-8 byte, so the length is twice the byte count.
        QCOMPARE(DongleControlRequest::ssidHex(ssid).size(), ssid.toUtf8().size() * 2);
    }
}

void NetworkServiceTest::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<bool>("statusArguments"); // WifiResultVo has a WifiVo
    QTest::addColumn<bool>("listArguments");   // WifiListVo has an array

    QTest::newRow("empty object") << QByteArray("{}") << qint64(0) << false << false;
    QTest::newRow("arguments an empty string")
        << QByteArray(R"({"result":3,"arguments":""})") << qint64(3) << false << false;
    QTest::newRow("arguments an object") << QByteArray(R"({"result":0,"arguments":{"status":"COMPLETED"}})")
                                         << qint64(0) << true << false;
    QTest::newRow("arguments an array") << QByteArray(R"({"result":1,"arguments":[["Home"]]})") << qint64(1) << false
                                        << true;
    // Bodies that do not parse, or are not a top-level object, still count as a reply, with result
    // 0 and no arguments.
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << qint64(0) << false << false;
    QTest::newRow("cut short") << QByteArray(R"({"result":5,"argu)") << qint64(0) << false << false;
    QTest::newRow("a top-level array") << QByteArray(R"([{"result":5}])") << qint64(0) << false << false;
    // A text result is read by its leading integer: "-12 apples" gives −12.
    QTest::newRow("result as text") << QByteArray(R"({"result":"-12 apples"})") << qint64(-12) << false << false;
    // A fraction is truncated, 2.9 giving 2, and an out-of-range value saturates at the qint64
    // maximum.
    QTest::newRow("result a fraction") << QByteArray(R"({"result":2.9})") << qint64(2) << false << false;
    QTest::newRow("result huge") << QByteArray(R"({"result":1e300})") << std::numeric_limits<qint64>::max() << false
                                 << false;
    QTest::newRow("result null") << QByteArray(R"({"result":null})") << qint64(0) << false << false;
}

void NetworkServiceTest::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, result);
    QFETCH(bool, statusArguments);
    QFETCH(bool, listArguments);

    // The same body answers all three calls below.
    page.setReplyBody(QString(), reply);
    const auto status = onWorker([] { return NetworkService::dongleGetWifi(); });
    const auto scan = onWorker([] { return NetworkService::dongleRefreshWifiList(); });
    const auto join = onWorker([] { return NetworkService::dongleSetWifi(u"Home"_s, u"pw"_s); });
    QVERIFY(status && scan && join);
    QCOMPARE(status->result, result);
    QCOMPARE(scan->result, result);
    QCOMPARE(status->arguments.has_value(), statusArguments);
    QCOMPARE(scan->arguments.has_value(), listArguments);
    // The join reply decodes like the scan reply, so it has arguments only when they are an array.
    QCOMPARE(join->arguments.has_value(), listArguments);
    // The decoders need nothing but the bytes.
    QCOMPARE(WifiResultVo::initWithResponseData(reply).result, result);
    QCOMPARE(WifiListVo::initWithResponseData(reply).arguments.has_value(), listArguments);
    // Any reply with a status below 400, whatever its body, posts no error notification.
    QCOMPARE(posted, QStringList());
}

void NetworkServiceTest::nullAndMissingStatusStayApart()
{
    // Three successive status replies: status null, status absent, then a full status.
    page.setStatusSequence({
        QJsonObject{{"ssid", "Home"}, {"status", QJsonValue::Null}},
        QJsonObject{{"ssid", "Home"}},
        DongleControlPage::statusArguments(u"家里的网"_s, u"COMPLETED"_s),
    });
    const auto first = onWorker([] { return NetworkService::dongleGetWifi(); });
    const auto second = onWorker([] { return NetworkService::dongleGetWifi(); });
    const auto third = onWorker([] { return NetworkService::dongleGetWifi(); });
    QVERIFY(first && first->arguments && second && second->arguments && third && third->arguments);
    // A JSON null stays null while an absent member stays undefined, and so does the absent
    // cur_time.
    QVERIFY(first->arguments->status.isNull());
    QVERIFY(second->arguments->status.isUndefined());
    QVERIFY(second->arguments->cur_time.isUndefined());
    QCOMPARE(third->arguments->status, QJsonValue(u"COMPLETED"_s));
    QCOMPARE(third->arguments->ssid, QJsonValue(u"家里的网"_s));
    QCOMPARE(third->arguments->ssid0, QJsonValue(u"e5aeb6e9878ce79a84e7bd91"_s));
}

void NetworkServiceTest::errorStatusIsNoReply()
{
    // The landed sender's rule: a status of 400 or more is no answer, whatever the body.
    page.setFault(QString(), HttpFault::withStatus(500));
    const auto status = onWorker([] { return NetworkService::dongleGetWifi(); });
    QVERIFY(!status);
    // QTRY_COMPARE, because the notification arrives through the event loop; one request means no
    // retry was made.
    QTRY_COMPARE(posted, QStringList{MyConnection::showWebErrorAlertView});
    QCOMPARE(page.requests().size(), 1);
}

void NetworkServiceTest::silentPageTimesOutAtTheShortenedDeadline()
{
    // The page holds scan-wifi requests without answering.
    page.setFault(u"scan-wifi"_s, HttpFault::held());
    NetworkService::setTimeoutSeconds(3.5); // gives up 0.5 s after sending
    QElapsedTimer elapsed;
    elapsed.start();
    const auto scan = onWorker([] { return NetworkService::dongleRefreshWifiList(); });
    QVERIFY(!scan);
    // The call must give up well before the default deadline, inside 3 s of elapsed time.
    QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
    QTRY_COMPARE(posted, QStringList{MyConnection::showTimeOut});
    QCOMPARE(page.requestLines(), QStringList{u"scan-wifi"_s});
    // Releases the held request so the page does not carry it into the next test.
    page.releaseHeld();
}

void NetworkServiceTest::refusesTheMainThread()
{
    // Blocking the main thread for up to 17 s would freeze every screen.
    QVERIFY(!NetworkService::dongleGetWifi());
    // On the main thread the call returns no value and sends nothing.
    QCOMPARE(page.requests().size(), 0);
}

void NetworkServiceTest::pageRefusesBodiesOffTheWireFormat_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("problem");

    QTest::newRow("members swapped") << QByteArray(R"({"arguments":"","method":"scan-wifi"})") << u"body members"_s;
    QTest::newRow("a blank") << QByteArray(R"({"method": "scan-wifi","arguments":""})") << u"not compact"_s;
    QTest::newRow("arguments an object") << QByteArray(R"({"method":"get-wifi-status","arguments":{}})")
                                         << u"arguments is not the string"_s;
    QTest::newRow("enable a number")
        << QByteArray(R"({"method":"connect-wifi","arguments":{"enable":1,"dhcp":"1","ssid0":"41","key0":""}})")
        << u"enable is not a string"_s;
    QTest::newRow("connect members sorted")
        << QByteArray(R"({"method":"connect-wifi","arguments":{"dhcp":"1","enable":"1","key0":"","ssid0":"41"}})")
        << u"connect-wifi arguments"_s;
    QTest::newRow("upper-case hex")
        << QByteArray(R"({"method":"connect-wifi","arguments":{"enable":"1","dhcp":"1","ssid0":"4A","key0":""}})")
        << u"lower-case hex"_s;
    QTest::newRow("unknown method") << QByteArray(R"({"method":"reboot","arguments":""})") << u"unknown method"_s;
}

void NetworkServiceTest::pageRefusesBodiesOffTheWireFormat()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, problem);
    // Built directly, with no network, so inspect judges only the body against the wire format.
    ServerRequest request;
    request.method = "POST";
    request.path = u"/cgi-bin/dmr.cgi"_s;
    request.target = "/cgi-bin/dmr.cgi";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body;
    const QStringList problems = DongleControlPage::inspect(request).problems;
    // The problems are joined with '|' and searched for the expected text; the message prints them
    // all.
    QVERIFY2(problems.join(u'|').contains(problem), qPrintable(problems.join(u'|')));
}

void NetworkServiceTest::pageDefaultsToTheDonglesAddress()
{
    UserDefaults::standard().removeObjectForKey(u"donglePage"_s);
    // With no stored value, AppSettings falls back to this address.
    QCOMPARE(AppSettings::donglePage(), QUrl(u"http://10.1.1.1:8890"_s));
}

QTEST_MAIN(NetworkServiceTest)
#include "tst_networkservice.moc"
