// The sample service over real HTTP: shapes of every group of endpoints, paging, accounts and
// their state, the play signature, media, the request log and the fault switches.
#include "FileUtil.h"
#include "RequestContract.h"
#include "SampleService.h"
#include "ServiceConstants.h"
#include "Text.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

// Lets HttpFault be a QTest data column, as faults_data adds it with addColumn and faults reads it
// with QFETCH.
Q_DECLARE_METATYPE(HttpFault)

namespace {

// Everything one request gave, kept even when it did not finish. status is 0 when no status line
// arrived, as on a dropped connection.
struct Fetched
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    // Counts readyRead deliveries only. The final readAll after the wait adds bytes but no piece,
    // so dribbled bodies are measured by how the network handed them over.
    int pieces = 0; // how many reads the body arrived in
    // False when the wait timed out, in which case wait() has already aborted the reply.
    bool finished = false;

    // The helpers parse the body again on each call. A body that is not JSON reads as an empty
    // object or array, so a missing envelope shows up as an empty value rather than a crash.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    // The service wraps its data in a "tolva" envelope whose "list" holds the items. msg() reads
    // the responseStatus message that refusals and acknowledgements carry.
    QJsonObject tolva() const { return object().value("tolva").toObject(); }
    QJsonArray list() const { return tolva().value("list").toArray(); }
    QString msg() const { return object().value("responseStatus").toObject().value("msg").toString(); }
};

// The app key pair as query text. api() puts it before every other key, because the contract
// checks key order.
const QString pair =
    QStringLiteral("appKey=%1&appScrect=%2").arg(ServiceConstants::appKey, ServiceConstants::appScrect);
// The acknowledgement text a successful write carries in responseStatus.msg. Tests compare msg()
// with it to tell success from refusal.
const QString success = QString::fromUtf8(ServiceConstants::successMessage);

} // namespace

// One service is started once and shared by all test functions. cleanup() resets faults, reply
// bodies, held replies and the request log after each one. Accounts and behaviours persist across
// functions, so tests add their own users or reset lists with setBehaviors.
class SampleServiceTest : public QObject
{
    Q_OBJECT

private:
    SampleService service;
    QNetworkAccessManager network;

    // Sends one request and waits for its end (bounded), whatever the outcome.
    Fetched fetch(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                  const QByteArray &contentType = {}, int timeoutMs = 10000)
    {
        // Base URL and path are joined as text, so escapes already in pathAndQuery reach the
        // service as written.
        QNetworkRequest request(QUrl(service.baseUrl().toString() + pathAndQuery));
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // sendCustomRequest lets a test send any method. The unique_ptr deletes the reply once
        // wait() has read it.
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        return wait(reply.get(), timeoutMs);
    }

    // Collects the body as it arrives, so Fetched::pieces shows how many deliveries it took. The
    // lambda lives as long as the reply, because the reply is also the connection's context. Bytes
    // left after the finish are appended, and a reply still running at the timeout is read first
    // and then aborted.
    Fetched wait(QNetworkReply *reply, int timeoutMs)
    {
        Fetched fetched;
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            fetched.body += reply->readAll();
            ++fetched.pieces;
        });
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(timeoutMs);
        fetched.finished = reply->isFinished();
        fetched.body += reply->readAll();
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.error = reply->error();
        fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (!fetched.finished)
            reply->abort();
        return fetched;
    }

    Fetched get(const QString &pathAndQuery) { return fetch("GET", pathAndQuery); }
    Fetched post(const QString &pathAndQuery) { return fetch("POST", pathAndQuery); }
    // Fields go in the order given, keys raw and values escaped with Text::escapeComponent. Order
    // matters because the contract checks form keys in sequence.
    Fetched postForm(const QString &path, const QList<QPair<QString, QString>> &fields)
    {
        QByteArray body;
        for (const auto &[key, value] : fields)
            body += (body.isEmpty() ? "" : "&") + key.toUtf8() + '=' + Text::escapeComponent(value).toUtf8();
        return fetch("POST", path, body, "application/x-www-form-urlencoded");
    }
    // A name starting with '/' is taken as a path. Any other name is looked up through serviceUrl.
    // The extra query follows the key pair, so it must begin with '&'. this->service tells the
    // member apart from the parameter of the same name.
    QString api(const QString &service, const QString &query = {})
    {
        return service.startsWith(u'/') ? service + u'?' + pair + query
                                        : this->service.serviceUrl(service).path() + u'?' + pair + query;
    }
    // Own-account sign-in as the login screen sends it: a form with the key pair first.
    Fetched login(const QString &userId, const QString &password)
    {
        return postForm(service.serviceUrl("behavior.login").path(), {{"appKey", ServiceConstants::appKey},
                                                                      {"appScrect", ServiceConstants::appScrect},
                                                                      {"userId", userId},
                                                                      {"userpwd", password},
                                                                      {"isAuto", "1"}});
    }
    // Signs the demo account in and trades its code for a token. Any failed step gives an empty
    // string, which later requests then send as the token.
    QString signIn()
    {
        const Fetched login = this->login("demo@tolva.test", "tolva123");
        const QString code = login.object().value("user").toObject().value("code").toString();
        return get(api("oauth.accessToken", "&code=" + code))
            .object()
            .value("VOauth")
            .toObject()
            .value("token")
            .toString();
    }

private slots:
    void initTestCase();
    void cleanup();

    // Start-up and the request layer.
    void serviceTablePublishesEveryName();
    void startupServers();
    void keyPairIsRequired();
    void answersWhileTheCallerBlocks();
    void keepsAPreferredPortWhileItIsFree();
    void listensWhereTold();
    void addressesFollowTheHostTheClientUsed_data();
    void addressesFollowTheHostTheClientUsed();

    // Shapes and paging.
    void replyShapes_data();
    void replyShapes();
    void paging_data();
    void paging();

    // Accounts and their state.
    void signInTokenHistoryRoundTrip();
    void deleteTakesPairsOfCommaLists_data();
    void deleteTakesPairsOfCommaLists();
    void badTokenIsRefused_data();
    void badTokenIsRefused();
    void commentsRoundTrip();
    void registrationAndProfile();
    void signInCodeCarriesAReloginKey();
    void socialLogin();
    void stateSurvivesRestartWithDataFolder();

    // Playback and live.
    void playSignature_data();
    void playSignature();
    void playEntriesArePlayable();
    void liveWindowMovesWithTheClock();
    void channelGroups();

    // Test interface.
    void requestLogKeepsRawQuery();
    void everyRequestIsCheckedAgainstTheContract_data();
    void everyRequestIsCheckedAgainstTheContract();
    void harnessReportsOffContractRequests_data();
    void harnessReportsOffContractRequests();
    void offContractChild();
    void faults_data();
    void faults();
    void heldReplyDoesNotBlockOthers();
    void mediaGenerationTime();
};

// Start-up time and whether media were made or taken from the cache are logged, for comparison
// between runs.
void SampleServiceTest::initTestCase()
{
    QVERIFY(service.start());
    qInfo("sample service started in %.3f s (media %s)", service.startupSeconds(),
          service.mediaGeneratedOnStart() ? "generated" : "cached");
}

// Faults are cleared before held replies are released, the same order heldReplyDoesNotBlockOthers
// uses.
void SampleServiceTest::cleanup()
{
    service.clearFaults();
    service.clearReplyBodies();
    service.releaseHeld();
    service.clearRequestLog();
}

void SampleServiceTest::serviceTablePublishesEveryName()
{
    // The start-up table lists each service name as key and its address as value.
    const Fetched table = post("/api/init.json");
    QCOMPARE(table.status, 200);
    QHash<QString, QString> urls;
    for (const QJsonValue &entry : table.list())
        urls.insert(entry[QLatin1String("key")].toString(), entry[QLatin1String("value")].toString());
    const QStringList names = RequestContract::bundled().serviceNames();
    // The hash collapses duplicate names, so an equal count with each name found below means every
    // contract name is published once.
    QCOMPARE(QStringList(urls.keys()).size(), names.size());
    // Every published address is served (a route, not a 404), by GET and by POST: with the key
    // pair alone, off the contract on purpose.
    SampleService::OffContract bare(service, "*");
    for (const QString &name : names) {
        // A name's dots become path separators: "video.q" is expected at the base URL plus
        // /api/v1/video/q.json.
        const QString expected =
            service.baseUrl().toString() + "/api/v1/" + QString(name).replace(u'.', u'/') + ".json";
        QCOMPARE(urls.value(name), expected);
        QCOMPARE(get(api(name)).status, 200);
        QCOMPARE(post(api(name)).status, 200);
    }
}

// startPreferring(0) takes any free port. first is destroyed at the end of the block, which frees
// that port for the next service.
void SampleServiceTest::keepsAPreferredPortWhileItIsFree()
{
    quint16 port = 0;
    {
        SampleService first;
        QVERIFY(first.startPreferring(0));
        port = first.port();
        QVERIFY(port != 0);
    }
    // The next run gets the same port, so stored addresses still lead to it.
    SampleService again;
    QVERIFY(again.startPreferring(port));
    QCOMPARE(again.port(), port);
    // Taken: another free one rather than no service.
    SampleService other;
    // With again still holding the port, startPreferring falls back to another free one, while
    // plain start(port) fails.
    QVERIFY(other.startPreferring(port));
    QVERIFY(other.port() != 0 && other.port() != port);
    SampleService strict;
    QVERIFY(!strict.start(port));
}

