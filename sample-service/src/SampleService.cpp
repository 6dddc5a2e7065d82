/*
 * Stands in for a remote video service's HTTP API: each request is logged, checked against a
 * bundled request contract and routed to a handler method of the private part. Canned reply bodies
 * and injected faults are applied on top of the handler's reply. Construction builds the route
 * tables and indexes the contract's requests by address. startListening refuses to start unless
 * every served contract request has a handler; it then loads the state file, prepares the media
 * library and runs an HttpServer on its own thread. Private state sits behind one mutex, which
 * handle holds for each whole request and most public methods take briefly. Unexpected contract
 * violations go to a process-wide reporter when the service is destroyed.
 */
#include "SampleService.h"

#include "FileUtil.h"
#include "ProcessEnd.h"
#include "SampleServicePrivate.h"
#include "SocialProviders.h"
#include "Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

// The category's default level is info, so the per-request path lines and the announced
// off-contract lines, both written at debug level, show only when debug output is enabled for this
// category.
Q_LOGGING_CATEGORY(lcSample, "tolva.sample", QtInfoMsg)

#ifndef TOLVA_SAMPLE_MEDIA_CACHE
#define TOLVA_SAMPLE_MEDIA_CACHE ""
#endif

namespace {

// The address the service table publishes for a service name: our own choice.
QString servicePath(const QString &name)
{
    // The name is copied before the dots are replaced, so the caller's string is untouched. For
    // example, "video.detail" gives "/api/v1/video/detail.json"; status() turns such a path back
    // into the dotted name.
    return QStringLiteral("/api/v1/%1.json").arg(QString(name).replace(u'.', u'/'));
}

// The servers of the contract this service stands in for (not the AirPlay receiver, the
// dongle or its datagrams).
bool servedHere(const QString &server)
{
    // Contract requests on any other server are left out of the address index and out of the
    // unserved-request check, so they need no handler here.
    static const QStringList served{"api", "play", "static", "ad", "store", "prize"};
    return served.contains(server);
}

// Addresses of the service's own that are no requests of the contract: those it puts into its
// replies (pictures, avatars, media and site pages) and the social services' sign-in.
bool ownResource(const QString &path)
{
    // A prefix match is enough: "/img/anything/deeper" counts as a picture resource.
    for (const char *prefix : {"/img/", "/avatar/", "/media/", "/site/", "/share/", "/WeiXin/"})
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    // Social sign-in addresses count as own resources too, so they are not reported as unknown
    // paths.
    return SocialProviders::handles(path);
}

// Social sign-in addresses let SocialProviders decide which methods they accept; every other own
// resource is read-only, taking only GET and HEAD.
bool ownResourceAllows(const QByteArray &method, const QString &path)
{
    if (SocialProviders::handles(path))
        return SocialProviders::allows(method, path);
    return method == "GET" || method == "HEAD";
}

// A function-local static, created on first use and shared by every SampleService in the process.
// It guards only the reporter, not any one service's state.
QMutex &reporterMutex()
{
    static Immortal<QMutex> mutex;
    return *mutex;
}

// The single reporter for the whole process, read under reporterMutex by reportContractViolations
// and replaced by setContractReporter.
SampleService::ContractReporter &contractReporter()
{
    static Immortal<SampleService::ContractReporter> reporter;
    return *reporter;
}

// The state file's fields, each declared once for reading and writing.
template<typename Record>
using FieldTable = std::initializer_list<std::pair<const char *, QString Record::*>>;

// The keys are the state file's format, and loadState and saveState both walk this table. Renaming
// a key makes older files lose that field on load, for example "salt", which fills passwordSalt.
const FieldTable<SampleUser> userFields{
    {"userId", &SampleUser::userId},
    {"salt", &SampleUser::passwordSalt},
    {"hash", &SampleUser::passwordHash},
    {"username", &SampleUser::username},
    {"email", &SampleUser::email},
    {"sex", &SampleUser::sex},
    {"birthday", &SampleUser::birthday},
    {"avatarLink", &SampleUser::avatarLink},
    {"regType", &SampleUser::regType},
    {"openName", &SampleUser::openName},
    {"registorTime", &SampleUser::registorTime},
    {"lastLoginTime", &SampleUser::lastLoginTime},
    {"reloginKey", &SampleUser::reloginKey},
};
// The JSON keys under which each entry of a user's behavior list is stored in the state file.
const FieldTable<SampleBehavior> behaviorFields{
    {"videoId", &SampleBehavior::videoId},       {"classId", &SampleBehavior::classId},
    {"subTitle", &SampleBehavior::subTitle},     {"source", &SampleBehavior::source},
    {"breakPoint", &SampleBehavior::breakPoint}, {"time", &SampleBehavior::time},
};
// The JSON keys under which each added comment is stored in the state file.
const FieldTable<SampleComment> commentFields{
    {"videoId", &SampleComment::videoId}, {"classId", &SampleComment::classId}, {"userId", &SampleComment::userId},
    {"nick", &SampleComment::nick},       {"avatar", &SampleComment::avatar},   {"content", &SampleComment::content},
    {"time", &SampleComment::time},
};

// Writes every listed QString member under its key. Members missing from the table, such as a
// user's numeric id, must be inserted by the caller.
template<typename Record>
QJsonObject toJson(const Record &record, const FieldTable<Record> &fields)
{
    QJsonObject object;
    for (const auto &[key, member] : fields)
        object.insert(QLatin1String(key), record.*member);
    return object;
}

// The build-time directory is used only when it is set and exists or can be created. Without the
// define it is empty, so the user's generic cache location plus "/tolva-sample" is used.
QString defaultMediaCache()
{
    const QString built = QStringLiteral(TOLVA_SAMPLE_MEDIA_CACHE);
    if (!built.isEmpty() && (QDir(built).exists() || QDir().mkpath(built)))
        return built;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tolva-sample");
}

} // namespace

// The contract is a member initialiser, so it is loaded before addRoutes runs. addRoutes needs it
// to index the contract's requests by address.
SampleService::Private::Private()
    : contract(RequestContract::bundled())
{
    addRoutes();
}

