#pragma once

#include <QString>
#include <QUrl>

// The servers the app talks to and the keys of its outside components. Each is a setting in
// the user defaults whose default is the value the app ships with; nothing here is a constant
// of the code that a deployment could not change.
namespace AppSettings {

struct Servers
{
    QUrl api;          // the API server (http://host:port)
    QUrl play;         // the play-URL server
    QUrl staticConfig; // the static configuration server
    QUrl ad;           // the ad server
    QUrl storeLookup;  // the whole lookup address, path included; the store id goes in its query
    QUrl sample;       // the bundled sample service, when this run serves from it (not needed)

    bool complete() const;
};

// The stored settings ("apiServer", "playServer", "staticServer", "adServer", "storeLookup");
// an empty URL where nothing usable is stored.
Servers storedServers();
// Every missing address filled from one server that speaks all interfaces (the bundled sample
// service): its base, and its lookup path for the store. It is also the run's sample service.
Servers completedWith(Servers servers, const QUrl &fallbackBase);

// The addresses of this run, chosen once at start.
const Servers &servers();
void setServers(const Servers &servers);

// A text setting, or the default when it is absent or empty.
QString text(const QString &key, const QString &defaultValue);

// A server's base followed by a fixed path ("http://host:port" + "/api/..."); a base with a
// path of its own keeps it. A server without an address gives the path alone, which no
// request can be sent to.
QString address(const QUrl &server, QLatin1StringView path);

// The shop page that "AD" banner posters open ("shopPage"; by default /site/shop.html on the
// API server, which the bundled sample service serves).
QUrl shopPage();

// The port the embedded sample service listened on last time ("samplePort"), 0 for none. The
// app asks for it again, because stored replies (the tag files) hold whole addresses.
quint16 embeddedServicePort();
void setEmbeddedServicePort(quint16 port);

// The dongle's control page ("donglePage"; by default the dongle's own address on its hotspot,
// http://10.1.1.1:8890). A run on the embedded sample service points it at the simulated
// dongle's page unless a page is stored.
QUrl donglePage();
void setEmbeddedDonglePage(const QUrl &page);
inline constexpr QLatin1StringView kDefaultDonglePage("http://10.1.1.1:8890");

// The product in the store ("storeId") and its page ("storePage"; by default on the lookup
// server's host).
QString storeId();
QUrl storePage();

// The outside components' keys and ids.
QString speechAppId();
// The language of speech input ("speechLanguage", BCP 47; by default the system locale's) and
// the folder of its model ("speechModelDir"; by default the one installed for the language).
QString speechLanguage();
QString speechModelDir();
QString analyticsAppKey();
QString shareAppKey();
QString sinaWeiboAppKey();
QString sinaWeiboAppSecret();
QString sinaWeiboRedirectUri();
QString qqAppId();
QString qzoneAppKey();
QString wechatAppId();

// Where a social service signs users in: settings ("qqAuthorizeUrl", "qqTokenUrl",
// "qqUserInfoUrl", and the same with "sinaWeibo"), by default the sample service's stand-ins;
// all empty when neither is there, and the platform then cannot sign in.
struct SignInAddresses
{
    QUrl authorize, token, userInfo;
};
SignInAddresses qqSignIn();
SignInAddresses sinaWeiboSignIn();

// The web pages that take a share ("sinaWeiboSharePage", "qzoneSharePage"), by default the
// sample service's stand-ins under /share/; empty when neither is there.
QUrl sinaWeiboSharePage();
QUrl qzoneSharePage();

// The prize-activity page: the promotion site that serves it ("promotionSite"), the mobile
// promotion site whose page the shares link to ("mobilePromotionSite"), both by default the
// sample service, the activity's token ("activityToken") and how long the page may take to
// load ("activityPageTimeout", seconds).
QUrl promotionSite();
QUrl mobilePromotionSite();
QString activityToken();

// The short link every video share carries ("videoShareLink"), by default an address of ours.
QString videoShareLink();
double activityPageTimeout();

// The service's QQ user group, shown on the about page ("qqGroupNumber").
QString qqGroupNumber();

// This install's vendor identifier: an upper-case UUID made on first use and kept in the
// settings ("vendorIdentifier").
QString vendorIdentifier();

// The dongle's remote control: the address it is reached at while no AirPlay connection has
// given one ("dongleAddress", by default the dongle's own hotspot, "10.1.1.1"), the port its
// commands go to ("dongleCommandPort", 65121) and the port the remote control hears its reports
// on ("dongleReportPort", 65121). A port setting outside 1..65535 reads as the default.
QString dongleAddress();
quint16 dongleCommandPort();
quint16 dongleReportPort();
// The three for this run only, ahead of the stored ones (the embedded sample service's
// simulated dongle; tests). Empty address and 0 ports: the stored settings again.
void setRunDongle(const QString &address, quint16 commandPort, quint16 reportPort);

// The password the automatic sign-in sends for an account made by a social sign-in.
QString socialLoginPassword();

} // namespace AppSettings