void SampleServiceTest::listensWhereTold()
{
    // Another address of the machine (loopback has a whole range): the service is there and
    // names itself by it, and not on 127.0.0.1.
    SampleService elsewhere;
    elsewhere.setListenAddress(QHostAddress("127.0.0.2"));
    QVERIFY(elsewhere.start());
    QCOMPARE(elsewhere.baseUrl().toString(), QString("http://127.0.0.2:%1").arg(elsewhere.port()));
    QNetworkRequest request(QUrl(elsewhere.baseUrl().toString() + "/api/init.json"));
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
    const Fetched table = wait(reply.get(), 10000);
    QCOMPARE(table.status, 200);
    QVERIFY(table.list().first()[QLatin1String("value")].toString().startsWith(elsewhere.baseUrl().toString() + "/"));
    QTcpSocket loopback;
    loopback.connectToHost(QHostAddress::LocalHost, elsewhere.port());
    QVERIFY(!loopback.waitForConnected(5000));
    // On every interface it is reached, and names itself, at 127.0.0.1.
    SampleService everywhere;
    everywhere.setListenAddress(QHostAddress::Any);
    QVERIFY(everywhere.start());
    QCOMPARE(everywhere.baseUrl().toString(), QString("http://127.0.0.1:%1").arg(everywhere.port()));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, everywhere.port());
    QVERIFY(socket.waitForConnected(5000));
}

void SampleServiceTest::addressesFollowTheHostTheClientUsed_data()
{
    // A null array means no Host line at all, unlike an empty one. "port" in the base column
    // stands for tolva-box.local with the port the service listens on.
    QTest::addColumn<QByteArray>("host"); // null: no Host line
    QTest::addColumn<QString>("base");    // "own": the service's own address
    QTest::newRow("an address on the network") << QByteArray("192.168.1.20:8090") << "http://192.168.1.20:8090";
    QTest::newRow("a name without a port: the port listened on") << QByteArray("tolva-box.local") << "port";
    QTest::newRow("an IPv6 address") << QByteArray("[fe80::1]:8090") << "http://[fe80::1]:8090";
    QTest::newRow("no Host") << QByteArray() << "own";
    QTest::newRow("a path in the Host") << QByteArray("evil.test/x?") << "own";
    QTest::newRow("an address that ends early") << QByteArray("evil.test#") << "own";
    QTest::newRow("a user part") << QByteArray("user@evil.test") << "own";
    QTest::newRow("no port number") << QByteArray("evil.test:99999") << "own";
    QTest::newRow("brackets round no address") << QByteArray("[evil]:80") << "own";
}

// Written as raw HTTP over a socket, so the Host line can be anything or absent. Row "a name
// without a port" expects addresses at tolva-box.local with the listening port; each malformed
// Host falls back to the service's own base URL.
void SampleServiceTest::addressesFollowTheHostTheClientUsed()
{
    // A receiver on the network fetches what the addresses in the replies name: they lead back
    // the way the client came, and a Host that is no plain host and port is not echoed.
    QFETCH(QByteArray, host);
    QFETCH(QString, base);
    if (base == "own")
        base = service.baseUrl().toString();
    else if (base == "port")
        base = QString("http://tolva-box.local:%1").arg(service.port());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, service.port());
    QVERIFY(socket.waitForConnected(5000));
    // Connection: close makes the service end the connection after answering. The read loop below
    // then stops instead of waiting out its full 5 s.
    socket.write("POST /api/init.json HTTP/1.1\r\n" + (host.isNull() ? QByteArray() : "Host: " + host + "\r\n") +
                 "Content-Length: 0\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // The body starts after the first blank line. Only the JSON after it is parsed.
    const QJsonArray table = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4))
                                 .object()
                                 .value("tolva")
                                 .toObject()
                                 .value("list")
                                 .toArray();
    QVERIFY(!table.isEmpty());
    for (const QJsonValue &entry : table)
        QVERIFY2(entry[QLatin1String("value")].toString().startsWith(base + "/api/v1/"),
                 qPrintable(entry[QLatin1String("value")].toString()));
}

void SampleServiceTest::startupServers()
{
    // Loading image from the ad server: an XML Background element with the picture's address.
    const Fetched ad = post(QString(ServiceConstants::adInfoPath) + "?position=bg_phone");
    // The ad answer is XML whose first element carries the loading picture's address in an
    // attribute. The picture is then fetched by path from the same service.
    QXmlStreamReader xml(ad.body);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QStringLiteral("Background"));
    const QString welcome = xml.attributes().value("bg_welcome_phone").toString();
    QVERIFY(!xml.attributes().value("bg_type_phone").isEmpty());
    const Fetched picture = fetch("GET", QUrl(welcome).path());
    QCOMPARE(picture.contentType, QByteArray("image/png"));
    QCOMPARE(QImage::fromData(picture.body).size(), QSize(640, 1136));

    // Store lookup: the version the tests set, and nothing for another product.
    service.setStoreVersion("1.2.1", "新版本");
    const QJsonObject store =
        get(QString(ServiceConstants::storeLookupPath) + "?id=" + ServiceConstants::storeId).object();
    QCOMPARE(store[QLatin1String("resultCount")].toInt(), 1);
    QCOMPARE(store[QLatin1String("results")].toArray().last()[QLatin1String("version")].toString(),
             QStringLiteral("1.2.1"));
    QCOMPARE(get(QString(ServiceConstants::storeLookupPath) + "?id=1").object()[QLatin1String("resultCount")].toInt(),
             0);

    // The module switch decides the Live tab.
    service.setLiveSwitch("1");
    const QJsonArray groups = post(api(ServiceConstants::menuConfigPath, "&columnType=ios")).list();
    QCOMPARE(groups.at(0)[QLatin1String("tagValue")].toArray().at(0)[QLatin1String("name")].toString(),
             QStringLiteral("直播"));
    QCOMPARE(groups.at(0)[QLatin1String("tagValue")].toArray().at(0)[QLatin1String("value")].toString(),
             QStringLiteral("1"));
    // cleanup() does not touch the live switch, so it is set back here for the tests that follow.
    service.setLiveSwitch("0");
}

void SampleServiceTest::keyPairIsRequired()
{
    SampleService::OffContract announced(service, service.serviceUrl("video.q").path());
    // Only violations added after this point are checked, so earlier tests' entries do not count.
    const qsizetype before = service.contractViolations().size();
    const Fetched bare = post(service.serviceUrl("video.q").path() + "?pageNo=1&pageSize=9&columnType=all&key=a");
    // A request without the pair still gets HTTP 200. The refusal is in the body: a message and no
    // "tolva" envelope.
    QCOMPARE(bare.status, 200);
    QVERIFY(bare.object().contains("responseStatus"));
    QVERIFY(!bare.msg().isEmpty());
    QVERIFY(!bare.object().contains("tolva"));
    const Fetched wrong = post(service.serviceUrl("video.q").path() +
                               "?appKey=0000000000000000&appScrect=01&pageNo=1&pageSize=9&columnType=all&key=a");
    QVERIFY(!wrong.object().contains("tolva"));
    // Both are off the contract, and the line says why without repeating the key.
    const QStringList violations = service.contractViolations().mid(before);
    // The first request lacks both keys, the second has a wrong key value. The violation text must
    // not repeat the value that was sent.
    QCOMPARE(violations.size(), 2);
    QVERIFY2(violations.at(0).contains("missing query keys appKey, appScrect"), qPrintable(violations.at(0)));
    QVERIFY2(violations.at(1).contains("wrong value of appKey"), qPrintable(violations.at(1)));
    QVERIFY(!violations.at(1).contains("0000000000000000"));
    // Both requests went to the announced path, so neither counts as unexpected.
    QVERIFY(service.unexpectedContractViolations().isEmpty());
}

// The socket's waits block this thread. Answers only arrive because the service runs on a thread
// of its own.
void SampleServiceTest::answersWhileTheCallerBlocks()
{
    // A synchronous client blocks its own thread; the service answers from its own thread.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, service.port());
    QVERIFY(socket.waitForConnected(5000));
    // Connection: close ends the read loop as soon as the service has answered.
    socket.write("GET /api/init.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QVERIFY(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(answer.contains("\"tolva\""));
}