namespace {

// The service's own address: the one it listens on, or 127.0.0.1 when it listens on all.
QString ownBase(const QHostAddress &listenAddress, quint16 port)
{
    // A wildcard or null listen address cannot be connected to, so the published address uses the
    // loopback host in its place.
    QHostAddress host = listenAddress;
    if (host.isNull() || host == QHostAddress(QHostAddress::Any) || host == QHostAddress(QHostAddress::AnyIPv4) ||
        host == QHostAddress(QHostAddress::AnyIPv6))
        host = QHostAddress(QHostAddress::LocalHost);
    const QString text =
        host.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host.toString() + u']' : host.toString();
    return QStringLiteral("http://%1:%2").arg(text).arg(port);
}

} // namespace

QString SampleService::Private::base() const
{
    // requestBase is set only while handle runs and only from a Host header that passes
    // baseOfHost. At any other time, or with a rejected Host, addresses in replies use the listen
    // address and port.
    return requestBase.isEmpty() ? ownBase(listenAddress, port) : requestBase;
}

QString SampleService::Private::baseOfHost(const QByteArray &host, quint16 listeningPort)
{
    // The Host goes into every address of the reply: only a plain name or address with an
    // optional port is taken, nothing that could end the address early or add to it.
    static const QRegularExpression form(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}))(?::([0-9]{1,5}))?$"));
    // Returns an empty string when the trimmed header does not match, and base() then falls back
    // to the listen address. The name part must start with a letter or digit and may hold up to
    // 253 characters.
    const auto match = form.match(QString::fromLatin1(host.trimmed()));
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1);
    if (name.startsWith(u'[') && QHostAddress(name.mid(1, name.size() - 2)).protocol() != QAbstractSocket::IPv6Protocol)
        return {};
    bool ok = true;
    const uint port = match.captured(2).isEmpty() ? listeningPort : match.captured(2).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return {};
    return QStringLiteral("http://%1:%2").arg(name).arg(port);
}

HttpReply SampleService::Private::handle(const ServerRequest &request)
{
    // The lock is held for the whole request, handler included, so handlers may use the private
    // state directly. It also means the public setters wait while a request is being answered.
    QMutexLocker lock(&mutex);
    // The scope guard clears the per-request address on every return, so later base() calls made
    // outside a request fall back to the listen address.
    requestBase = baseOfHost(request.header("Host"), port);
    const auto ownAddressAfter = qScopeGuard([this] { requestBase.clear(); });
    // A long manual run (a live stream polls every two seconds) keeps only the latest requests.
    if (log.size() >= maxLoggedRequests)
        log.remove(0, log.size() / 2);
    log.append(request);
    // The console gets the path only: queries and bodies carry tokens and passwords.
    qCDebug(lcSample).noquote() << request.method << request.path;
    // The check runs even when a canned body or a fault replaces the reply, so off-contract calls
    // are still recorded.
    const ContractCheck check = checkContract(request);
    if (!check.problems.isEmpty())
        recordViolation(request, check);
    HttpReply reply;
    // A canned body for the exact path wins over the routed handler and is sent as JSON, whatever
    // the contract says.
    if (auto body = replyBodies.find(request.path); body != replyBodies.end())
        reply = HttpReply::json(body.value());
    else
        reply = route(request, check.request);
    // A fault for the exact path takes precedence; the "*" fault applies only to paths that have
    // none of their own.
    auto fault = faults.find(request.path);
    if (fault == faults.end())
        fault = faults.find(QStringLiteral("*"));
    if (fault != faults.end()) {
        reply.fault = fault.value();
        // A positive count goes down once per reply and the fault is removed when it reaches zero.
        // A count of zero or below keeps the fault until it is cleared.
        if (fault->times > 0 && --fault->times == 0)
            faults.erase(fault);
    }
    return reply;
}

SampleService::Private::ContractCheck SampleService::Private::checkContract(const ServerRequest &request) const
{
    // Exact addresses are looked up first; templated addresses are tried only when no exact entry
    // exists.
    QList<const ContractRequest *> candidates = contractByPath.value(request.path);
    // A variable piece of a path never stands for a word that has entries of its own.
    if (candidates.isEmpty())
        for (const ContractRequest *templated : contractTemplates)
            if (templated->matchesPath(request.path))
                candidates.append(templated);
    // With no contract entry, an own resource with an allowed method passes with no request and no
    // problems. Any other method gets a problem but is still routed by its prefix. A path that is
    // neither is an unknown path and ends in a 404.
    if (candidates.isEmpty()) {
        if (ownResource(request.path)) {
            if (ownResourceAllows(request.method, request.path))
                return {};
            return {nullptr, {QStringLiteral("method %1 on a resource").arg(QString::fromLatin1(request.method))}};
        }
        return {nullptr, {QStringLiteral("unknown path")}};
    }
    // Query keys and values are percent-decoded before the contract sees them, so "a%20b" is
    // checked as "a b".
    ContractCall call{request.method, {}, request.header("Content-Type"), request.body};
    for (const auto &[key, value] : request.queryPairs)
        call.query.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8())),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()))});
    // Several senders may share an address; the call keeps the contract when one of them fits.
    // Otherwise the nearest one (same method, fewest problems) explains what is wrong.
    ContractCheck nearest;
    bool nearestSameMethod = false;
    for (const ContractRequest *candidate : candidates) {
        QStringList problems = contract.problems(*candidate, call);
        if (problems.isEmpty())
            return {candidate, {}};
        const bool sameMethod = candidate->methods.contains(QString::fromLatin1(request.method));
        // The preference order is: any candidate over none, a candidate with the request's method
        // over one without, then fewer problems among candidates alike in method. For example, for
        // a GET, a GET entry with three problems wins over a POST entry with one.
        if (!nearest.request || (sameMethod && !nearestSameMethod) ||
            (sameMethod == nearestSameMethod && problems.size() < nearest.problems.size())) {
            nearest = {candidate, problems};
            nearestSameMethod = sameMethod;
        }
    }
    // Reached only when no candidate fits, so the result always has a request and at least one
    // problem.
    return nearest;
}

