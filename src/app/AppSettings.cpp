/*
 * Resolves the app's server addresses and outside-component settings from the user defaults,
 * falling back to shipped defaults or to the run's sample service. The run's server table lives in
 * one function-local object: setServers replaces it, and servers(), the sign-in and share helpers,
 * shopPage and storePage read it. setServers must therefore run before anything derives an address
 * from the table. Stored URLs pass through storedUrl, which drops anything that is not an absolute
 * http or https address with a host. The dongle's address and ports can be overridden for one run,
 * ahead of the stored settings.
 */
#include "AppSettings.h"

#include "LocalSpeechRecognizer.h"
#include "ProcessEnd.h"
#include "ServiceConstants.h"
#include "Text.h"
#include "UserDefaults.h"

namespace AppSettings {

namespace {

// One function-local object, so every caller reads and writes the same table.
Servers &current()
{
    static Immortal<Servers> servers;
    return *servers;
}

// Only absolute http(s) addresses with a host count; anything else is as good as unset.
QUrl storedUrl(const QString &key)
{
    const QUrl url(UserDefaults::standard().stringForKey(key).trimmed());
    const bool usable = url.isValid() && !url.host().isEmpty() &&
                        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    return usable ? url : QUrl();
}

QUrl withPath(QUrl base, const QString &path)
{
    // Only the path is replaced; scheme, host, port and query of the base stay.
    base.setPath(path);
    return base;
}

// A stored address, else the sample service's stand-in under /oauth/<service>/ (none without it).
SignInAddresses signInAddresses(const QString &settingPrefix, const QString &samplePath)
{
    // For example, prefix "qq" with setting "AuthorizeUrl" reads the key "qqAuthorizeUrl". If
    // nothing usable is stored, it falls back to <sample>/oauth/qq/authorize.
    auto address = [&](const QString &setting, const QString &endpoint) {
        const QUrl stored = storedUrl(settingPrefix + setting);
        // A stored address always wins, and with no sample service the empty result stands, so the
        // caller sees all three addresses empty.
        if (!stored.isEmpty() || current().sample.isEmpty())
            return stored;
        return withPath(current().sample, QStringLiteral("/oauth/%1/%2").arg(samplePath, endpoint));
    };
    return {address(QStringLiteral("AuthorizeUrl"), QStringLiteral("authorize")),
            address(QStringLiteral("TokenUrl"), QStringLiteral("token")),
            address(QStringLiteral("UserInfoUrl"), QStringLiteral("userinfo"))};
}

// A stored address, else the sample service with the path (none without it).
QUrl siteOrSample(const QString &key, const QString &samplePath)
{
    const QUrl stored = storedUrl(key);
    if (!stored.isEmpty() || current().sample.isEmpty())
        return stored;
    return withPath(current().sample, samplePath);
}

} // namespace

bool Servers::complete() const
{
    // The sample address is not part of the check, since a run without the sample service is still
    // complete.
    return !api.isEmpty() && !play.isEmpty() && !staticConfig.isEmpty() && !ad.isEmpty() && !storeLookup.isEmpty();
}

Servers storedServers()
{
    // sample is left empty here; only completedWith sets it.
    return {storedUrl(QStringLiteral("apiServer")),    storedUrl(QStringLiteral("playServer")),
            storedUrl(QStringLiteral("staticServer")), storedUrl(QStringLiteral("adServer")),
            storedUrl(QStringLiteral("storeLookup")),  QUrl()};
}

Servers completedWith(Servers servers, const QUrl &fallbackBase)
{
    // Each of the four servers that is missing takes the fallback base itself, with no path.
    for (QUrl *url : {&servers.api, &servers.play, &servers.staticConfig, &servers.ad}) {
        if (url->isEmpty())
            *url = fallbackBase;
    }
    // Only the store lookup gets a path added to the base, because it is a whole address rather
    // than a server root.
    if (servers.storeLookup.isEmpty())
        servers.storeLookup = withPath(fallbackBase, QString(ServiceConstants::storeLookupPath));
    // Set even when every address was already stored, so the sign-in and share fallbacks use this
    // base.
    servers.sample = fallbackBase;
    return servers;
}

const Servers &servers()
{
    return current();
}

void setServers(const Servers &servers)
{
    current() = servers;
}

QString text(const QString &key, const QString &defaultValue)
{
    // An entry that is present but empty counts as absent.
    const QString value = UserDefaults::standard().stringForKey(key);
    return value.isEmpty() ? defaultValue : value;
}

QString address(const QUrl &server, QLatin1StringView path)
{
    QString text = server.toString();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text + path;
}

QUrl shopPage()
{
    const QUrl stored = storedUrl(QStringLiteral("shopPage"));
    if (!stored.isEmpty())
        return stored;
    // Without a stored page and without an API server there is no shop page.
    return current().api.isEmpty() ? QUrl() : withPath(current().api, QStringLiteral("/site/shop.html"));
}

quint16 embeddedServicePort()
{
    bool ok = false;
    const uint port = UserDefaults::standard().stringForKey(QStringLiteral("samplePort")).toUInt(&ok);
    // Zero is a valid reading here and means no port was recorded; a non-number or a value above
    // 65535 also gives 0.
    return ok && port <= 65535 ? quint16(port) : 0;
}

void setEmbeddedServicePort(quint16 port)
{
    UserDefaults::standard().setObject(QStringLiteral("samplePort"), QString::number(port));
    // Written to disk at once, so the next launch can ask for the same port.
    UserDefaults::standard().synchronize();
}

namespace {
QUrl &embeddedDonglePage()
{
    static Immortal<QUrl> page;
    return *page;
}
} // namespace

QUrl donglePage()
{
    const QUrl stored = storedUrl(QStringLiteral("donglePage"));
    if (!stored.isEmpty())
        return stored;
    // The simulated dongle's page applies only when nothing usable is stored.
    if (!embeddedDonglePage().isEmpty())
        return embeddedDonglePage();
    return QUrl(QString(kDefaultDonglePage));
}

void setEmbeddedDonglePage(const QUrl &page)
{
    embeddedDonglePage() = page;
}

QString storeId()
{
    return text(QStringLiteral("storeId"), QString(ServiceConstants::storeId));
}

QUrl storePage()
{
    // Read with text rather than storedUrl, so any scheme is accepted as long as the address has a
    // host.
    const QUrl stored(text(QStringLiteral("storePage"), QString()));
    if (stored.isValid() && !stored.host().isEmpty())
        return stored;
    // The lookup address has its query dropped and its path replaced by /app/id followed by the
    // store id. If the lookup server is empty, only that path remains.
    QUrl page = current().storeLookup;
    page.setQuery(QString());
    page.setPath(QStringLiteral("/app/id") + storeId());
    return page;
}

QString speechAppId()
{
    return text(QStringLiteral("speechAppId"), QStringLiteral("7d2fa06c"));
}

QString speechLanguage()
{
    return text(QStringLiteral("speechLanguage"), SpeechOptions::languageForLocale(QLocale::system()));
}

QString speechModelDir()
{
    return text(QStringLiteral("speechModelDir"), SpeechOptions::installedModel(speechLanguage()));
}

QString analyticsAppKey()
{
    return text(QStringLiteral("analyticsAppKey"), QStringLiteral("c880d0cc7bc327de609b5571"));
}

QString shareAppKey()
{
    return text(QStringLiteral("shareAppKey"), QStringLiteral("9c4af0b3e6d5"));
}

QString sinaWeiboAppKey()
{
    return text(QStringLiteral("sinaWeiboAppKey"), QStringLiteral("6417395824"));
}

QString sinaWeiboAppSecret()
{
    return text(QStringLiteral("sinaWeiboAppSecret"), QStringLiteral("b7c68b4c331d7ba0fe0fdb13fcf965bc"));
}

QString sinaWeiboRedirectUri()
{
    // Sina Weibo's default OAuth 2 landing page.
    return text(QStringLiteral("sinaWeiboRedirectUri"), QStringLiteral("https://api.weibo.com/oauth2/default.html"));
}

QString qqAppId()
{
    return text(QStringLiteral("qqAppId"), QStringLiteral("5827140386"));
}

QString qzoneAppKey()
{
    return text(QStringLiteral("qzoneAppKey"), QStringLiteral("tWe4Wo3LpX8cEa4S"));
}

QString wechatAppId()
{
    return text(QStringLiteral("wechatAppId"), QStringLiteral("wxe41b7c08af52d6f9"));
}

SignInAddresses qqSignIn()
{
    return signInAddresses(QStringLiteral("qq"), QStringLiteral("qq"));
}

SignInAddresses sinaWeiboSignIn()
{
    return signInAddresses(QStringLiteral("sinaWeibo"), QStringLiteral("weibo"));
}

QUrl sinaWeiboSharePage()
{
    return siteOrSample(QStringLiteral("sinaWeiboSharePage"), QStringLiteral("/share/weibo"));
}

QUrl qzoneSharePage()
{
    return siteOrSample(QStringLiteral("qzoneSharePage"), QStringLiteral("/share/qzone"));
}

QUrl promotionSite()
{
    return siteOrSample(QStringLiteral("promotionSite"), QString());
}

QUrl mobilePromotionSite()
{
    return siteOrSample(QStringLiteral("mobilePromotionSite"), QString());
}

QString activityToken()
{
    return text(QStringLiteral("activityToken"), QStringLiteral("pzeuxa7063528491"));
}

QString videoShareLink()
{
    return text(QStringLiteral("videoShareLink"), QStringLiteral("http://tolva.example/s/app"));
}

QString qqGroupNumber()
{
    return text(QStringLiteral("qqGroupNumber"), QStringLiteral("386251947"));
}

double activityPageTimeout()
{
    bool ok = false;
    const double seconds = UserDefaults::standard().stringForKey(QStringLiteral("activityPageTimeout")).toDouble(&ok);
    // A non-numeric, zero or negative setting gives 60 seconds.
    return ok && seconds > 0 ? seconds : 60;
}

namespace {

// Overrides for this run only; an empty address or a zero port means the stored setting is used.
struct RunDongle
{
    QString address;
    quint16 commandPort = 0, reportPort = 0;
};

RunDongle &runDongle()
{
    static Immortal<RunDongle> dongle;
    return *dongle;
}

quint16 portSetting(const QString &key, quint16 defaultValue)
{
    bool ok = false;
    const uint port = UserDefaults::standard().stringForKey(key).toUInt(&ok);
    // Zero and values above 65535 fall back to the default, unlike embeddedServicePort, which
    // accepts 0.
    return ok && port >= 1 && port <= 65535 ? quint16(port) : defaultValue;
}

} // namespace

// The run override is checked first, then the setting, then the shipped address.
QString dongleAddress()
{
    if (!runDongle().address.isEmpty())
        return runDongle().address;
    return text(QStringLiteral("dongleAddress"), QStringLiteral("10.1.1.1"));
}

quint16 dongleCommandPort()
{
    // Each port is overridden on its own, so a run may set one port and keep the other from the
    // settings.
    if (runDongle().commandPort)
        return runDongle().commandPort;
    return portSetting(QStringLiteral("dongleCommandPort"), 65121);
}

quint16 dongleReportPort()
{
    if (runDongle().reportPort)
        return runDongle().reportPort;
    return portSetting(QStringLiteral("dongleReportPort"), 65121);
}

void setRunDongle(const QString &address, quint16 commandPort, quint16 reportPort)
{
    // Replaces all three at once. Passing an empty address and zero ports restores the stored
    // settings.
    runDongle() = RunDongle{address, commandPort, reportPort};
}

QString vendorIdentifier()
{
    static const QString key = QStringLiteral("vendorIdentifier");
    QString id = UserDefaults::standard().stringForKey(key);
    // Made once and written at once, so every later call and launch returns the same identifier.
    if (id.isEmpty()) {
        id = Text::uuid().toUpper();
        UserDefaults::standard().setObject(key, id);
        UserDefaults::standard().synchronize();
    }
    return id;
}

QString socialLoginPassword()
{
    return text(QStringLiteral("socialLoginPassword"), QStringLiteral("580917"));
}

} // namespace AppSettings