void SampleServiceTest::replyShapes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("root");     // "tolva", "list" (top level), or a single-object key
    QTest::addColumn<QStringList>("keys"); // keys of the first element (or of the object)

    // These ids come from the running service. initTestCase has started it before any data
    // function runs.
    const QString film = service.sampleVideoId("film");
    const QString tv = service.sampleVideoId("tv");
    auto row = [](const char *name, const QByteArray &method, const QString &request, const QString &root,
                  const QStringList &keys) { QTest::newRow(name) << method << request << root << keys; };
    const QStringList video{"id", "videoId", "classId", "title", "bpic", "playCount"};
    row("custom tags", "POST", api(ServiceConstants::allTagPath), "tolva",
        {"addtime", "editime", "id", "idlist", "online", "rule", "sort", "tag", "type"});
    row("posters", "POST", api(ServiceConstants::posterPath, "&columnType=index"), "tolva",
        {"id", "title", "position", "bImage", "sImage", "videoType", "videoId", "webId", "linkUrl", "description",
         "sort"});
    row("home sections", "GET", api(ServiceConstants::launcherIndexPath), "list", {"name", "name_zh", "list"});
    row("tag videos", "POST", api(ServiceConstants::tagVideoPath, "&tagid=2"), "tolva", video);
    row("hot words", "POST", api(ServiceConstants::allWordsPath), "tolva", {"word", "classId", "videoId", "imageLink"});
    row("search", "POST", api("video.q", "&pageNo=1&pageSize=11&columnType=all&key=%E5%8D%97"), "tolva", video);
    row("recommended for you", "GET", api("recmd.itu.mix", "&token=&pageSize=1&pageNo=1"), "tolva", {"label", "video"});
    row("detail", "GET", api("video.detail", "&columnType=tv&id=" + tv), "video",
        {"id", "videoId", "classId", "title", "bpic", "desc", "actor", "director", "details"});
    row("episodes", "GET", api("video.drama", "&columnType=film&id=" + film + "&key_en=qingcheng"), "tolva",
        {"key", "key_en", "link", "description", "deTitle"});
    row("comments", "GET",
        api("video.comment", "&commentType=tolva&columnType=tv&videoId=" + tv + "&pageNo=1&pageSize=10"), "tolva",
        {"avatar", "user_nick", "time", "content", "clientIp", "userId", "videoId", "classId"});
    // Written out by hand, as the client sends it: the key pair after videoId and columnType, and
    // an empty item from "&&" between keys.
    row("related", "GET", "/api/v1/recmd/iti.json?videoId=" + tv + "&columnType=tv&" + pair + "&&pageNo=1&pageSize=10",
        "tolva", video);
    row("people related", "POST",
        api("recmd.people.related", "&pageSize=50&pageNo=1&columnType=all&name=%E6%9E%97%E8%8B%A5%E6%BA%AA"), "tolva",
        video);
    row("star profiles", "POST",
        api(ServiceConstants::starProfilesPath, "&name=%E6%9E%97%E8%8B%A5%E6%BA%AA,%E8%B5%B5%E4%B8%80%E9%B8%A3"),
        "starProfileGroup", {"id", "name", "starProFile"});
    row("news", "POST",
        api("/api/v1/compose/information.json",
            "&columnType=information&columnTag=%E5%9B%BD%E5%86%85&pageNo=1&pageSize=300"),
        "tolva", {"image", "title", "url", "website_en"});
    row("sports news", "GET",
        api("/api/v1/compose/sports.json", "&columnType=sports&columnTag=sports&typeName=%E8%B6%B3%E7%90%83&tagName=%"
                                           "E8%8B%B1%E8%B6%85&pageSize=300&pageNo=1"),
        "tolva", {"image", "title", "url", "website_en"});
    row("channel groups", "POST", api("epg.liveCate", "&typeIds=PLACE"), "tolva", {"type", "zh_name", "channels"});
    row("channel play", "GET", api("epg.myChannelEpg", "&channelIds=301"), "tolva", {"m3u8", "zh_name", "channelId"});
    row("guide", "POST",
        api("epg.channelEpg", "&channelId=301&dates=" + QDate::currentDate().toString("yyyy-MM-dd") + "&type=iPhone"),
        "tolva", {"startTime", "endTime", "title", "videoId", "classId", "id"});
    row("hot on air", "POST", api("epg.currentHotEpg", "&pageNo=1&pageSize=10"), "tolva",
        {"title", "director", "actor", "bpic", "webImgLink", "epgs"});
    row("today's picks", "POST", api("epg.watch.focus", "&pageNo=1&pageSize=20&columnType=all"), "tolva",
        {"bpic", "title", "classId", "videoId"});
    row("column tabs", "POST", api("edit.feature.config", "&columnType=all"), "tolva", {"name", "name_zh", "tagValue"});
    row("filters", "POST", api("video.column.category"), "tolva", {"id", "name", "name_zh", "list"});
    row("tag page", "POST", api("edit.feature.detail", "&columnType=film&tags=%E5%8A%A8%E4%BD%9C&pageNo=1&pageSize=30"),
        "tolva", video);
    row("sports sections", "GET",
        api("edit.feature.detail", "&columnType=sports&tags=%E8%B6%B3%E7%90%83&pageNo=1&pageSize=30"), "tolva",
        {"name_zh", "news"});
    row("filtered list", "POST",
        api("video.channel", "&columnType=tv&orderNo=0&pageSize=30&pageNo=1&source=&type=&year=&region="), "tolva",
        video);
    row("children", "POST",
        api("video.channel.childTech",
            "&columnType=childTech&pageSize=30&pageNo=1&type=&year=&region=&ageSeg=&firstLetter="),
        "tolva", video);
    row("celebrities", "POST", api("top.star", "&columnType=star&pageNo=1&pageSize=30&type=&firstLeter=&region="),
        "tolva",
        {"name", "image", "imageLink", "birthday", "firstLetter", "profession", "profile", "region", "sex", "id"});
    row("celebrity", "POST", api("top.starProfile", "&name=%E6%9E%97%E8%8B%A5%E6%BA%AA"), "starProfile",
        {"name", "region", "birthday", "profile", "image"});
    row("top list", "POST", api("top.cmmr", "&columnType=tv&dimension=week&pageSize=10&pageNo=1"), "tolva",
        {"title", "imageLink", "hpic", "value", "videoId", "videoType", "rank"});
    row("topics", "POST", api("edit.album", "&columnType=all&pageNo=1&pageSize=10"), "tolva",
        {"id", "name", "videoType", "normalImgLink"});
    row("topic", "POST", api("edit.albumInfo", "&columnType=all&albumId=903&pageSize=20&pageNo=1"), "tolva",
        {"id", "name", "list"});
}

// Every list answer must carry all paging fields and at least one item, and the first item must
// have the row's keys. Single-object answers are only checked for their keys.
void SampleServiceTest::replyShapes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, request);
    QFETCH(QString, root);
    QFETCH(QStringList, keys);
    const Fetched reply = fetch(method, request);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, QByteArray("application/json"));
    const QJsonObject object = reply.object();
    QJsonObject first;
    if (root == QLatin1String("tolva") || root == QLatin1String("list")) {
        const QJsonObject envelope = root == QLatin1String("tolva") ? object.value("tolva").toObject() : object;
        for (const char *paging : {"totalPage", "currentPage", "pageSize", "totalrecords", "systemTime", "type"})
            QVERIFY2(envelope.contains(QLatin1String(paging)), paging);
        QVERIFY2(!envelope.value("list").toArray().isEmpty(), reply.body.left(200).constData());
        first = envelope.value("list").toArray().first().toObject();
    } else {
        first = object.value(root).toObject();
    }
    for (const QString &key : keys)
        QVERIFY2(first.contains(key), qPrintable(key));
}

// With a page size of 30: 36 films give 2 pages, 30 on page 1 and 6 on page 2, and page 3 is
// empty. 180 videos give exactly 6 full pages.
void SampleServiceTest::paging_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("pageNo");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("totalPage");
    QTest::addColumn<int>("total");
    // 36 films in the catalogue, 180 videos in all; the result screen asks for 30 a page.
    QTest::newRow("first page") << "film" << 1 << 30 << 2 << 36;
    QTest::newRow("last, short page") << "film" << 2 << 6 << 2 << 36;
    QTest::newRow("past the end") << "film" << 3 << 0 << 2 << 36;
    QTest::newRow("page 0 reads as 1") << "film" << 0 << 30 << 2 << 36;
    QTest::newRow("exact pages") << "all" << 6 << 30 << 6 << 180;
}

// The search key is left empty, so the whole column is listed.
void SampleServiceTest::paging()
{
    QFETCH(QString, column);
    QFETCH(int, pageNo);
    QFETCH(int, count);
    QFETCH(int, totalPage);
    QFETCH(int, total);
    auto query = [&](int page) {
        return QStringLiteral("&pageNo=%1&pageSize=30&columnType=%2&key=").arg(page).arg(column);
    };
    const QJsonObject envelope = post(api("video.q", query(pageNo))).tolva();
    QCOMPARE(envelope[QLatin1String("list")].toArray().size(), count);
    QCOMPARE(envelope[QLatin1String("totalPage")].toInt(), totalPage);
    QCOMPARE(envelope[QLatin1String("totalrecords")].toInt(), total);
    QCOMPARE(envelope[QLatin1String("pageSize")].toInt(), 30);
    // Pages do not overlap.
    if (pageNo > 1 && count > 0) {
        const QJsonArray previous = post(api("video.q", query(pageNo - 1))).list();
        QVERIFY(previous.last()[QLatin1String("id")] !=
                envelope[QLatin1String("list")].toArray().first()[QLatin1String("id")]);
    }
}