void SampleService::Private::recordViolation(const ServerRequest &request, const ContractCheck &check)
{
    // The text reads like "GET /path: problem one; problem two", followed by the nearest entry's
    // expectation when there is one.
    QString text =
        QStringLiteral("%1 %2: %3")
            .arg(QString::fromLatin1(request.method), request.path, check.problems.join(QStringLiteral("; ")));
    if (check.request)
        text += QStringLiteral(" (expected %1)").arg(check.request->expectation());
    // Announced paths, or the "*" announcement, are logged at debug level and flagged as expected.
    // unexpectedContractViolations and the reporter skip the flagged entries.
    const bool expected = offContractPaths.contains(request.path) || offContractPaths.contains(QStringLiteral("*"));
    if (expected)
        qCDebug(lcSample).noquote() << "off the contract, as announced:" << text;
    else
        qCWarning(lcSample).noquote() << "off the contract:" << text;
    // Same halving as the request log: reaching the limit drops the oldest half.
    if (violations.size() >= maxLoggedRequests)
        violations.remove(0, violations.size() / 2);
    violations.append({text, expected});
}

HttpReply SampleService::Private::route(const ServerRequest &request, const ContractRequest *meant)
{
    // Requests outside the contract go to the own-resource handlers by prefix; "/site/" and
    // "/WeiXin/" share the site page handler.
    if (!meant) {
        const QString &path = request.path;
        if (path.startsWith(QLatin1String("/img/")))
            return picture(request);
        if (path.startsWith(QLatin1String("/avatar/")))
            return avatar(request);
        if (path.startsWith(QLatin1String("/media/")))
            return media(request);
        if (path.startsWith(QLatin1String("/site/")) || path.startsWith(QLatin1String("/WeiXin/")))
            return sitePage(request);
        if (path.startsWith(QLatin1String("/share/")))
            return sharePage(request);
        if (SocialProviders::handles(path))
            return social.handle(request, base());
        return HttpReply::text(404, "not found\n");
    }
    // A request that carries the client key pair by the contract must carry the right one.
    const QStringList keys = meant->hasForm ? meant->form : meant->query;
    if ((keys.contains(QLatin1String("appKey")) || keys.contains(QLatin1String("AppKey"))) &&
        keys.contains(QLatin1String("appScrect"))) {
        // Either spelling of the key name is accepted, with "appKey" preferred when both are
        // present.
        const QString key = request.hasParam("appKey") ? request.param("appKey") : request.param("AppKey");
        if (key != contract.appKey() || request.param("appScrect") != contract.appScrect())
            return status(request, "403", QStringLiteral("客户端校验失败"));
    }
    // Entries with a service name are routed by that name; entries without one are routed by their
    // operation name.
    const QHash<QString, Route> &routes = meant->service.isEmpty() ? operationRoutes : serviceRoutes;
    const auto endpoint = routes.find(meant->service.isEmpty() ? meant->operation : meant->service);
    // unservedRequests checks these same names for every served contract entry before the server
    // starts.
    if (endpoint == routes.end())
        return HttpReply::text(404, "not found\n");
    return endpoint.value()(this, request);
}

void SampleService::Private::addRoutes()
{
    // Wraps a member function pointer into a Route that takes the Private instance, so both tables
    // hold one callable type.
    auto endpoint = [](HttpReply (Private::*fn)(const ServerRequest &)) -> Route {
        return [fn](Private *p, const ServerRequest &r) { return (p->*fn)(r); };
    };
    // Requests without a service name, by the contract's name of the operation.
    const std::pair<const char *, HttpReply (Private::*)(const ServerRequest &)> operations[] = {
        {"serviceTable", &Private::serviceTable},
        {"start.customTags", &Private::allTags},
        {"start.moduleSwitches", &Private::menuConfig},
        {"ad.loadingImage", &Private::adInfo},
        {"store.lookup", &Private::storeLookup},
        {"static.categories", &Private::staticConfig},
        {"home.posters", &Private::posters},
        {"home.sections", &Private::launcherIndex},
        {"tag.videos", &Private::tagVideo},
        {"search.hotWords", &Private::allWords},
        {"star.profiles", &Private::starProfiles},
        {"news.list", &Private::compose},
        {"user.openLogin", &Private::openLogin},
        {"user.modifyNick", &Private::modifyNick},
        {"user.modifyPwd", &Private::modifyPwd},
        {"user.modifyAvatar", &Private::modifyAvatar},
        {"play.addresses", &Private::playApi},
        {"prize.page", &Private::prizePage},
    };
    // Each operation name of the contract maps to the handler that answers it.
    for (const auto &[name, fn] : operations)
        operationRoutes.insert(QString::fromLatin1(name), endpoint(fn));
    const std::pair<const char *, HttpReply (Private::*)(const ServerRequest &)> services[] = {
        {"analyse.addFeedBack", &Private::addFeedBack},
        {"behavior.addBehavioral", &Private::addBehavioral},
        {"behavior.behavioral", &Private::behavioral},
        {"behavior.delBehavioral", &Private::delBehavioral},
        {"behavior.login", &Private::login},
        {"behavior.loginOut", &Private::loginOut},
        {"behavior.pwdForget", &Private::pwdForget},
        {"behavior.register", &Private::registerUser},
        {"edit.album", &Private::albums},
        {"edit.albumInfo", &Private::albumInfo},
        {"edit.feature.config", &Private::featureConfig},
        {"edit.feature.detail", &Private::featureDetail},
        {"epg.channelEpg", &Private::channelEpg},
        {"epg.currentHotEpg", &Private::currentHotEpg},
        {"epg.hotProgram", &Private::hotProgram},
        {"epg.liveCate", &Private::liveCate},
        {"epg.myChannelEpg", &Private::myChannelEpg},
        {"epg.watch.focus", &Private::watchFocus},
        {"oauth.accessToken", &Private::accessToken},
        {"recmd.iti", &Private::relatedVideos},
        {"recmd.itu.mix", &Private::recommendMix},
        {"recmd.people.related", &Private::peopleRelated},
        {"top.cmmr", &Private::topList},
        {"top.star", &Private::topStar},
        {"top.starProfile", &Private::starProfile},
        {"video.addComment", &Private::addComment},
        {"video.channel", &Private::videoChannel},
        {"video.channel.childTech", &Private::childTech},
        {"video.column.category", &Private::columnCategory},
        {"video.comment", &Private::videoComments},
        {"video.detail", &Private::videoDetail},
        {"video.drama", &Private::videoDrama},
        {"video.q", &Private::searchVideos},
    };
    // Each service name maps to the handler that answers it; these requests arrive at the address
    // servicePath gives the name.
    for (const auto &[name, fn] : services)
        serviceRoutes.insert(QString::fromLatin1(name), endpoint(fn));

    // Where each request of the contract arrives: services at the addresses the table
    // publishes, fixed paths as written, the store lookup at the contract's store path.
    for (const ContractRequest &request : contract.requests()) {
        if (!servedHere(request.server))
            continue;
        // For example, a service "video.detail" is expected at "/api/v1/video/detail.json", while
        // an entry without a service name keeps the path the contract writes.
        QString path = request.service.isEmpty() ? request.path : servicePath(request.service);
        // A store entry with no address of its own takes the contract's store path.
        if (path.isEmpty() && request.server == QLatin1String("store"))
            path = contract.storePath();
        // An entry that still has no address can never be matched by checkContract, so it is left
        // out of the index.
        if (path.isEmpty())
            continue;
        // A brace marks a variable piece, so the entry is tested by matchesPath instead of exact
        // lookup.
        if (path.contains(u'{'))
            contractTemplates.append(&request);
        else
            contractByPath[path].append(&request);
    }
}

