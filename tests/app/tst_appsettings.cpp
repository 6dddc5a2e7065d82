/*
 * Tests how AppSettings reads server addresses from UserDefaults and fills the gaps from a
 * fallback base. storedServers keeps only usable web addresses, and completedWith fills every
 * missing one from the base. storePage prefers a stored page, then a stored id, then a built-in
 * id, and is built on the lookup server.
 */
#include "AppSettings.h"
#include "UserDefaults.h"

#include <QTest>

using namespace Qt::StringLiterals;

class AppSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void storedAddressesWinAndTheRestFallBack();
    void storePageFollowsTheLookupServer();
};

void AppSettingsTest::storedAddressesWinAndTheRestFallBack()
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(u"apiServer"_s, u"https://api.example:8443"_s);
    defaults.setObject(u"adServer"_s, u"ftp://ads.example"_s); // not a web address: unusable
    defaults.setObject(u"playServer"_s, u"play.example"_s);    // no scheme, no host: unusable
    defaults.setObject(u"storeLookup"_s, u"http://store.example/lookup"_s);

    // The api address is kept, while ad and play are dropped, so the set is not complete.
    const AppSettings::Servers stored = AppSettings::storedServers();
    QCOMPARE(stored.api, QUrl(u"https://api.example:8443"_s));
    QVERIFY(stored.ad.isEmpty());
    QVERIFY(stored.play.isEmpty());
    QVERIFY(!stored.complete());

    // The base is used unchanged for ad, play and staticConfig, while the stored storeLookup is
    // kept.
    const AppSettings::Servers servers = AppSettings::completedWith(stored, QUrl(u"http://127.0.0.1:4321"_s));
    QVERIFY(servers.complete());
    QCOMPARE(servers.api, QUrl(u"https://api.example:8443"_s));
    QCOMPARE(servers.ad, QUrl(u"http://127.0.0.1:4321"_s));
    QCOMPARE(servers.play, QUrl(u"http://127.0.0.1:4321"_s));
    QCOMPARE(servers.staticConfig, QUrl(u"http://127.0.0.1:4321"_s));
    QCOMPARE(servers.storeLookup, QUrl(u"http://store.example/lookup"_s));
    // With nothing stored, storeLookup is the base with a /lookup path.
    QCOMPARE(AppSettings::completedWith({}, QUrl(u"http://127.0.0.1:4321"_s)).storeLookup,
             QUrl(u"http://127.0.0.1:4321/lookup"_s));
}

void AppSettingsTest::storePageFollowsTheLookupServer()
{
    AppSettings::setServers(AppSettings::completedWith({}, QUrl(u"http://127.0.0.1:4321"_s)));
    QCOMPARE(AppSettings::storePage(), QUrl(u"http://127.0.0.1:4321/app/id880012345"_s));
    // A stored storeId replaces the built-in id.
    UserDefaults::standard().setObject(u"storeId"_s, u"42"_s);
    QCOMPARE(AppSettings::storePage(), QUrl(u"http://127.0.0.1:4321/app/id42"_s));
    // A stored storePage wins over both ids.
    UserDefaults::standard().setObject(u"storePage"_s, u"https://store.example/tolva"_s);
    QCOMPARE(AppSettings::storePage(), QUrl(u"https://store.example/tolva"_s));
}

QTEST_GUILESS_MAIN(AppSettingsTest)
#include "tst_appsettings.moc"