void SampleServiceTest::signInTokenHistoryRoundTrip()
{
    // Sign-in gives a one-time code, never the password.
    const Fetched login = this->login("demo@tolva.test", "tolva123");
    const QJsonObject user = login.object()[QLatin1String("user")].toObject();
    const QString code = user[QLatin1String("code")].toString();
    QVERIFY(!code.isEmpty());
    QCOMPARE(user[QLatin1String("userpwd")].toString(), QString());
    QCOMPARE(user[QLatin1String("pwd")].toString(), QString());
    QVERIFY(!login.body.contains("tolva123"));

    const QString token = post(api("oauth.accessToken", "&code=" + code))
                              .object()[QLatin1String("VOauth")][QLatin1String("token")]
                              .toString();
    QVERIFY(!token.isEmpty());
    // A code buys one token. Redeeming it again gives an empty token and a message.
    const Fetched again = post(api("oauth.accessToken", "&code=" + code));
    QVERIFY(again.object()[QLatin1String("VOauth")][QLatin1String("token")].toString().isEmpty());
    QVERIFY(!again.msg().isEmpty());

    // The demo account comes with a history of earlier days.
    const QString listQuery = "&token=" + token + "&pageSize=30&pageNo=1&behaviorType=history&videoType=all";
    // The demo account's seeded history lies on days before today. It is emptied afterwards so the
    // counts below start from zero.
    const QJsonArray seeded = post(api("behavior.behavioral", listQuery)).list();
    QVERIFY(!seeded.isEmpty());
    for (const QJsonValue &entry : seeded) {
        const QDateTime time =
            QDateTime::fromString(entry[QLatin1String("updateTime")].toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY(time.isValid() && time.date() < QDate::currentDate());
    }
    service.setBehaviors("demo@tolva.test", "history", {});

    // History: add two, list newest first with the time of the record, delete one, delete all.
    const QString first = service.sampleVideoId("film");
    const QString second = service.sampleVideoId("tv");
    for (const QString &id : {first, second}) {
        // The whole record JSON is escaped as one query value.
        const QString record = Text::escapeComponent(
            QStringLiteral(R"({"videoId":"%1","classId":"M","subTitle":"1","source":"","breakPoint":""})").arg(id));
        QCOMPARE(get(api("behavior.addBehavioral", "&token=" + token + "&behaviorType=history&behaviorJson=" + record))
                     .msg(),
                 success);
    }
    QJsonArray history = post(api("behavior.behavioral", listQuery)).list();
    QCOMPARE(history.size(), 2);
    // The list is newest first, so the video added second comes first.
    QCOMPARE(history.at(0)[QLatin1String("id")].toString(), second);
    QVERIFY(
        QDateTime::fromString(history.at(0)[QLatin1String("updateTime")].toString(), "yyyy-MM-dd HH:mm:ss").isValid());

    QCOMPARE(
        post(api("behavior.delBehavioral", "&token=" + token + "&behaviorType=history&classId=T&videoId=" + second))
            .msg(),
        success);
    history = post(api("behavior.behavioral", listQuery)).list();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0)[QLatin1String("id")].toString(), first);
    // delAll=1 empties the history. The classId and videoId sent with it do not limit what goes.
    QCOMPARE(
        post(api("behavior.delBehavioral", "&token=" + token + "&behaviorType=history&classId=1314&videoId=M&delAll=1"))
            .msg(),
        success);
    QVERIFY(post(api("behavior.behavioral", listQuery)).list().isEmpty());

    // After logout the token opens nothing.
    QCOMPARE(post(api("behavior.loginOut", "&token=" + token)).msg(), success);
    // After logout the same token gets no envelope.
    QVERIFY(!post(api("behavior.behavioral", listQuery)).object().contains("tolva"));
}

void SampleServiceTest::deleteTakesPairsOfCommaLists_data()
{
    QTest::addColumn<QList<int>>("picks"); // positions in the listed history
    QTest::addColumn<QString>("spoil");    // "class": the first pick's class is wrong; "short": one class less
    QTest::addColumn<QList<int>>("remaining");
    QTest::newRow("three pairs") << QList<int>{0, 2, 3} << QString() << QList<int>{1};
    QTest::newRow("one pair") << QList<int>{1} << QString() << QList<int>{0, 2, 3};
    QTest::newRow("a pair whose class differs is kept")
        << QList<int>{0, 1} << QStringLiteral("class") << QList<int>{0, 2, 3};
    QTest::newRow("lists of different lengths are refused")
        << QList<int>{0, 1} << QStringLiteral("short") << QList<int>{0, 1, 2, 3};
    QTest::newRow("no pair matches: refused") << QList<int>{0} << QStringLiteral("class") << QList<int>{0, 1, 2, 3};
}

// Deletes history entries given as comma lists of class ids and video ids, paired by position. Row
// "three pairs" picks positions 0, 2 and 3 and leaves 1. A wrong class keeps its pair. Lists of
// different lengths, or no matching pair, are refused and delete nothing.
void SampleServiceTest::deleteTakesPairsOfCommaLists()
{
    QFETCH(QList<int>, picks);
    QFETCH(QString, spoil);
    QFETCH(QList<int>, remaining);
    service.addUser("pairs", "secret1");
    // The token is escaped because it goes into a query as text.
    const QString token = Text::escapeComponent(service.signIn("pairs"));
    service.setBehaviors("pairs", "history",
                         {service.sampleVideoId("film"), service.sampleVideoId("tv"), service.sampleVideoId("anime"),
                          service.sampleVideoId("arts")});
    const QString listQuery = "&token=" + token + "&pageSize=30&pageNo=1&behaviorType=history&videoType=all";
    const QJsonArray listed = post(api("behavior.behavioral", listQuery)).list();
    QCOMPARE(listed.size(), 4);

    // As the history screen sends them: the ids of the list, escaped, commas as %2C.
    QStringList classIds, videoIds;
    for (int position : picks) {
        classIds << listed.at(position)[QLatin1String("classId")].toString();
        videoIds << listed.at(position)[QLatin1String("videoId")].toString();
    }
    if (spoil == QStringLiteral("class"))
        classIds[0] = QStringLiteral("X");
    if (spoil == QStringLiteral("short"))
        classIds.removeLast();
    const QString query = "&token=" + token +
                          "&behaviorType=history&classId=" + Text::escapeComponent(classIds.join(u',')) +
                          "&videoId=" + Text::escapeComponent(videoIds.join(u','));
    // Joined and then escaped, so each comma reaches the service as %2C. Only a single pick has
    // none.
    QVERIFY(query.contains(QStringLiteral("%2C")) || picks.size() == 1);
    // A success message is expected exactly when something is deleted, that is when fewer entries
    // remain than were listed.
    const bool deletes = remaining.size() < listed.size();
    QCOMPARE(post(api("behavior.delBehavioral", query)).msg() == success, deletes);

    QStringList expected, left;
    for (int position : remaining)
        expected << listed.at(position)[QLatin1String("id")].toString();
    for (const QJsonValue &entry : post(api("behavior.behavioral", listQuery)).list())
        left << entry[QLatin1String("id")].toString();
    QCOMPARE(left, expected);
}

void SampleServiceTest::badTokenIsRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("form"); // a url-encoded body, when the request is a form
    QTest::addColumn<bool>("offContract");
    const QString film = service.sampleVideoId("film");
    const QString record = Text::escapeComponent(QStringLiteral(R"({"videoId":"%1","classId":"M"})").arg(film));
    // Every row sends the token "nope". The feedback row posts only the path, with the pair and
    // fields in a form body. offContract marks the row the contract does not allow.
    auto row = [](const char *name, const QByteArray &method, const QString &request, const QByteArray &form = {},
                  bool offContract = false) { QTest::newRow(name) << method << request << form << offContract; };
    row("add history", "GET", api("behavior.addBehavioral", "&token=nope&behaviorType=history&behaviorJson=" + record));
    row("list history", "POST",
        api("behavior.behavioral", "&token=nope&pageSize=30&pageNo=1&behaviorType=history&videoType=all"));
    row("delete", "POST", api("behavior.delBehavioral", "&token=nope&behaviorType=collect&classId=M&videoId=" + film));
    row("comment", "GET", api("video.addComment", "&columnType=film&videoId=" + film + "&content=hi&token=nope"));
    row("logout", "POST", api("behavior.loginOut", "&token=nope"));
    row("nickname", "POST", api(ServiceConstants::modifyNickPath, "&token=nope&username=x"));
    row("password", "POST", api(ServiceConstants::modifyPwdPath, "&token=nope&old_userpwd=tolva123&new_userpwd=x"));
    row("feedback", "POST", service.serviceUrl("analyse.addFeedBack").path(),
        pair.toLatin1() + "&feedbackJson=%7B%7D&token=nope");
    // Off the contract on purpose: the comment request always carries a token.
    row("no token", "GET", api("video.addComment", "&columnType=film&videoId=" + film + "&content=hi"), {}, true);
}