// Lists the label of every served contract entry whose service or operation name has no route,
// each label once. startListening refuses to start when the list is not empty.
QStringList SampleService::Private::unservedRequests() const
{
    QStringList missing;
    for (const ContractRequest &request : contract.requests()) {
        if (!servedHere(request.server))
            continue;
        const bool served = request.service.isEmpty() ? operationRoutes.contains(request.operation)
                                                      : serviceRoutes.contains(request.service);
        if (!served && !missing.contains(request.label()))
            missing.append(request.label());
    }
    return missing;
}

// --- envelopes ---------------------------------------------------------------------------

QByteArray SampleService::Private::json(const QJsonObject &object)
{
    // Compact JSON, with no indentation or line breaks.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The text is trimmed first, so " 5 " reads as 5. A missing or non-numeric parameter gives the
// fallback.
int SampleService::Private::intParam(const ServerRequest &request, const QString &key, int fallback)
{
    bool ok = false;
    const int value = request.param(key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QJsonObject SampleService::Private::page(const QJsonArray &all, const ServerRequest &request, int defaultSize,
                                         const QString &type) const
{
    // pageSize is held between 1 and 300 and pageNo is at least 1, whatever the client sends.
    const int pageSize = qBound(1, intParam(request, QStringLiteral("pageSize"), defaultSize), 300);
    const int pageNo = qMax(1, intParam(request, QStringLiteral("pageNo"), 1));
    const qsizetype total = all.size();
    // Rounds up: 25 items at 10 per page gives 3 pages, and page 3 holds items 20 to 24.
    const int totalPage = int((total + pageSize - 1) / pageSize);
    QJsonArray list;
    // Computed in 64 bits so a huge pageNo cannot overflow. A page past the end yields an empty
    // list while the totals stay correct.
    const qint64 first = qint64(pageNo - 1) * pageSize;
    for (qint64 i = first; i < qMin<qint64>(total, first + pageSize); ++i)
        list.append(all.at(i));
    return QJsonObject{
        {"totalPage", totalPage},
        {"currentPage", pageNo},
        {"pageSize", pageSize},
        {"totalrecords", int(total)},
        {"systemTime", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"type", type.isEmpty() ? request.param(QStringLiteral("columnType")) : type},
        {"list", list},
    };
}

HttpReply SampleService::Private::tolva(const QJsonArray &all, const ServerRequest &request, int defaultSize,
                                        const QString &type) const
{
    // The same page envelope, nested under the key "tolva".
    return HttpReply::json(json(QJsonObject{{"tolva", page(all, request, defaultSize, type)}}));
}

HttpReply SampleService::Private::status(const ServerRequest &request, const QString &code, const QString &msg,
                                         QJsonObject extra) const
{
    // Reverses servicePath: "/api/v1/video/detail.json" loses 8 leading and 5 trailing characters,
    // leaving "video/detail", which becomes "video.detail". Other paths are reported unchanged.
    QString method = request.path;
    if (method.startsWith(QLatin1String("/api/v1/")) && method.endsWith(QLatin1String(".json")))
        method = method.mid(8, method.size() - 13).replace(u'/', u'.');
    // A responseStatus already present in extra is overwritten.
    extra.insert("responseStatus", QJsonObject{{"code", code}, {"method", method}, {"msg", msg}});
    return HttpReply::json(json(extra));
}

HttpReply SampleService::Private::ok(const ServerRequest &request, QJsonObject extra) const
{
    // Success replies carry code "200" and the contract's own success message.
    return status(request, QStringLiteral("200"), contract.successMessage(), std::move(extra));
}

QJsonArray SampleService::Private::videosJson(const QList<const CatalogueVideo *> &videos, bool withSources) const
{
    QJsonArray array;
    // Each video's addresses come from base(), so they follow the Host of the current request.
    for (const CatalogueVideo *video : videos)
        array.append(catalogue.videoJson(*video, base(), withSources));
    return array;
}

// --- accounts ----------------------------------------------------------------------------

QString SampleService::Private::hashPassword(const QString &salt, const QString &password)
{
    // SHA-256 of "salt:password" as hex; createUser and passwordMatches must build the text in the
    // same way.
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + u':' + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool SampleService::Private::passwordMatches(const SampleUser &user, const QString &password) const
{
    // An empty password never matches, even against a hash made from an empty password.
    return !password.isEmpty() && hashPassword(user.passwordSalt, password) == user.passwordHash;
}

bool SampleService::Private::loginMatches(const SampleUser &user, const QString &password) const
{
    // The key of the latest sign-in stands in for the password: a client signs in again with
    // it after a change, without keeping the password.
    return passwordMatches(user, password) || (!user.reloginKey.isEmpty() && password == user.reloginKey);
}

SampleUser *SampleService::Private::findUser(const QString &userIdOrEmail)
{
    // Looks up the userId key first, then scans for a case-insensitive email match. The returned
    // pointer points into the users hash, so it should not be kept past a change to that hash.
    if (userIdOrEmail.isEmpty())
        return nullptr;
    if (auto it = users.find(userIdOrEmail); it != users.end())
        return &it.value();
    for (SampleUser &user : users)
        if (user.email.compare(userIdOrEmail, Qt::CaseInsensitive) == 0)
            return &user;
    return nullptr;
}

SampleUser *SampleService::Private::userForToken(const QString &token)
{
    if (token.isEmpty())
        return nullptr;
    auto it = tokens.find(token);
    // A token whose user no longer exists gives null, just like an unknown token.
    return it == tokens.end() ? nullptr : findUser(it.value());
}

SampleUser &SampleService::Private::createUser(const QString &userId, const QString &password)
{
    // An existing userId is reused: its id, salt, hash, name, registration type and time are
    // replaced, while fields such as email are kept.
    SampleUser &user = users[userId];
    user.id = nextUserId++;
    user.userId = userId;
    user.passwordSalt = Text::uuid();
    user.passwordHash = hashPassword(user.passwordSalt, password);
    user.username = userId.section(u'@', 0, 0);
    user.regType = QStringLiteral("1");
    // Milliseconds since the epoch as text, the same form loadState converts older date texts
    // into.
    user.registorTime = QString::number(QDateTime::currentMSecsSinceEpoch());
    return user;
}

QString SampleService::Private::issueCode(SampleUser &user)
{
    // "<one-time code>$<re-login key>": the token request takes the whole text once; the key
    // after the last "$" signs the same user in again until the next sign-in replaces it.
    user.reloginKey = Text::md5(Text::uuid()).left(16);
    const QString code = Text::md5(Text::uuid()).left(16) + u'$' + user.reloginKey;
    codes.insert(code, user.userId);
    return code;
}

QString SampleService::Private::issueToken(const SampleUser &user)
{
    // Every call adds a new token; the earlier tokens of the same user stay valid.
    const QString token = Text::md5(Text::uuid());
    tokens.insert(token, user.userId);
    return token;
}

QJsonObject SampleService::Private::userJson(const SampleUser &user, const QString &code) const
{
    // Without a stored link, a 120 by 120 avatar picture address under the current base is
    // generated from the userId.
    const QString avatarLink = user.avatarLink.isEmpty()
                                   ? Catalogue::imageUrl(base(), QStringLiteral("avatar"), user.userId, 120, 120)
                                   : user.avatarLink;
    // The password never travels back: pwd and userpwd stay empty.
    return QJsonObject{
        {"address", ""},
        {"age", ""},
        {"auto_reg_status", "0"},
        {"avatarImgLink", avatarLink},
        {"birthday", user.birthday},
        {"code", code},
        {"email", user.email},
        {"id", QString::number(user.id)},
        {"interest", ""},
        {"isFirst", "0"},
        {"lastLoginTime", user.lastLoginTime},
        {"platForm", user.openName.isEmpty() ? QStringLiteral("tolva") : user.openName},
        {"profession", ""},
        {"pwd", ""},
        {"regType", user.regType},
        {"registorTime", user.registorTime},
        {"sex", user.sex},
        {"time", user.lastLoginTime},
        {"status", "1"},
        {"username", user.username},
        {"userId", user.userId},
        {"userpwd", ""},
    };
}

HttpReply SampleService::Private::refuseToken(const ServerRequest &request) const
{
    // The reply for a missing or unknown token: code "401".
    return status(request, QStringLiteral("401"), QStringLiteral("用户未登录或登录已过期，请重新登录"));
}

// --- state file --------------------------------------------------------------------------

void SampleService::Private::loadState()
{
    // Without a data directory the service keeps its state in memory only.
    if (dataDir.isEmpty())
        return;
    const auto bytes = FileUtil::read(QDir(dataDir).filePath(QStringLiteral("state.json")));
    // A missing or unreadable file leaves the in-memory state as it is.
    if (!bytes)
        return;
    // Text that is not a JSON object yields an empty object, so nothing is loaded.
    const QJsonObject root = QJsonDocument::fromJson(*bytes).object();
    for (const QJsonValue &value : root.value("users").toArray()) {
        const QJsonObject o = value.toObject();
        SampleUser user;
        user.id = o.value("id").toInt();
        for (const auto &[key, member] : userFields)
            user.*member = o.value(QLatin1String(key)).toString();
        // Entries without a userId are skipped, since the users hash is keyed by it.
        if (user.userId.isEmpty())
            continue;
        // State written before registration times were milliseconds held a date text.
        if (const QDateTime date = QDateTime::fromString(user.registorTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            date.isValid())
            user.registorTime = QString::number(date.toMSecsSinceEpoch());
        // Keeps new ids above every loaded one; for example, loaded ids 1 and 4 make the next user
        // 5.
        nextUserId = qMax(nextUserId, user.id + 1);
        const QJsonObject lists = o.value("behaviors").toObject();
        for (auto it = lists.begin(); it != lists.end(); ++it)
            for (const QJsonValue &entry : it.value().toArray()) {
                SampleBehavior behavior;
                for (const auto &[key, member] : behaviorFields)
                    behavior.*member = entry.toObject().value(QLatin1String(key)).toString();
                // Loaded entries are appended to the list of that name, after any entries already
                // held in memory.
                behaviorLists[user.userId][it.key()].append(behavior);
            }
        // A saved user replaces one of the same userId already in memory, such as the demo account
        // made by the constructor.
        users.insert(user.userId, user);
    }
    const QJsonObject tokenTable = root.value("tokens").toObject();
    // Saved tokens are added to those already held; an existing token is replaced.
    for (auto it = tokenTable.begin(); it != tokenTable.end(); ++it)
        tokens.insert(it.key(), it.value().toString());
    for (const QJsonValue &value : root.value("comments").toArray()) {
        SampleComment comment;
        for (const auto &[key, member] : commentFields)
            comment.*member = value.toObject().value(QLatin1String(key)).toString();
        comments.append(comment);
    }
    // Saved feedback replaces the feedback held in memory.
    feedbackList = root.value("feedback").toArray();
}

void SampleService::Private::saveState() const
{
    if (dataDir.isEmpty())
        return;
    QJsonArray userArray;
    for (const SampleUser &user : users) {
        QJsonObject lists;
        // value() gives an empty copy for users without lists, so they are saved with an empty
        // "behaviors" object.
        const auto behaviorsOfUser = behaviorLists.value(user.userId);
        for (auto it = behaviorsOfUser.begin(); it != behaviorsOfUser.end(); ++it) {
            QJsonArray entries;
            for (const SampleBehavior &b : it.value())
                entries.append(toJson(b, behaviorFields));
            lists.insert(it.key(), entries);
        }
        QJsonObject entry = toJson(user, userFields);
        entry.insert("id", user.id);
        entry.insert("behaviors", lists);
        userArray.append(entry);
    }
    QJsonObject tokenTable;
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        tokenTable.insert(it.key(), it.value());
    QJsonArray commentArray;
    for (const SampleComment &c : comments)
        commentArray.append(toJson(c, commentFields));
    const QJsonObject root{
        {"users", userArray}, {"tokens", tokenTable}, {"comments", commentArray}, {"feedback", feedbackList}};
    // The directory is created first, so setDataDir may name one that does not exist yet.
    QDir().mkpath(dataDir);
    // A failed write only logs a warning; the in-memory state goes on unchanged.
    if (!FileUtil::writeAtomically(QDir(dataDir).filePath(QStringLiteral("state.json")), QJsonDocument(root).toJson()))
        qCWarning(lcSample) << "cannot write the state file in" << dataDir;
}

// The demo account's lists from earlier days, so that history, favourites and recommendations
// have something to show; what it watches today is recorded as it plays.
void SampleService::Private::seedDemoLists(const QString &userId)
{
    const auto &videos = catalogue.videos();
    const QDateTime now = QDateTime::currentDateTime();
    // Each pick is a (catalogue position, days ago) pair; positions past the end of the catalogue
    // are skipped, so a small catalogue gives shorter lists.
    auto entries = [&](std::initializer_list<std::pair<int, int>> picks) { // (catalogue position, days ago)
        QList<SampleBehavior> list;
        for (const auto &[position, days] : picks) {
            if (position >= videos.size())
                continue;
            const CatalogueVideo &video = videos.at(position);
            list.append({video.videoId, video.classId, QStringLiteral("1"), QString(), QString(),
                         now.addDays(-days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        }
        return list;
    };
    auto &lists = behaviorLists[userId];
    // For example, the pick {7, 1} puts the catalogue's eighth video into history, dated one day
    // ago.
    lists.insert(QStringLiteral("history"), entries({{7, 1}, {12, 2}, {21, 4}, {30, 9}}));
    lists.insert(QStringLiteral("collect"), entries({{5, 1}, {11, 3}, {17, 6}, {26, 12}, {33, 20}}));
    lists.insert(QStringLiteral("recommend"), entries({{9, 2}, {16, 5}, {24, 8}}));
}

// --- public interface --------------------------------------------------------------------

SampleService::SampleService(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // A demo account so a person can sign in on a fresh service.
    SampleUser &demo = d->createUser(QStringLiteral("demo@tolva.test"), QStringLiteral("tolva123"));
    // The demo account is created before any data directory can be set, so a saved demo user
    // loaded at start replaces these fields.
    demo.email = demo.userId;
    demo.username = QStringLiteral("演示用户");
    demo.sex = QStringLiteral("1"); // "1" male, as the registration sends it
    demo.birthday = QStringLiteral("1990-01-01");
    // The demo lists are seeded in memory only and are not written to the state file here.
    d->seedDemoLists(demo.userId);
}

SampleService::~SampleService()
{
    // Quitting the thread ends its event loop, and the finished handler connected in
    // startListening then destroys the server on that thread.
    if (d->thread.isRunning()) {
        d->thread.quit();
        d->thread.wait();
    }
    // Reported after the thread has stopped, so no request can add a violation while the list is
    // read.
    reportContractViolations(unexpectedContractViolations());
}

// Calls the reporter under the process-wide mutex. That mutex is not recursive, so a reporter must
// not call setContractReporter itself.
void SampleService::reportContractViolations(const QStringList &violations)
{
    QMutexLocker lock(&reporterMutex());
    // Nothing is reported when the list is empty or no reporter has been set.
    if (!violations.isEmpty() && contractReporter())
        contractReporter()(violations);
}

// Takes effect only if set before start: loadState and the media cache choice read it only in
// startListening.
void SampleService::setDataDir(const QString &dir)
{
    QMutexLocker lock(&d->mutex);
    d->dataDir = dir;
}

// An empty directory lets startListening pick one itself.
void SampleService::setMediaCacheDir(const QString &dir)
{
    QMutexLocker lock(&d->mutex);
    d->mediaCacheDir = dir;
}

bool SampleService::start(quint16 port)
{
    return startListening(port, false);
}

bool SampleService::startPreferring(quint16 port)
{
    return startListening(port, true);
}

bool SampleService::startListening(quint16 port, bool anyPortWhenTaken)
{
    // Once a server exists, later calls only report whether it is listening; a failed start is not
    // retried.
    if (d->server)
        return d->port != 0;
    // Without its contract the service would route nothing; with a request it cannot answer it
    // would not be the client's counterpart.
    if (d->contract.requests().isEmpty()) {
        qCCritical(lcSample) << "no request contract: the service does not start";
        return false;
    }
    if (const QStringList missing = d->unservedRequests(); !missing.isEmpty()) {
        qCCritical(lcSample).noquote() << "no endpoint for" << missing.join(QStringLiteral(", "));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    {
        QMutexLocker lock(&d->mutex);
        d->loadState();
        QString cache = d->mediaCacheDir;
        if (cache.isEmpty())
            cache = d->dataDir.isEmpty() ? defaultMediaCache() : QDir(d->dataDir).filePath(QStringLiteral("media"));
        d->mediaLibrary.ensure(cache);
    }
    // The handler runs on the server's thread and takes the private mutex inside handle.
    d->server = std::make_unique<HttpServer>([this](const ServerRequest &request) { return d->handle(request); });
    // The server moves to the worker thread before the thread starts, so its sockets are created
    // there.
    d->server->moveToThread(&d->thread);
    // The server and its sockets belong to the thread: they go when its event loop has ended.
    connect(
        &d->thread, &QThread::finished, &d->thread, [this] { d->server.reset(); }, Qt::DirectConnection);
    d->thread.setObjectName(QStringLiteral("sample-service"));
    d->thread.start();
    quint16 listened = 0;
    // The caller blocks until listen has run on the server's thread, so listened is set when this
    // call returns. listenAddress() is read in the capture, on the calling thread.
    QMetaObject::invokeMethod(
        d->server.get(),
        [this, address = listenAddress(), port, anyPortWhenTaken, &listened] {
            // listen's result is used as the bound port, and 0 means failure. When preferring, a
            // taken port is retried with 0 so the system picks a free one.
            listened = d->server->listen(address, port);
            if (!listened && port != 0 && anyPortWhenTaken)
                listened = d->server->listen(address, 0);
        },
        Qt::BlockingQueuedConnection);
    {
        QMutexLocker lock(&d->mutex);
        d->port = listened;
        // The measured time covers loading the state, preparing the media library and listening.
        d->startupSeconds = timer.nsecsElapsed() / 1e9;
    }
    qCInfo(lcSample).noquote() << "sample service on" << baseUrl().toString() << "started in"
                               << QString::number(d->startupSeconds, 'f', 3) << "s";
    return listened != 0;
}

quint16 SampleService::port() const
{
    QMutexLocker lock(&d->mutex);
    return d->port;
}

QUrl SampleService::baseUrl() const
{
    QMutexLocker lock(&d->mutex);
    // Uses the listen address, not a request's Host, so it is the same for every caller.
    return QUrl(ownBase(d->listenAddress, d->port));
}

void SampleService::setListenAddress(const QHostAddress &address)
{
    QMutexLocker lock(&d->mutex);
    d->listenAddress = address;
}

QHostAddress SampleService::listenAddress() const
{
    QMutexLocker lock(&d->mutex);
    return d->listenAddress;
}

QUrl SampleService::serviceUrl(const QString &serviceName) const
{
    QUrl url = baseUrl();
    // For example, "video.detail" gives the base URL with the path "/api/v1/video/detail.json".
    url.setPath(servicePath(serviceName));
    return url;
}

double SampleService::startupSeconds() const
{
    QMutexLocker lock(&d->mutex);
    return d->startupSeconds;
}

bool SampleService::mediaReady() const
{
    QMutexLocker lock(&d->mutex);
    return d->mediaLibrary.isReady();
}

bool SampleService::mediaGeneratedOnStart() const
{
    QMutexLocker lock(&d->mutex);
    return d->mediaLibrary.generatedNow();
}

QString SampleService::mediaRoot() const
{
    QMutexLocker lock(&d->mutex);
    return d->mediaLibrary.root();
}

QByteArray SampleService::livePlaylist(const QString &channelId, qint64 epochSeconds) const
{
    QMutexLocker lock(&d->mutex);
    // An unknown channel gives an empty playlist.
    if (!d->catalogue.channel(channelId))
        return {};
    // Called outside a request, base() here is the listen address, so the segment addresses point
    // at this service itself.
    return d->mediaLibrary.livePlaylist(epochSeconds, d->base() + QStringLiteral("/media/vod/sd/"));
}

QList<ServerRequest> SampleService::requestLog() const
{
    QMutexLocker lock(&d->mutex);
    return d->log;
}

// Compares the path only, so requests that differ only in their query all match.
QList<ServerRequest> SampleService::requestsTo(const QString &path) const
{
    QMutexLocker lock(&d->mutex);
    QList<ServerRequest> found;
    for (const ServerRequest &request : d->log)
        if (request.path == path)
            found.append(request);
    return found;
}

void SampleService::clearRequestLog()
{
    QMutexLocker lock(&d->mutex);
    d->log.clear();
}

void SampleService::setFault(const QString &path, const HttpFault &fault)
{
    QMutexLocker lock(&d->mutex);
    // A new fault replaces any earlier one for the same path; the path "*" applies to every path
    // without a fault of its own.
    d->faults.insert(path, fault);
}

void SampleService::clearFault(const QString &path)
{
    QMutexLocker lock(&d->mutex);
    d->faults.remove(path);
}

void SampleService::clearFaults()
{
    QMutexLocker lock(&d->mutex);
    d->faults.clear();
}

// Queued to the server's thread; the call returns without waiting for the release.
void SampleService::releaseHeld(const QString &path)
{
    if (!d->server)
        return;
    QMetaObject::invokeMethod(
        d->server.get(), [this, path] { d->server->releaseHeld(path); }, Qt::QueuedConnection);
}

// The predicate is moved into the queued call and run on the server's thread.
void SampleService::releaseOneHeld(std::function<bool(const ServerRequest &)> matches)
{
    if (!d->server)
        return;
    QMetaObject::invokeMethod(
        d->server.get(), [this, matches = std::move(matches)] { d->server->releaseOneHeld(matches); },
        Qt::QueuedConnection);
}

QString SampleService::threePageSearchWord()
{
    return Catalogue::threePageWord();
}

QString SampleService::longSeriesId()
{
    return Catalogue::longSeriesId();
}

QString SampleService::unevenSeriesId()
{
    return Catalogue::unevenSeriesId();
}

void SampleService::setReplyBody(const QString &path, const QByteArray &body)
{
    QMutexLocker lock(&d->mutex);
    // Replaces any earlier body for the same exact path; handle then answers that path with this
    // body as JSON.
    d->replyBodies.insert(path, body);
}

void SampleService::clearReplyBodies()
{
    QMutexLocker lock(&d->mutex);
    d->replyBodies.clear();
}

void SampleService::addUser(const QString &userId, const QString &password, const QString &username,
                            const QString &email)
{
    QMutexLocker lock(&d->mutex);
    // An existing userId is overwritten through createUser, and the email is always set, even to
    // empty.
    SampleUser &user = d->createUser(userId, password);
    if (!username.isEmpty())
        user.username = username;
    // The state file is written at once, when a data directory is set.
    user.email = email;
    d->saveState();
}

QString SampleService::signIn(const QString &userId)
{
    QMutexLocker lock(&d->mutex);
    // Issues a token with no password check; an email works as well as a userId.
    SampleUser *user = d->findUser(userId);
    return user ? d->issueToken(*user) : QString();
}

void SampleService::setAccessToken(const QString &userId, const QString &token)
{
    QMutexLocker lock(&d->mutex);
    // The token is stored against the text given, which findUser resolves later whether it is a
    // userId or an email.
    if (d->findUser(userId))
        d->tokens.insert(token, userId);
}

void SampleService::setBehaviors(const QString &userId, const QString &behaviorType, const QStringList &videoIds)
{
    QMutexLocker lock(&d->mutex);
    // The list is created when absent, even for a user that does not exist.
    QList<SampleBehavior> &list = d->behaviorLists[userId][behaviorType];
    list.clear();
    QDateTime time = QDateTime::currentDateTime();
    for (const QString &id : videoIds) {
        const CatalogueVideo *video = d->catalogue.video(id);
        list.append({id, video ? video->classId : QString(), QStringLiteral("1"), QString(), QString(),
                     time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // Entries go back 13 hours each, so three ids are dated now, 13 hours ago and 26 hours
        // ago. An id unknown to the catalogue gets an empty classId.
        time = time.addSecs(-3600 * 13); // spread over days, so the list has date groups
    }
    d->saveState();
}

void SampleService::setBehaviorEntries(const QString &userId, const QString &behaviorType,
                                       const QList<std::pair<QString, QString>> &videoIdsAndTimes)
{
    QMutexLocker lock(&d->mutex);
    // Like setBehaviors, but each entry keeps the time text given with it.
    QList<SampleBehavior> &list = d->behaviorLists[userId][behaviorType];
    list.clear();
    for (const auto &[id, time] : videoIdsAndTimes) {
        const CatalogueVideo *video = d->catalogue.video(id);
        list.append({id, video ? video->classId : QString(), QStringLiteral("1"), QString(), QString(), time});
    }
    d->saveState();
}

QStringList SampleService::behaviors(const QString &userId, const QString &behaviorType) const
{
    QMutexLocker lock(&d->mutex);
    QStringList ids;
    // Reads through value(), so an unknown user or list yields an empty result without creating
    // entries.
    for (const SampleBehavior &b : d->behaviorLists.value(userId).value(behaviorType))
        ids.append(b.videoId);
    return ids;
}

QJsonObject SampleService::user(const QString &userId) const
{
    QMutexLocker lock(&d->mutex);
    const SampleUser *user = d->findUser(userId);
    // The user's JSON with an empty code; an unknown id or email gives an empty object.
    return user ? d->userJson(*user) : QJsonObject();
}

QJsonArray SampleService::addedComments(const QString &videoId) const
{
    QMutexLocker lock(&d->mutex);
    QJsonArray found;
    // Only comments added through the service, matched by exact video id.
    for (const SampleComment &c : d->comments)
        if (c.videoId == videoId)
            found.append(
                QJsonObject{{"userId", c.userId}, {"user_nick", c.nick}, {"content", c.content}, {"time", c.time}});
    return found;
}

QJsonArray SampleService::feedback() const
{
    QMutexLocker lock(&d->mutex);
    return d->feedbackList;
}

void SampleService::setLiveSwitch(const QString &value)
{
    QMutexLocker lock(&d->mutex);
    d->liveSwitch = value;
}

void SampleService::setSocialLoginPassword(const QString &password)
{
    QMutexLocker lock(&d->mutex);
    d->socialLoginPassword = password;
}

void SampleService::setSocialUserInfo(const QString &service, const QJsonObject &info)
{
    QMutexLocker lock(&d->mutex);
    d->social.setUserInfo(service, info);
}

void SampleService::setSocialSignInDenied(const QString &service, bool denied)
{
    QMutexLocker lock(&d->mutex);
    d->social.setDenied(service, denied);
}

QString SampleService::socialUid(const QString &service) const
{
    QMutexLocker lock(&d->mutex);
    return d->social.uid(service);
}

QUrl SampleService::socialSignInUrl(const QString &service, const QString &endpoint) const
{
    QUrl url = baseUrl();
    // For example, "/oauth/<service>/<endpoint>" under the base URL.
    url.setPath(QStringLiteral("/oauth/%1/%2").arg(service, endpoint));
    return url;
}

void SampleService::setStoreVersion(const QString &version, const QString &releaseNotes)
{
    QMutexLocker lock(&d->mutex);
    d->storeVersion = version;
    d->storeNotes = releaseNotes;
}

QStringList SampleService::contractViolations() const
{
    QMutexLocker lock(&d->mutex);
    QStringList texts;
    // Includes the announced violations as well as the unexpected ones.
    for (const Private::Violation &violation : d->violations)
        texts.append(violation.text);
    return texts;
}

QStringList SampleService::unexpectedContractViolations() const
{
    QMutexLocker lock(&d->mutex);
    QStringList texts;
    for (const Private::Violation &violation : d->violations)
        if (!violation.expected)
            texts.append(violation.text);
    return texts;
}

void SampleService::clearContractViolations()
{
    QMutexLocker lock(&d->mutex);
    d->violations.clear();
}

void SampleService::expectOffContract(const QString &path)
{
    QMutexLocker lock(&d->mutex);
    // Announcements may repeat: endExpectOffContract removes only one, so nested announcements for
    // one path stay in force until the last one ends.
    d->offContractPaths.append(path);
}

void SampleService::endExpectOffContract(const QString &path)
{
    QMutexLocker lock(&d->mutex);
    d->offContractPaths.removeOne(path);
}

// Announces the path for this object's lifetime and ends the announcement in the destructor.
SampleService::OffContract::OffContract(SampleService &service, QString path)
    : service(service)
    , path(std::move(path))
{
    service.expectOffContract(this->path);
}

SampleService::OffContract::~OffContract()
{
    service.endExpectOffContract(path);
}

void SampleService::setContractReporter(ContractReporter reporter)
{
    QMutexLocker lock(&reporterMutex());
    // The reporter is process-wide, so it is shared by every SampleService.
    contractReporter() = std::move(reporter);
}

QString SampleService::sampleVideoId(const QString &column) const
{
    const auto videos = d->catalogue.videosIn(column);
    // The first catalogue video of the column, or an empty string when the column has none.
    return videos.isEmpty() ? QString() : videos.first()->id;
}

QString SampleService::playSignatureKey(const QString &timeText)
{
    // Reads the bundled contract's signing constant rather than any service's own contract, so it
    // needs no instance.
    return Text::md5(timeText + RequestContract::bundled().signingConstant());
}