// A refused request changes nothing: no comment or feedback is added and the demo account keeps
// its name. The name would have changed through the nickname row.
void SampleServiceTest::badTokenIsRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, request);
    QFETCH(QByteArray, form);
    QFETCH(bool, offContract);
    const QString film = service.sampleVideoId("film");
    const int commentsBefore = int(service.addedComments(film).size());
    const int feedbackBefore = int(service.feedback().size());
    // Emplaced only for the row sent without a token. It ends with the function, so the
    // announcement covers just that request.
    std::optional<SampleService::OffContract> announced;
    if (offContract)
        announced.emplace(service, service.serviceUrl("video.addComment").path());
    const Fetched reply =
        fetch(method, request, form, form.isEmpty() ? QByteArray() : QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(reply.status, 200);
    QVERIFY(!reply.msg().isEmpty());
    QVERIFY(reply.msg() != success);
    QVERIFY(!reply.object().contains("tolva"));
    QCOMPARE(service.addedComments(film).size(), commentsBefore);
    QCOMPARE(service.feedback().size(), feedbackBefore);
    QCOMPARE(service.user("demo@tolva.test")[QLatin1String("username")].toString(), QStringLiteral("演示用户"));
}

void SampleServiceTest::commentsRoundTrip()
{
    const QString token = signIn();
    const QString tv = service.sampleVideoId("tv");
    const QString list = "&commentType=tolva&columnType=tv&videoId=" + tv + "&pageNo=1&pageSize=10";
    const int before = get(api("video.comment", list)).tolva()[QLatin1String("totalrecords")].toInt();
    // The text holds '&' and '+' so that escaping is tested. It must come back exactly as written.
    const QString text = QStringLiteral("好看 & 值得+一看");
    QCOMPARE(get(api("video.addComment",
                     "&columnType=tv&videoId=" + tv + "&content=" + Text::escapeComponent(text) + "&token=" + token))
                 .msg(),
             success);
    const QJsonObject envelope = get(api("video.comment", list)).tolva();
    QCOMPARE(envelope[QLatin1String("totalrecords")].toInt(), before + 1);
    const QJsonObject newest = envelope[QLatin1String("list")].toArray().first().toObject();
    QCOMPARE(newest[QLatin1String("content")].toString(), text);
    QCOMPARE(newest[QLatin1String("user_nick")].toString(), QStringLiteral("演示用户"));
    // The time format ends in ".0": 10 date characters, a space, 8 time characters and ".0" make
    // the 21 checked below on an older comment.
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.0$")
                .match(newest[QLatin1String("time")].toString())
                .hasMatch());
    QCOMPARE(envelope[QLatin1String("list")].toArray().at(1)[QLatin1String("time")].toString().size(), 21);
}

void SampleServiceTest::signInCodeCarriesAReloginKey()
{
    service.addUser("relogin", "pw-1");
    const QJsonObject user = login("relogin", "pw-1").object()[QLatin1String("user")].toObject();
    const QString code = user[QLatin1String("code")].toString();
    // The code ends in '$' followed by a relogin key. Both must be present, so '$' may be neither
    // the first nor the last character.
    const qsizetype dollar = code.lastIndexOf(u'$');
    QVERIFY2(dollar > 0 && dollar < code.size() - 1, qPrintable(code));
    const QString key = code.mid(dollar + 1);
    // Registered now, in milliseconds since 1970.
    bool number = false;
    const qint64 registered = user[QLatin1String("registorTime")].toString().toLongLong(&number);
    QVERIFY(number);
    QVERIFY(qAbs(registered - QDateTime::currentMSecsSinceEpoch()) < 60'000);

    // The whole code buys one token.
    const QString token = post(api("oauth.accessToken", "&code=" + Text::escapeComponent(code)))
                              .object()[QLatin1String("VOauth")][QLatin1String("token")]
                              .toString();
    QVERIFY(!token.isEmpty());
    // The key signs in again in place of the password, and the new sign-in's key replaces it.
    const QString next = login("relogin", key).object()[QLatin1String("user")][QLatin1String("code")].toString();
    QVERIFY(!next.isEmpty());
    QVERIFY(!next.endsWith(u'$' + key));
    QCOMPARE(login("relogin", key).msg(), QStringLiteral("用户名或密码错误"));
    // It is no password: a change still asks for the real one.
    const QString nextKey = next.mid(next.lastIndexOf(u'$') + 1);
    // A key is not accepted as the old password when changing it. The real password still signs in
    // afterwards.
    QVERIFY(
        post(api(ServiceConstants::modifyPwdPath, "&token=" + token + "&old_userpwd=" + nextKey + "&new_userpwd=other"))
            .msg() != success);
    QVERIFY(!login("relogin", "pw-1").object()[QLatin1String("user")][QLatin1String("code")].toString().isEmpty());
}

void SampleServiceTest::registrationAndProfile()
{
    const QString path = service.serviceUrl("behavior.register").path();
    // The register form spells its first key AppKey, the spelling the contract expects in
    // everyRequestIsCheckedAgainstTheContract_data.
    const QList<QPair<QString, QString>> form{{"AppKey", ServiceConstants::appKey},
                                              {"appScrect", ServiceConstants::appScrect},
                                              {"userId", "xiaoming"},
                                              {"userpwd", "s3cret+1"},
                                              {"username", "小明"},
                                              {"email", "xm@tolva.test"},
                                              {"sex", "男"},
                                              {"birthday", "1995-05-05"}};
    const Fetched registered = postForm(path, form);
    QCOMPARE(registered.msg(), success);
    QCOMPARE(registered.object()[QLatin1String("user")][QLatin1String("userId")].toString(),
             QStringLiteral("xiaoming"));
    QVERIFY(postForm(path, form).msg() != success); // taken

    auto loginAs = [&](const QString &password) { return login("xiaoming", password); };
    const QString code = loginAs("s3cret+1").object()[QLatin1String("user")][QLatin1String("code")].toString();
    QVERIFY(!code.isEmpty());
    const QString token = post(api("oauth.accessToken", "&code=" + code))
                              .object()[QLatin1String("VOauth")][QLatin1String("token")]
                              .toString();

    QCOMPARE(
        post(api(ServiceConstants::modifyNickPath, "&token=" + token + "&username=" + Text::escapeComponent("阿明")))
            .msg(),
        success);
    QCOMPARE(service.user("xiaoming")[QLatin1String("username")].toString(), QStringLiteral("阿明"));
    QVERIFY(
        post(api(ServiceConstants::modifyPwdPath, "&token=" + token + "&old_userpwd=wrong&new_userpwd=next")).msg() !=
        success);
    // The old password contains '+', so it is escaped. Otherwise the service would read a space.
    QCOMPARE(post(api(ServiceConstants::modifyPwdPath,
                      "&token=" + token + "&old_userpwd=" + Text::escapeComponent("s3cret+1") + "&new_userpwd=next"))
                 .msg(),
             success);
    QVERIFY(loginAs("s3cret+1").object()[QLatin1String("user")][QLatin1String("code")].toString().isEmpty());
    QVERIFY(!loginAs("next").object()[QLatin1String("user")][QLatin1String("code")].toString().isEmpty());

    // Password reminder for a registered e-mail only; feedback is kept with its sender.
    QCOMPARE(post(api("behavior.pwdForget", "&email=xm@tolva.test")).msg(), success);
    QVERIFY(post(api("behavior.pwdForget", "&email=nobody@tolva.test")).msg() != success);
    const QString feedback = R"({"contact":"","content":"%E5%A5%BD","title":"其他","device":"1.0.0"})";
    QCOMPARE(postForm(service.serviceUrl("analyse.addFeedBack").path(), {{"appKey", ServiceConstants::appKey},
                                                                         {"appScrect", ServiceConstants::appScrect},
                                                                         {"feedbackJson", feedback},
                                                                         {"token", token}})
                 .msg(),
             success);
    // Feedback is stored with the sender found from the token. Its JSON content is kept as sent,
    // percent escapes included.
    QCOMPARE(service.feedback().last()[QLatin1String("userId")].toString(), QStringLiteral("xiaoming"));
    QCOMPARE(service.feedback().last()[QLatin1String("feedback")][QLatin1String("content")].toString(),
             QStringLiteral("%E5%A5%BD"));

    // The avatar upload is multipart with the token as a field; the new picture is served.
    QHttpMultiPart multipart(QHttpMultiPart::FormDataType);
    QHttpPart tokenPart;
    tokenPart.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"token\"");
    tokenPart.setBody(token.toUtf8());
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"myfile\"; filename=\"avatar.png\"");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    filePart.setBody(png);
    multipart.append(tokenPart);
    multipart.append(filePart);
    std::unique_ptr<QNetworkReply> upload(network.post(
        QNetworkRequest(QUrl(service.baseUrl().toString() + ServiceConstants::modifyAvatarPath)), &multipart));
    QCOMPARE(wait(upload.get(), 10000).msg(), success);
    const QUrl avatar(service.user("xiaoming")[QLatin1String("avatarImgLink")].toString());
    // The stored avatar address is fetched by path and query. It must serve the uploaded bytes
    // unchanged.
    QCOMPARE(get(avatar.path() + '?' + avatar.query()).body, png);
}

void SampleServiceTest::socialLogin()
{
    // The user as the client describes it.
    const QString info = R"({"avatar":"http://127.0.0.1/q.png","email":"","nickname":"青蛙王子",)"
                         R"("openid":"9F1C","password":"","sex":"1"})";
    // The user id is openName, an underscore and the openid: "_qq" and "9F1C" give "_qq_9F1C".
    const Fetched first = postForm(ServiceConstants::openLoginPath, {{"appKey", ServiceConstants::appKey},
                                                                     {"appScrect", ServiceConstants::appScrect},
                                                                     {"openName", "_qq"},
                                                                     {"userJson", info}});
    const QJsonObject user = first.object()[QLatin1String("user")].toObject();
    QVERIFY(!user[QLatin1String("code")].toString().isEmpty());
    QCOMPARE(user[QLatin1String("userId")].toString(), QStringLiteral("_qq_9F1C"));
    QCOMPARE(user[QLatin1String("username")].toString(), QStringLiteral("青蛙王子"));
    QCOMPARE(user[QLatin1String("sex")].toString(), QStringLiteral("1"));
    QCOMPARE(user[QLatin1String("avatarImgLink")].toString(), QStringLiteral("http://127.0.0.1/q.png"));
    // Without the platform's user id there is nobody to sign in.
    const Fetched anonymous = postForm(ServiceConstants::openLoginPath, {{"appKey", ServiceConstants::appKey},
                                                                         {"appScrect", ServiceConstants::appScrect},
                                                                         {"openName", "_qq"},
                                                                         {"userJson", R"({"nickname":"青蛙王子"})"}});
    QVERIFY(anonymous.object().value("user").isUndefined());
    QCOMPARE(anonymous.msg(), QStringLiteral("第三方账号信息不完整"));
    // The same social account again is the same user, and the automatic sign-in at start works
    // with the social password setting.
    const QString userId = user[QLatin1String("userId")].toString();
    // The same openid again signs in the same user, compared by id.
    QCOMPARE(postForm(ServiceConstants::openLoginPath, {{"appKey", ServiceConstants::appKey},
                                                        {"appScrect", ServiceConstants::appScrect},
                                                        {"openName", "_qq"},
                                                        {"userJson", info}})
                 .object()[QLatin1String("user")][QLatin1String("id")],
             user[QLatin1String("id")]);
    // Automatic sign-in of a social user accepts the fixed password sent here. The demo account,
    // which is not a social one, is refused with it.
    const Fetched automatic =
        post(api("behavior.login", "&userId=" + Text::escapeComponent(userId) + "&userpwd=580917&isAuto=1"));
    QVERIFY(!automatic.object()[QLatin1String("user")][QLatin1String("code")].toString().isEmpty());
    // Own accounts do not open with it.
    QVERIFY(post(api("behavior.login", "&userId=demo@tolva.test&userpwd=580917&isAuto=1"))
                .object()
                .value("user")
                .isUndefined());
}

// Users and behaviours are written to the data folder and read back by a second service. Both
// services use the folder that holds the shared service's media root as their media cache.
void SampleServiceTest::stateSurvivesRestartWithDataFolder()
{
    QTemporaryDir data;
    {
        SampleService first;
        first.setDataDir(data.path());
        first.setMediaCacheDir(QFileInfo(service.mediaRoot()).path());
        QVERIFY(first.start());
        first.addUser("keeper", "pw-1", "保管员");
        first.setBehaviors("keeper", "collect", {first.sampleVideoId("anime")});
    }
    // Read only after first is destroyed at the end of the block above.
    const QByteArray stored = *FileUtil::read(data.filePath("state.json"));
    QVERIFY(!stored.contains("pw-1")); // hashes only
    SampleService second;
    second.setDataDir(data.path());
    second.setMediaCacheDir(QFileInfo(service.mediaRoot()).path());
    QVERIFY(second.start());
    QCOMPARE(second.user("keeper")[QLatin1String("username")].toString(), QStringLiteral("保管员"));
    QCOMPARE(second.behaviors("keeper", "collect"), QStringList{second.sampleVideoId("anime")});
}

// st is the time as sent, with the space as %20. Row "signed" must be accepted. A wrong key, the
// key in upper case, a space sent as '+' or no signature must be refused, so the key comparison is
// case-sensitive.
void SampleServiceTest::playSignature_data()
{
    QTest::addColumn<QString>("st");    // as sent
    QTest::addColumn<QString>("stKey"); // as sent
    QTest::addColumn<bool>("accepted");
    const QString time = QStringLiteral("2015-03-01 12:30:45");
    const QString key = SampleService::playSignatureKey(time);
    QTest::newRow("signed") << "2015-03-01%2012:30:45" << key << true;
    QTest::newRow("wrong key") << "2015-03-01%2012:30:45" << Text::md5(time + "xyz") << false;
    QTest::newRow("upper-case key") << "2015-03-01%2012:30:45" << key.toUpper() << false;
    QTest::newRow("space sent as plus") << "2015-03-01+12:30:45" << key << false;
    QTest::newRow("no signature") << QString() << QString() << false;
}

void SampleServiceTest::playSignature()
{
    QFETCH(QString, st);
    QFETCH(QString, stKey);
    QFETCH(bool, accepted);
    const QString tv = service.sampleVideoId("tv");
    const QString signature = "&st=" + st + "&stKey=" + stKey;
    // The detail answer holds a video only when the signature is accepted. Otherwise it holds a
    // responseStatus message.
    const QJsonObject detail = get(api("video.detail", "&columnType=tv&id=" + tv + signature)).object();
    QCOMPARE(detail.contains("video"), accepted);
    const QString link = service.baseUrl().toString() + "/site/qingcheng/vd" + tv + "/3.html";
    const Fetched play = get(QString(ServiceConstants::playApiPath) + '?' + pair + "&videoType=tv&linkUrl=" + link +
                             "&playId=" + tv + "&source=qingcheng" + signature);
    QCOMPARE(play.status, 200);
    if (accepted) {
        const QJsonArray entries = play.array();
        // An accepted play answer is an array of three entries. The first item of each names a
        // definition.
        QCOMPARE(entries.size(), 3);
        QStringList definitions;
        for (const QJsonValue &inner : entries)
            definitions << inner.toArray().first()[QLatin1String("high")].toString();
        QCOMPARE(definitions, (QStringList{"超清", "高清", "标清"}));
    } else {
        QVERIFY(!play.msg().isEmpty());
        QVERIFY(!detail.value("responseStatus").toObject().value("msg").toString().isEmpty());
    }
}

void SampleServiceTest::playEntriesArePlayable()
{
    // Without media there are no files to play, so the test is skipped.
    if (!service.mediaReady())
        QSKIP("ffmpeg is not installed");
    const QString tv = service.sampleVideoId("tv");
    const QString time = QStringLiteral("2015-03-01 12:30:45");
    const QString link = service.baseUrl().toString() + "/site/lanjing/vd" + tv + "/1.html";
    QJsonArray entries =
        get(QString(ServiceConstants::playApiPath) + '?' + pair + "&videoType=tv&linkUrl=" + link + "&playId=" + tv +
            "&source=lanjing&st=2015-03-01%2012:30:45&stKey=" + SampleService::playSignatureKey(time))
            .array();
    // The video has no source by that name, so the answer is empty. The real source is taken from
    // the detail's first entry.
    QVERIFY(entries.isEmpty()); // the video has no such source
    const QString source = get(api("video.detail", "&columnType=tv&id=" + tv))
                               .object()[QLatin1String("video")][QLatin1String("details")][0][QLatin1String("key_en")]
                               .toString();
    entries = get(QString(ServiceConstants::playApiPath) + '?' + pair + "&videoType=tv&linkUrl=" +
                  service.baseUrl().toString() + "/site/" + source + "/vd" + tv + "/1.html&playId=" + tv +
                  "&source=" + source + "&st=2015-03-01%2012:30:45&stKey=" + SampleService::playSignatureKey(time))
                  .array();
    QCOMPARE(entries.size(), 3);
    // Each episode has addresses of its own: the stored position is kept per address.
    const QJsonArray second = get(QString(ServiceConstants::playApiPath) + '?' + pair +
                                  "&videoType=tv&linkUrl=" + service.baseUrl().toString() + "/site/" + source + "/vd" +
                                  tv + "/2.html&playId=" + tv + "&source=" + source +
                                  "&st=2015-03-01%2012:30:45&stKey=" + SampleService::playSignatureKey(time))
                                  .array();
    QCOMPARE(second.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(second.at(i).toArray().first()[QLatin1String("iphone")] !=
                entries.at(i).toArray().first()[QLatin1String("iphone")]);
    // Entry 0 is an MP4 file and entry 2 an HLS playlist. The segment address is resolved against
    // the playlist's own URL.
    const QUrl mp4(entries.at(0).toArray().first()[QLatin1String("iphone")].toString());
    const QUrl hls(entries.at(2).toArray().first()[QLatin1String("iphone")].toString());

    const Fetched playlist = get(hls.path());
    QVERIFY(playlist.body.startsWith("#EXTM3U"));
    QVERIFY(get(QUrl(hls.resolved(QUrl("seg0.ts"))).path()).body.size() > 1000);

    QNetworkRequest ranged(mp4);
    // A range of the first 100 bytes must come back as 206 with exactly 100 bytes. Bytes 4 to 7
    // hold the MP4 "ftyp" box type.
    ranged.setRawHeader("Range", "bytes=0-99");
    std::unique_ptr<QNetworkReply> part(network.get(ranged));
    const Fetched head = wait(part.get(), 10000);
    QCOMPARE(head.status, 206);
    QCOMPARE(head.body.size(), 100);
    QCOMPARE(head.body.mid(4, 4), QByteArray("ftyp"));

    // Probing is optional: without ffprobe the test ends after the checks above.
    if (QStandardPaths::findExecutable("ffprobe").isEmpty())
        return;
    for (const QUrl &address : {mp4, hls}) {
        QProcess probe;
        probe.start("ffprobe",
                    {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", address.toString()});
        // ffprobe blocks on its own process while the service answers from its thread.
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(probe.readAllStandardOutput().trimmed().toDouble() > 5.0, qPrintable(address.toString()));
    }
}

void SampleServiceTest::liveWindowMovesWithTheClock()
{
    if (!service.mediaReady())
        QSKIP("ffmpeg is not installed");
    const Fetched live = get("/media/live/301.m3u8");
    QCOMPARE(live.status, 200);
    QVERIFY(live.body.startsWith("#EXTM3U"));
    QVERIFY(!live.body.contains("#EXT-X-ENDLIST"));
    // A live playlist has no end tag, and a channel the service does not know gets 404.
    QCOMPARE(get("/media/live/999.m3u8").status, 404);

    // The window is a pure function of the time: two seconds later it has moved by one segment.
    auto sequence = [](const QByteArray &text) {
        return QRegularExpression("#EXT-X-MEDIA-SEQUENCE:(\\d+)")
            .match(QString::fromUtf8(text))
            .captured(1)
            .toLongLong();
    };
    auto uris = [](const QByteArray &text) {
        QStringList found;
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                found << QString::fromUtf8(line);
        return found;
    };
    // The second argument is the time the window is computed for. 1000 and 1002 are one segment
    // apart: the sequence number rises by 1 and the first URI of the later window is the second of
    // the earlier one.
    const QByteArray at = service.livePlaylist("301", 1000);
    const QByteArray later = service.livePlaylist("301", 1002);
    QCOMPARE(sequence(later), sequence(at) + 1);
    QCOMPARE(uris(later).first(), uris(at).at(1));
    // The window holds three segments.
    QCOMPARE(uris(at).size(), 3);
}

void SampleServiceTest::channelGroups()
{
    // One kind asked: its group is the first of the list.
    for (const QString &kind : {QStringLiteral("SATELLITE"), QStringLiteral("CCTV"), QStringLiteral("PLACE")}) {
        // Asking for one kind returns only that group.
        const QJsonArray groups = post(api("epg.liveCate", "&typeIds=" + kind)).list();
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0)[QLatin1String("type")].toString(), kind);
        QVERIFY(!groups.at(0)[QLatin1String("channels")].toArray().isEmpty());
    }
    // Local stations carry a province the channel list knows.
    const QStringList provinces{"北京",   "上海", "天津重庆", "安徽", "福建", "甘肃", "贵州", "广东",
                                "黑龙江", "河北", "河南",     "湖北", "湖南", "海南", "江苏", "江西",
                                "吉林",   "辽宁", "青海",     "山东", "山西", "陕西", "四川", "台湾",
                                "云南",   "浙江", "内蒙",     "宁夏", "新疆", "西藏", "广西", "其他"};
    for (const QJsonValue &channel :
         post(api("epg.liveCate", "&typeIds=PLACE")).list().at(0)[QLatin1String("channels")].toArray())
        QVERIFY(provinces.contains(channel[QLatin1String("city")].toString()));
    // All kinds: national, satellite and local stand at positions 1, 2 and 4.
    const QJsonArray all = post(api("epg.liveCate")).list();
    QCOMPARE(all.size(), 5);
    QCOMPARE(all.at(1)[QLatin1String("type")].toString(), QStringLiteral("CCTV"));
    QCOMPARE(all.at(2)[QLatin1String("type")].toString(), QStringLiteral("SATELLITE"));
    QCOMPARE(all.at(4)[QLatin1String("type")].toString(), QStringLiteral("PLACE"));

    // The guide covers the days of the guide's tabs, yesterday to today + 5, with recordings
    // for what has been shown.
    const QDate today = QDate::currentDate();
    auto guide = [&](const QDate &day) {
        return post(api("epg.channelEpg", "&channelId=301&dates=" + day.toString("yyyy-MM-dd") + "&type=iPhone"))
            .list();
    };
    // The guide gives 12 programmes a day from yesterday to five days ahead, and nothing outside
    // that range.
    QCOMPARE(guide(today.addDays(-1)).size(), 12);
    QCOMPARE(guide(today.addDays(5)).size(), 12);
    QVERIFY(guide(today.addDays(-2)).isEmpty());
    QVERIFY(guide(today.addDays(6)).isEmpty());
    int recordings = 0;
    // Programmes that have aired may carry a recording. A class id then always comes with a video
    // id, and at least one exists yesterday.
    for (const QJsonValue &programme : guide(today.addDays(-1)))
        if (!programme[QLatin1String("classId")].toString().isEmpty()) {
            QVERIFY(!programme[QLatin1String("videoId")].toString().isEmpty());
            ++recordings;
        }
    QVERIFY(recordings > 0);
    // Programmes in the future carry no video id.
    for (const QJsonValue &programme : guide(today.addDays(1)))
        QCOMPARE(programme[QLatin1String("videoId")].toString(), QString());
}

// The log keeps the query bytes exactly as sent. queryPairs keep the escapes and skip the empty
// item between "&&". param() decodes escapes but keeps '+', while a form body's '+' becomes a
// space and a JSON body's number reads as text.
void SampleServiceTest::requestLogKeepsRawQuery()
{
    // The odd keys here are off the contract on purpose, so the path is announced.
    SampleService::OffContract odd(service, "/api/v1/video/q.json");
    const QString query = "?b=2&a=%E4%B8%AD&token=ab%2Bc/d=&&c=x+y";
    post("/api/v1/video/q.json" + query);
    const QList<ServerRequest> log = service.requestsTo("/api/v1/video/q.json");
    QCOMPARE(log.size(), 1);
    const ServerRequest &request = log.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.rawQuery, query.mid(1).toUtf8());
    const QList<QPair<QString, QString>> pairs{{"b", "2"}, {"a", "%E4%B8%AD"}, {"token", "ab%2Bc/d="}, {"c", "x+y"}};
    QCOMPARE(request.queryPairs, pairs);
    QCOMPARE(request.param("a"), QStringLiteral("中"));
    QCOMPARE(request.param("token"), QStringLiteral("ab+c/d="));
    QCOMPARE(request.param("c"), QStringLiteral("x+y")); // a query "+" is not a space

    // Form and JSON bodies are read too.
    fetch("POST", "/api/v1/video/q.json", "key=x+y&n=%E4%B8%AD", "application/x-www-form-urlencoded");
    QCOMPARE(service.requestsTo("/api/v1/video/q.json").last().param("key"), QStringLiteral("x y"));
    fetch("POST", "/api/v1/video/q.json", R"({"key":"中","n":3})", "application/json");
    QCOMPARE(service.requestsTo("/api/v1/video/q.json").last().param("key"), QStringLiteral("中"));
    QCOMPARE(service.requestsTo("/api/v1/video/q.json").last().param("n"), QStringLiteral("3"));
}

// A dribbled reply comes 64 bytes every 5 ms. A dropped one has no status, no content type and
// RemoteHostClosedError. 201 and 500 keep a JSON body, and malformed keeps a 200 whose body does
// not parse.
void SampleServiceTest::faults_data()
{
    QTest::addColumn<HttpFault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("error");
    HttpFault created;
    created.status = 201;
    HttpFault failed;
    failed.status = 500;
    HttpFault html;
    html.contentType = "text/html";
    HttpFault malformed;
    malformed.malformedBody = true;
    HttpFault dropped;
    dropped.dropConnection = true;
    HttpFault dribbled;
    dribbled.dribbleBytes = 64;
    dribbled.dribbleIntervalMs = 5;
    HttpFault delayed;
    delayed.delayMs = 150;
    QTest::newRow("201") << created << 201 << QByteArray("application/json") << true << int(QNetworkReply::NoError);
    QTest::newRow("500") << failed << 500 << QByteArray("application/json") << true
                         << int(QNetworkReply::InternalServerError);
    QTest::newRow("text/html") << html << 200 << QByteArray("text/html") << true << int(QNetworkReply::NoError);
    QTest::newRow("malformed") << malformed << 200 << QByteArray("application/json") << false
                               << int(QNetworkReply::NoError);
    QTest::newRow("dropped") << dropped << 0 << QByteArray() << false << int(QNetworkReply::RemoteHostClosedError);
    QTest::newRow("dribbled") << dribbled << 200 << QByteArray("application/json") << true
                              << int(QNetworkReply::NoError);
    QTest::newRow("delayed") << delayed << 200 << QByteArray("application/json") << true << int(QNetworkReply::NoError);
}

void SampleServiceTest::faults()
{
    QFETCH(HttpFault, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, parses);
    QFETCH(int, error);
    const QString path = service.serviceUrl("video.q").path();
    // The fault applies to this path only, and stays until clearFault.
    service.setFault(path, fault);
    QElapsedTimer timer;
    timer.start();
    const Fetched reply = post(api("video.q", "&pageNo=1&pageSize=30&columnType=all&key="));
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, contentType);
    QCOMPARE(int(reply.error), error);
    QCOMPARE(!QJsonDocument::fromJson(reply.body).isNull(), parses);
    // Many small writes arrive as several deliveries, checked as more than 3 pieces. A delay of
    // 150 ms means at least 150 ms pass before the answer.
    if (fault.dribbleBytes)
        QVERIFY2(reply.pieces > 3, qPrintable(QString::number(reply.pieces)));
    if (fault.delayMs)
        QVERIFY(timer.elapsed() >= fault.delayMs);
    // Other paths are untouched.
    QCOMPARE(post(api(ServiceConstants::allTagPath)).status, 200);
    service.clearFault(path);
    // With the fault cleared the same request is answered normally, with a full page of 30.
    QCOMPARE(post(api("video.q", "&pageNo=1&pageSize=30&columnType=all&key=")).list().size(), 30);
}

void SampleServiceTest::heldReplyDoesNotBlockOthers()
{
    HttpFault hold;
    hold.noAnswer = true;
    const QString path = service.serviceUrl("video.q").path();
    service.setFault(path, hold);
    std::unique_ptr<QNetworkReply> held(
        network.sendCustomRequest(QNetworkRequest(QUrl(service.baseUrl().toString() +
                                                       api("video.q", "&pageNo=1&pageSize=30&columnType=all&key="))),
                                  "POST", QByteArray()));
    // Waits until the service has logged the request, so it is being held rather than still on its
    // way.
    QTRY_COMPARE(service.requestsTo(path).size(), 1);
    // Other requests, to the same path or not, are answered meanwhile.
    QCOMPARE(post(api(ServiceConstants::allTagPath)).status, 200);
    QVERIFY(!held->isFinished());
    // The fault is cleared before the release, so the held request is answered normally with a
    // full page.
    service.clearFault(path);
    service.releaseHeld(path);
    const Fetched released = wait(held.get(), 10000);
    QCOMPARE(released.status, 200);
    QCOMPARE(released.list().size(), 30);
}

// A fresh empty cache forces the media to be made at start. Start-up must still stay under 10 s.
void SampleServiceTest::mediaGenerationTime()
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        QSKIP("ffmpeg is not installed");
    QTemporaryDir cache;
    SampleService fresh;
    fresh.setMediaCacheDir(cache.path());
    QVERIFY(fresh.start());
    QVERIFY(fresh.mediaGeneratedOnStart());
    QVERIFY(fresh.mediaReady());
    qInfo("start-up with media generation: %.3f s", fresh.startupSeconds());
    QVERIFY(fresh.startupSeconds() < 10);
}

void SampleServiceTest::everyRequestIsCheckedAgainstTheContract_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("recorded"); // what the violation says; empty: none
    const QString menu = QStringLiteral("/api/v1/edit/menu/config.json");
    const QString tv = service.sampleVideoId("tv");
    // recorded is a piece of the violation text, and empty means no violation. Rows default to
    // status 200: off-contract requests are still answered, except an unknown path, which gets
    // 404.
    auto row = [](const char *name, const QByteArray &method, const QString &request, const QString &recorded,
                  int status = 200, const QByteArray &form = {}) {
        QTest::newRow(name) << method << request << form << status << recorded;
    };
    row("kept", "POST", api(menu, "&columnType=ios"), {});
    row("empty item between keys", "GET",
        "/api/v1/recmd/iti.json?videoId=" + tv + "&columnType=tv&" + pair + "&&pageNo=1&pageSize=10", {});
    row("unknown path", "GET", "/api/v1/edit/menu/konfig.json?" + pair,
        "GET /api/v1/edit/menu/konfig.json: unknown path", 404);
    row("wrong method", "GET", api(menu, "&columnType=ios"), "method GET, expected POST");
    row("missing key", "POST", api(menu),
        "missing query key columnType (expected AppDelegate INIT_MODULE_KEY POST, query: appKey, appScrect, "
        "columnType)");
    // The pair comes after columnType, so appKey is reported out of order.
    row("key out of order", "POST", menu + "?columnType=ios&" + pair,
        "query key appKey out of order (sent after columnType)");
    row("unexpected key", "POST", api(menu, "&columnType=ios&platform=x"), "unexpected query key platform");
    row("repeated key", "POST", api(menu, "&columnType=ios&columnType=ios"), "repeated query key columnType");
    row("fixed value differs", "POST", api(menu, "&columnType=android"), "columnType is not the fixed \"ios\"");
    // The register endpoint takes a form, so query keys are all unexpected and every form key is
    // missing.
    row("query for a form", "POST", api("behavior.register", "&userId=a&userpwd=b"),
        "unexpected query keys appKey, appScrect, userId, userpwd; missing form keys AppKey, appScrect, userId, "
        "userpwd, "
        "username, email, sex, birthday");
    row("body where none goes", "POST", api(menu, "&columnType=ios"), "unexpected body", 200, "columnType=ios");
    row("picture by POST", "POST", "/img/video/" + tv + "/194x260.jpg", "method POST on a resource");
}

void SampleServiceTest::everyRequestIsCheckedAgainstTheContract()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, request);
    QFETCH(QByteArray, form);
    QFETCH(int, status);
    QFETCH(QString, recorded);
    // "*" announces every path, so these violations are recorded without counting as unexpected.
    SampleService::OffContract announced(service, "*");
    const qsizetype before = service.contractViolations().size();
    const Fetched reply =
        fetch(method, request, form, form.isEmpty() ? QByteArray() : QByteArray("application/x-www-form-urlencoded"));
    // Answered as well as the request allows, and recorded when off the contract.
    QCOMPARE(reply.status, status);
    const QStringList added = service.contractViolations().mid(before);
    if (recorded.isEmpty()) {
        QVERIFY2(added.isEmpty(), qPrintable(added.join(u'\n')));
        return;
    }
    QCOMPARE(added.size(), 1);
    // Each violation line begins with the method and path and a colon, then gives the reason.
    QVERIFY2(added.first().startsWith(QString::fromLatin1(method) + u' ' + QUrl(request).path() + u':'),
             qPrintable(added.first()));
    QVERIFY2(added.first().contains(recorded), qPrintable(added.first()));
}

// The harness every test executable links: this executable run again as a child, with one
// off-contract request in offContractChild(), must fail and say why.
void SampleServiceTest::harnessReportsOffContractRequests_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("reported");
    QTest::newRow("service ends with the test object")
        << "member" << true << "GET /api/v1/launcher/init/idx.json: unknown path";
    QTest::newRow("service ends inside the test function")
        << "local" << true
        << "POST /api/v1/edit/menu/config.json: query key appKey out of order (sent after columnType)";
    QTest::newRow("announced request") << "announced" << false << QString();
}

// Runs this same executable again with only offContractChild, its mode passed in an environment
// variable. Channels are merged so the report can be found in one output. A nonzero exit code is
// the child's failure.
void SampleServiceTest::harnessReportsOffContractRequests()
{
    QFETCH(QString, mode);
    QFETCH(bool, fails);
    QFETCH(QString, reported);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TOLVA_CONTRACT_CHILD", mode);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With "member" the off-contract request goes to the test object's service and is reported
    // when that object ends. With "local" the service lives and ends inside the test function.
    child.start(QCoreApplication::applicationFilePath(), {"offContractChild"});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2((child.exitCode() != 0) == fails, qPrintable(output));
    if (fails) {
        QVERIFY2(output.contains("off the interface contract"), qPrintable(output));
        QVERIFY2(output.contains(reported), qPrintable(output));
    }
}

// Does nothing in a normal run. As a child it makes one off-contract request. In "local" mode that
// request puts columnType before the pair and is still answered 200. Otherwise it is a GET to an
// unknown path, answered 404, and is announced only in "announced" mode.
void SampleServiceTest::offContractChild()
{
    const QByteArray mode = qgetenv("TOLVA_CONTRACT_CHILD");
    if (mode.isEmpty())
        QSKIP("runs only as the child of harnessReportsOffContractRequests");
    if (mode == "local") {
        SampleService local;
        QVERIFY(local.start());
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
            QNetworkRequest(QUrl(local.baseUrl().toString() + "/api/v1/edit/menu/config.json?columnType=ios&" + pair)),
            "POST"));
        QCOMPARE(wait(reply.get(), 10000).status, 200);
        return;
    }
    std::optional<SampleService::OffContract> announced;
    if (mode == "announced")
        announced.emplace(service, "/api/v1/launcher/init/idx.json");
    QCOMPARE(get("/api/v1/launcher/init/idx.json?" + pair).status, 404);
}

QTEST_MAIN(SampleServiceTest)
#include "tst_service.moc"
