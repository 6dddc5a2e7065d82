/*
 * Replays every reply of a locally started sample service through the client's record models over
 * real HTTP, and fails when a reply carries a key that no record reads. Each Replay row builds its
 * request from the test object, which may first fetch other replies for ids, names or links. The
 * row then fetches the bytes, decodes them, unwraps its root key with validateResult, and checks
 * that the built record is not empty. A Shape tree, assembled once in Shapes from the models'
 * field tables plus the keys read by hand, drives unreadKeys, which walks the JSON and collects
 * every path it does not cover. Matching ignoredKeys entries are dropped before the final check.
 * initTestCase must run first, because it starts the service and stores the token and login code
 * that later rows read.
 */
#include "AppManager.h"
#include "BaseUrlModel.h"
#include "ColumnModels.h"
#include "CommonMethod.h"
#include "CustomTagModel.h"
#include "HomeModels.h"
#include "LiveModels.h"
#include "MovieModel.h"
#include "PlayModels.h"
#include "RequestQuery.h"
#include "SampleService.h"
#include "ServiceConstants.h"
#include "StartupModels.h"
#include "TopicModels.h"
#include "XmlDictionary.h"

#include <QDate>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <functional>

// Every reply of the sample service that the client turns into a record, fetched over HTTP:
// a key the reply carries that its record (or an item record inside it) does not read is a
// field the client silently loses.
class ReplayTest;

namespace {

// What a record reads of a dictionary: its keys, and for keys holding a list of item records
// the shape of each item. A value the record keeps whole counts as read and is not entered.
struct Shape
{
    // Pointers in items and firstOfEveryKey are borrowed, not owned; they point at members of the
    // single static Shapes object, so they stay valid for the whole run.
    Shape(QStringList keys, QHash<QString, const Shape *> items = {}, const Shape *firstOfEveryKey = nullptr)
        : keys(std::move(keys))
        , items(std::move(items))
        , firstOfEveryKey(firstOfEveryKey)
    {}

    // Keys read directly: a key found only here counts as read, whatever its value, and its value
    // is not walked.
    QStringList keys;
    // Checked before keys, so a key in both is walked element by element. For example, movie lists
    // "details" in both, and each play source is then checked against playDetail.
    QHash<QString, const Shape *> items;
    // Every key of the dictionary whose value is a list gives a record of its first element.
    const Shape *firstOfEveryKey;
};

// Copies each key of a model's field table into QString form; order is irrelevant because
// unreadKeys only tests membership with contains.
template<class R>
QStringList keysOf(const FieldTable<R> &table)
{
    QStringList out;
    for (const QLatin1String key : table.keys())
        out << QString(key);
    return out;
}

// Shorthand for the field-table keys of record type R, taken from its static fields().
template<class R>
QStringList tableKeys()
{
    return keysOf(R::fields());
}

// Key set of RemoteModel::pagingFields(), added to each wrapper shape that reads those keys next
// to its own list.
QStringList paging()
{
    return keysOf(RemoteModel::pagingFields());
}

// Keys of a reply that the client has no use for, each with its reason.
struct Ignored
{
    // Must equal a Replay row's name exactly; everyReplyIsReadWhole compares the two with qstrcmp.
    const char *replay;
    // Written as unreadKeys writes paths: root first, then ".key" per level and "[]" per list
    // element, e.g. "tolva.list[].name".
    const char *path;
    // Documentation only; the test never reads it.
    const char *reason;
};
// Each entry silences one exact path for one row; the same key under another row or another path
// is still reported.
const Ignored ignoredKeys[] = {
    {"module switches", "tolva.list[].name",
     "switches are looked up by their own names; a group's name labels nothing"},
    {"watch history", "tolva.list[].breakPoint", "the resume point the client writes empty and never reads back"},
};

// Holds every shape in one object, so the addresses stored in items point at sibling members.
// Shapes are declared after the shapes they point to, and the one instance is a never-copied
// static, so those addresses do not move.
struct Shapes
{
    // Reused as the element of movie's "details" and of series' "list".
    Shape playDetail{tableKeys<MoviePlayDetailModel>()};
    // "details" is read by hand: the play sources when a list, the raw value otherwise.
    Shape movie{tableKeys<MovieListModel>() << "details", {{"details", &playDetail}}};
    // A paged list reply whose "list" elements are checked as movie records; many rows share it
    // through hasVideos.
    Shape movies{paging() + tableKeys<MovieModel>(), {{"list", &movie}}};
    Shape series{paging() + tableKeys<SeriesModel>(), {{"list", &playDetail}}};

    Shape urlEntry{tableKeys<UrlListModel>()};
    // Only the paging keys and "list" are read at the root; each list entry must match
    // UrlListModel's fields.
    Shape serviceTable{paging() << "list", {{"list", &urlEntry}}};
    Shape customTag{tableKeys<CustomTagModel>()};
    Shape customTags{paging() + tableKeys<CustomModel>(), {{"list", &customTag}}};
    // A plain key list, not a model table.
    Shape moduleSwitch{QStringList{"name", "value"}};
    // A group reads only "tagValue", so a group's "name" is reported as "tolva.list[].name";
    // ignoredKeys silences exactly that path for the module-switches row.
    Shape moduleGroup{QStringList{"tagValue"}, {{"tagValue", &moduleSwitch}}};
    Shape modules{paging() << "list", {{"list", &moduleGroup}}};
    Shape loadImage{tableKeys<LoadImageModel>()};
    Shape user{tableKeys<UserMessageModel>()};
    Shape oauth{tableKeys<VOauthModel>()};
    Shape response{tableKeys<ResponseModel>()};

    Shape poster{tableKeys<PosterListModel>()};
    Shape posters{paging() + tableKeys<PosterModel>(), {{"list", &poster}}};
    // Beyond the paging keys, any list-valued key is checked through its first element only, as a
    // movie. For the featured-videos row, a reply {"a":[x,y]} under root "list" checks x alone and
    // reports its unread keys as "list.a[0].key".
    Shape categoryBig{paging(), {}, &movie};
    Shape homeBlock{tableKeys<HomeMovieListModel>(), {{"list", &movie}}};
    // The home-sections row has an empty root, so paths from this shape start with "reply".
    Shape home{paging() << "list", {{"list", &homeBlock}}};
    Shape recommendGroup{tableKeys<RecommendForYouListModel>(), {{"video", &movie}}};
    Shape recommend{paging() << "list", {{"list", &recommendGroup}}};
    Shape hotWord{tableKeys<HotSearchListModel>()};
    Shape hotWords{paging() << "list", {{"list", &hotWord}}};

    Shape playUrl{tableKeys<MoviePlayUrlListModel>()};
    Shape playUrls{paging() + tableKeys<MoviePlayUrlModel>(), {{"list", &playUrl}}};
    Shape comment{tableKeys<UserCommentListModel>()};
    Shape comments{paging() + tableKeys<UserCommentModel>(), {{"list", &comment}}};

    // Shared by the channel "epgs", the guide, hot programmes and on-air lists.
    Shape programme{tableKeys<VideoListModel>()};
    // "m3u8" is read by hand, kept whole.
    Shape channel{tableKeys<ChannelEpgModel>() << "m3u8", {{"epgs", &programme}}};
    Shape channelGroup{tableKeys<ChannelListModel>(), {{"channels", &channel}}};
    Shape channelGroups{paging() << "list", {{"list", &channelGroup}}};
    Shape livePlay{paging() + tableKeys<LivePlayModel>(), {{"list", &channel}}};
    Shape guide{paging() + tableKeys<LiveDetailModel>(), {{"list", &programme}}};
    Shape hotProgrammes{paging() + tableKeys<VideoModel>(), {{"list", &programme}}};
    Shape onAir{tableKeys<RecommemndListModel>(), {{"epgs", &programme}}};
    Shape onAirList{paging() + tableKeys<RecomendModel>(), {{"list", &onAir}}};

    Shape subTab{QStringList{"value"}};
    // "tagSecValue" is in both keys and items; items wins, so each sub-tab is still checked.
    Shape tab{QStringList{"value", "tagSecValue"}, {{"tagSecValue", &subTab}}};
    Shape tabColumn{tableKeys<SubItemListModel>() << "tagValue", {{"tagValue", &tab}}};
    Shape tabs{paging() << "list", {{"list", &tabColumn}}};
    // "values" is read by hand, kept whole.
    Shape filterDimension{tableKeys<FilterDetailModel>() << "values"};
    Shape filterColumn{tableKeys<FilterListModel>(), {{"list", &filterDimension}}};
    Shape filters{paging() + tableKeys<FilterModel>(), {{"list", &filterColumn}}};
    Shape topEntry{tableKeys<TopListModel>()};
    Shape top{paging() + tableKeys<TopModel>(), {{"list", &topEntry}}};

    Shape topic{tableKeys<SpecialListModel>()};
    Shape topics{paging() + tableKeys<SpecialModel>(), {{"list", &topic}}};
    Shape topicPage{tableKeys<SpecialCategoryListModel>(), {{"list", &movie}}};
    Shape topicPages{paging() + tableKeys<SpecialCategoryModel>(), {{"list", &topicPage}}};
    Shape star{tableKeys<StarDetailModel>()};
    // Each element under "starProFile" is checked as a star.
    Shape stars{tableKeys<StarListModel>(), {{"starProFile", &star}}};
    Shape news{tableKeys<InformationListModel>()};
    Shape newsPage{paging() + tableKeys<InformationModel>(), {{"list", &news}}};
    // Plain keys; each element of "news" is checked as a news record.
    Shape sportsGroup{QStringList{"name_zh", "news"}, {{"news", &news}}};
    Shape sports{paging() << "list", {{"list", &sportsGroup}}};
};

// Built on first call as a function-local static, whose initialisation C++ makes thread-safe;
// returning a reference keeps the stored member addresses valid.
const Shapes &shapes()
{
    static const Shapes s;
    return s;
}

// "path.key" for every key of json that shape does not read, list positions written as [].
void unreadKeys(const QJsonValue &json, const Shape &shape, const QString &path, QSet<QString> &out)
{
    // Strings, numbers, null and bare arrays add nothing, so a list of scalars under an item key
    // is skipped silently.
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        // The path grows one segment per level: "tolva" becomes "tolva.list", then "tolva.list[]"
        // for its elements, then "tolva.list[].name".
        const QString at = path + u'.' + key;
        // Item keys come first; if the value is not an array, toArray yields an empty array and
        // the key reports nothing.
        if (const Shape *item = shape.items.value(key)) {
            for (const auto &element : it.value().toArray())
                unreadKeys(element, *item, at + QStringLiteral("[]"), out);
        } else if (shape.firstOfEveryKey && it.value().isArray()) {
            unreadKeys(it.value().toArray().first(), *shape.firstOfEveryKey, at + QStringLiteral("[0]"), out);
        } else if (!shape.keys.contains(key)) {
            out.insert(at);
        }
    }
}

// A request as the client sends it: method, address, and for a form its url-encoded body.
struct Sent
{
    // Defaults to GET with an empty body. A sent-lambda that returns a bare QString from api() or
    // fixed() converts to Sent through this constructor.
    Sent(QString url, QByteArray method = "GET", QByteArray form = {})
        : url(std::move(url))
        , method(std::move(method))
        , form(std::move(form))
    {}
    QString url;
    QByteArray method;
    QByteArray form;
};

// The keys stay in the URL query and the body is empty, so fetch sets no content type for these.
Sent post(const QString &url)
{
    return Sent(url, "POST");
}

struct Replay
{
    // Serves both as the QTest row name and as the key into ignoredKeys.
    const char *name;
    // The request as the interface contract has it (the service checks it).
    std::function<Sent(ReplayTest &)> sent;
    // Root key unwrapped with validateResult; empty for a reply read whole.
    QString root;
    // Shape of the unwrapped value, or of the whole reply when root is empty.
    const Shape *shape;
    // Builds the record the client builds; returns false when it came out empty.
    std::function<bool(const QJsonValue &)> build;
    // How the reply's bytes become JSON (the play-URL and ad servers speak their own forms).
    std::function<QJsonValue(const QByteArray &)> decode = {};
};

// Build check shared by the movie-list rows: true when MovieModel parsed a non-empty listArray.
bool hasVideos(const QJsonValue &json)
{
    return !MovieModel(json).listArray.isEmpty();
}

} // namespace

// Members are public because the row lambdas in replays(), defined outside the class, call them
// through a ReplayTest reference.
class ReplayTest : public QObject
{
    Q_OBJECT
public:
    // Started in initTestCase; every row talks to it.
    SampleService service;
    QNetworkAccessManager network;
    // Filled by service.signIn in initTestCase; it stays empty until then.
    QString token;
    // Taken from the login reply's user.code in initTestCase and sent by the access-token row.
    QString loginCode;

    // A service of the table with the client key pair and then the request's own keys.
    QString api(const char *serviceName, std::initializer_list<std::pair<QString, QString>> keys = {})
    {
        // The service URL is looked up by name. The key pair always comes first, then the given
        // keys in order; the related-videos row builds its own order instead.
        RequestQuery query(service.serviceUrl(QString::fromLatin1(serviceName)).toString());
        query.keyPair();
        for (const auto &[key, value] : keys)
            query.add(key, value);
        return query.url();
    }

    // Plain string concatenation: no separator is inserted between the base URL and the path.
    QString fixed(QLatin1StringView path) { return service.baseUrl().toString() + QString(path); }

    // Blocks in a local event loop until the reply finishes or five seconds pass.
    QByteArray fetch(const Sent &sent)
    {
        QNetworkRequest request{QUrl(sent.url)};
        // The form content type is set only when there is a body, so requests made with post()
        // carry none.
        if (!sent.form.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        // Qt leaves reply ownership to the caller; the unique_ptr deletes the reply when fetch
        // returns.
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, sent.method, sent.form));
        QEventLoop loop;
        connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Without this timer, a silent server would hang the test; after it fires the reply may
        // still be unfinished.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // A failure only warns, printing the URL without its query; whatever bytes arrived,
        // possibly none, go on for the row's own checks to report.
        if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
            qWarning("fetch failed: %s", qPrintable(sent.url.section(u'?', 0, 0)));
        return reply->readAll();
    }

    // Invalid JSON, or a top-level array, yields an empty object.
    QJsonObject fetchJson(const Sent &sent) { return QJsonDocument::fromJson(fetch(sent)).object(); }

    // The first value of key in the list of a list reply.
    QString firstOf(const Sent &sent, const char *key)
    {
        const QJsonArray list = fetchJson(sent).value("tolva").toObject().value("list").toArray();
        return list.isEmpty() ? QString() : list.first().toObject().value(QLatin1String(key)).toVariant().toString();
    }

    // First channel id of the first group in the live-category reply; used by the live-channel and
    // programme-guide rows.
    QString firstChannel()
    {
        const QJsonArray groups =
            fetchJson(post(api("epg.liveCate"))).value("tolva").toObject().value("list").toArray();
        return groups.first().toObject().value("channels").toArray().first().toObject().value("channelId").toString();
    }

    QString detail(const QString &column, const QString &id)
    {
        return api("video.detail", {{"columnType", column}, {"id", id}});
    }

    // The first play source of a series, as the episode module reads it from the detail.
    QString firstSource()
    {
        const QJsonObject video = fetchJson(detail(QStringLiteral("tv"), service.sampleVideoId(QStringLiteral("tv"))))
                                      .value("video")
                                      .toObject();
        return video.value("details").toArray().first().toObject().value("key_en").toString();
    }

    // The episodes of a series' first play source, as the episode module asks for them.
    QString episodes()
    {
        return api(
            "video.drama",
            {{"columnType", "tv"}, {"id", service.sampleVideoId(QStringLiteral("tv"))}, {"key_en", firstSource()}});
    }

    // st is computed once before the chain, so the st and stKey keys are both derived from the
    // same timestamp.
    QString playApi()
    {
        // The timestamp format and the signing function come from the service side, so the
        // signature matches what the sample service checks.
        const QString st = QDateTime::currentDateTime().toString(QString(ServiceConstants::playSignatureTimeFormat));
        return RequestQuery(fixed(ServiceConstants::playApiPath))
            .keyPair()
            .add(QStringLiteral("videoType"), QStringLiteral("tv"))
            .add(QStringLiteral("linkUrl"), firstOf(episodes(), "link"))
            .add(QStringLiteral("playId"), service.sampleVideoId(QStringLiteral("tv")))
            .add(QStringLiteral("source"), firstSource())
            .add(QStringLiteral("st"), st)
            .add(QStringLiteral("stKey"), SampleService::playSignatureKey(st))
            .url();
    }

    // The celebrity tab's page, as the column screen asks for it.
    Sent people()
    {
        return post(api("top.star", {{"columnType", "star"},
                                     {"pageNo", "1"},
                                     {"pageSize", "30"},
                                     {"type", ""},
                                     {"firstLeter", ""},
                                     {"region", ""}}));
    }

    // Shared by the topics row and by topic videos, which reads the first topic's id from it.
    Sent topics() { return post(api("edit.album", {{"columnType", "film"}, {"pageNo", "1"}, {"pageSize", "10"}})); }

private slots:
    // Runs once before all rows; see the definition below.
    void initTestCase();
    // prepareData runs before every data row, so each record is built from the state it sets up.
    void init() { AppManager::instance().prepareData(); }
    void everyReplyIsReadWhole_data();
    // One run per Replay row, selected by the row index.
    void everyReplyIsReadWhole();
};

namespace {

// The same identity is used to create the account in initTestCase and to sign in, so the
// credentials match.
const QString kDemoUser = QStringLiteral("demo@tolva.test");

// The reply is a top-level array of arrays; for [[a,b],[c]] this returns {"list":[a,c]}, which the
// root-less playUrls shape then reads.
QJsonValue playEntries(const QByteArray &bytes)
{
    // The client keeps the first entry of each inner list.
    QJsonArray firsts;
    for (const auto &inner : QJsonDocument::fromJson(bytes).array())
        firsts.append(inner.toArray().first());
    return QJsonObject{{"list", firsts}};
}

// Converts the XML read by XmlDictionary into an object, from which the row then unwraps
// "Background".
QJsonValue xmlReply(const QByteArray &bytes)
{
    return QJsonObject::fromVariantMap(XmlDictionary::read(bytes));
}

// A form as the login and registration screens post it: the keys in order, values escaped.
Sent form(const QString &url, const RequestQuery::Items &items)
{
    // Unlike post(), the keys travel in the body and the URL stays bare, so fetch sends the form
    // content type.
    return Sent(url, "POST", RequestQuery::encode(items).toUtf8());
}

// Built once on first call. The lambdas capture nothing and receive the test object at run time,
// so a request may itself fetch other replies.
const QList<Replay> &replays()
{
    // Bound to the static shapes, so each &s member stays valid inside the static rows.
    const Shapes &s = shapes();
    static const QList<Replay> rows{
        // Start-up.
        {"service table", [](ReplayTest &t) { return t.fixed(ServiceConstants::initPath); }, "tolva", &s.serviceTable,
         [](const QJsonValue &j) {
             // The temporary record is discarded at once; the check then looks in AppManager's
             // urlDictionary for the search service's entry.
             BaseUrlModel{j};
             return AppManager::instance().urlDictionary.contains(QStringLiteral("video.q"));
         }},
        {"custom tags",
         [](ReplayTest &t) { return post(RequestQuery(t.fixed(ServiceConstants::allTagPath)).keyPair().url()); },
         "tolva", &s.customTags,
         [](const QJsonValue &j) { return !CustomModel(j, QStringLiteral("x")).tagsArr.isEmpty(); }},
        {"module switches",
         [](ReplayTest &t) {
             // The module switches are asked for with columnType "ios"; the reply is unwrapped at
             // "tolva".
             return post(RequestQuery(t.fixed(ServiceConstants::menuConfigPath))
                             .keyPair()
                             .add(QStringLiteral("columnType"), QStringLiteral("ios"))
                             .url());
         },
         "tolva", &s.modules, [](const QJsonValue &j) { return !InitModuleModel(j).moduleDict.isEmpty(); }},
        {"loading image",
         [](ReplayTest &t) {
             // The only request without the key pair; its XML reply is decoded by xmlReply.
             return post(RequestQuery(t.fixed(ServiceConstants::adInfoPath))
                             .add(QStringLiteral("position"), QStringLiteral("bg_phone"))
                             .url());
         },
         "Background", &s.loadImage, [](const QJsonValue &j) { return LoadImageModel(j).loadImageUrl.isString(); },
         xmlReply},
        {"sign-in",
         [](ReplayTest &t) {
             // Repeats initTestCase's login with the same credentials, this time to check the user
             // record.
             return post(t.api("behavior.login",
                               {{"userId", kDemoUser}, {"userpwd", QStringLiteral("tolva123")}, {"isAuto", "1"}}));
         },
         "user", &s.user, [](const QJsonValue &j) { return !UserMessageModel(j).code.toString().isEmpty(); }},
        {"access token",
         [](ReplayTest &t) {
             // Plain GET carrying the loginCode stored by initTestCase.
             return Sent(t.api("oauth.accessToken", {{"code", t.loginCode}}));
         },
         "VOauth", &s.oauth, [](const QJsonValue &j) { return !VOauthModel(j).token.toString().isEmpty(); }},
        {"register",
         [](ReplayTest &t) {
             // keyPair is given a name argument here, unlike the other rows, and the keys are
             // posted as a form.
             return form(t.service.serviceUrl(QStringLiteral("behavior.register")).toString(),
                         RequestQuery()
                             .keyPair(QStringLiteral("AppKey"))
                             .add(QStringLiteral("userId"), QStringLiteral("replay@tolva.test"))
                             .add(QStringLiteral("userpwd"), QStringLiteral("secret12"))
                             .add(QStringLiteral("username"), QStringLiteral("replay@tolva.test"))
                             .add(QStringLiteral("email"), QStringLiteral("replay@tolva.test"))
                             .add(QStringLiteral("sex"), QStringLiteral("1"))
                             .add(QStringLiteral("birthday"), QStringLiteral("1990-01-01"))
                             .items());
         },
         "user", &s.user, [](const QJsonValue &j) { return !UserMessageModel(j).userId.toString().isEmpty(); }},
        {"social sign-in",
         [](ReplayTest &t) {
             // Posted as a form to a fixed path; userJson is sent as a JSON string value.
             return form(t.fixed(ServiceConstants::openLoginPath),
                         RequestQuery()
                             .keyPair()
                             .add(QStringLiteral("openName"), QStringLiteral("weibo_sina"))
                             .add(QStringLiteral("userJson"), QStringLiteral(R"({"openid":"77","nickname":"wb"})"))
                             .items());
         },
         "user", &s.user, [](const QJsonValue &j) { return !UserMessageModel(j).userId.toString().isEmpty(); }},
        {"nickname change",
         [](ReplayTest &t) {
             // Needs the token from initTestCase; the reply is unwrapped at "responseStatus".
             return post(RequestQuery(t.fixed(ServiceConstants::modifyNickPath))
                             .keyPair()
                             .add(QStringLiteral("token"), t.token)
                             .add(QStringLiteral("username"), QStringLiteral("新名字"))
                             .url());
         },
         "responseStatus", &s.response, [](const QJsonValue &j) { return ResponseModel(j).msg.isString(); }},

        // Home and search.
        {"posters",
         [](ReplayTest &t) {
             // The posters are asked for with columnType "index".
             return post(RequestQuery(t.fixed(ServiceConstants::posterPath))
                             .keyPair()
                             .add(QStringLiteral("columnType"), QStringLiteral("index"))
                             .url());
         },
         "tolva", &s.posters, [](const QJsonValue &j) { return !PosterModel(j).pListArray.isEmpty(); }},
        {"featured videos", [](ReplayTest &t) { return t.fixed(ServiceConstants::staticConfigPath); }, "list",
         &s.categoryBig, [](const QJsonValue &j) { return !CategoryBigModel(j).cateDict.isEmpty(); }},
        {"home sections",
         [](ReplayTest &t) { return RequestQuery(t.fixed(ServiceConstants::launcherIndexPath)).keyPair().url(); }, "",
         &s.home, [](const QJsonValue &j) { return !HomeMovieModel(j).movieTypeDict.isEmpty(); }},
        {"tag videos",
         [](ReplayTest &t) {
             // tagid is added as the integer 1, not as a string.
             return post(RequestQuery(t.fixed(ServiceConstants::tagVideoPath)).keyPair().add("tagid", 1).url());
         },
         "tolva", &s.movies, hasVideos},
        {"hot words",
         [](ReplayTest &t) { return post(RequestQuery(t.fixed(ServiceConstants::allWordsPath)).keyPair().url()); },
         "tolva", &s.hotWords, [](const QJsonValue &j) { return !HotSeachModel(j).hotSearchDic.value(100).isEmpty(); }},
        {"recommended for you",
         [](ReplayTest &t) {
             // GET with pageSize 1: a single group is enough to cover the keys of its items.
             return Sent(t.api("recmd.itu.mix", {{"token", t.token}, {"pageSize", "1"}, {"pageNo", "1"}}));
         },
         "tolva", &s.recommend, [](const QJsonValue &j) { return !RecommendForYouModel(j).listArray.isEmpty(); }},
        {"watch history",
         [](ReplayTest &t) {
             // initTestCase recorded the sample film as history, so this list is not empty; its
             // breakPoint key is ignored.
             return post(t.api("behavior.behavioral", {{"token", t.token},
                                                       {"pageSize", "30"},
                                                       {"pageNo", "1"},
                                                       {"behaviorType", "history"},
                                                       {"videoType", "all"}}));
         },
         "tolva", &s.movies, hasVideos},
        {"search",
         [](ReplayTest &t) {
             // Fetches the sample film's detail first and searches for its title, so the query
             // matches a known video.
             const QJsonObject film = t.fetchJson(t.detail("film", t.service.sampleVideoId("film")));
             return post(t.api("video.q", {{"pageNo", "1"},
                                           {"pageSize", "30"},
                                           {"columnType", "all"},
                                           {"key", film.value("video").toObject().value("title").toString()}}));
         },
         "tolva", &s.movies, hasVideos},

        // Playback and live.
        {"video detail", [](ReplayTest &t) { return Sent(t.detail("tv", t.service.sampleVideoId("tv"))); }, "video",
         &s.movie, [](const QJsonValue &j) { return MovieListModel(j).details.has_value(); }},
        {"episodes", [](ReplayTest &t) { return Sent(t.episodes()); }, "tolva", &s.series,
         [](const QJsonValue &j) { return !SeriesModel(j).seriesArr.isEmpty(); }},
        {"play addresses", [](ReplayTest &t) { return Sent(t.playApi()); }, "", &s.playUrls,
         [](const QJsonValue &j) { return !MoviePlayUrlModel(j).playUrlArr.isEmpty(); }, playEntries},
        {"comments",
         [](ReplayTest &t) {
             // Comments on the sample film, first page of ten.
             return Sent(t.api("video.comment", {{"commentType", "tolva"},
                                                 {"columnType", "film"},
                                                 {"videoId", t.service.sampleVideoId("film")},
                                                 {"pageNo", "1"},
                                                 {"pageSize", "10"}}));
         },
         "tolva", &s.comments, [](const QJsonValue &j) { return !UserCommentModel(j).commentListArr.isEmpty(); }},
        {"related videos",
         [](ReplayTest &t) {
             // The one request that puts its own keys before the key pair.
             return Sent(RequestQuery(t.service.serviceUrl(QStringLiteral("recmd.iti")).toString())
                             .add(QStringLiteral("videoId"), t.service.sampleVideoId("film"))
                             .add(QStringLiteral("columnType"), QStringLiteral("film"))
                             .keyPair()
                             .add(QStringLiteral("pageNo"), 1)
                             .add(QStringLiteral("pageSize"), 10)
                             .url());
         },
         "tolva", &s.movies, hasVideos},
        {"add comment",
         [](ReplayTest &t) {
             // Sent as GET with the token; only the response status is checked.
             return Sent(t.api("video.addComment", {{"columnType", "film"},
                                                    {"videoId", t.service.sampleVideoId("film")},
                                                    {"content", "好看"},
                                                    {"token", t.token}}));
         },
         "responseStatus", &s.response, [](const QJsonValue &j) { return ResponseModel(j).msg.isString(); }},
        {"channel groups", [](ReplayTest &t) { return post(t.api("epg.liveCate")); }, "tolva", &s.channelGroups,
         [](const QJsonValue &j) { return !ChannelModel(j).cctvArray.isEmpty(); }},
        {"live channel",
         [](ReplayTest &t) {
             // Needs firstChannel, which fetches the live categories first.
             return Sent(t.api("epg.myChannelEpg", {{"channelIds", t.firstChannel()}}));
         },
         "tolva", &s.livePlay, [](const QJsonValue &j) { return !LivePlayModel(j).listArray.isEmpty(); }},
        {"programme guide",
         [](ReplayTest &t) {
             // Asks for today's guide, formatted yyyy-MM-dd.
             return post(
                 t.api("epg.channelEpg", {{"channelId", t.firstChannel()},
                                          {"dates", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                                          {"type", "iPhone"}}));
         },
         "tolva", &s.guide, [](const QJsonValue &j) { return !LiveDetailModel(j).epgArr.isEmpty(); }},
        {"on air now",
         [](ReplayTest &t) {
             // First page of ten; each element's "epgs" is checked as programmes.
             return post(t.api("epg.currentHotEpg", {{"pageNo", "1"}, {"pageSize", "10"}}));
         },
         "tolva", &s.onAirList, [](const QJsonValue &j) { return !RecomendModel(j).recommendArr.isEmpty(); }},
        {"hot programmes",
         [](ReplayTest &t) {
             // First page of twenty across all columns.
             return post(t.api("epg.hotProgram", {{"pageNo", "1"}, {"pageSize", "20"}, {"columnType", "all"}}));
         },
         "tolva", &s.hotProgrammes, [](const QJsonValue &j) { return !VideoModel(j).videoArray.isEmpty(); }},
        {"today's picks",
         [](ReplayTest &t) {
             // Reuses the movies shape and the hasVideos check.
             return post(t.api("epg.watch.focus", {{"pageNo", "1"}, {"pageSize", "20"}, {"columnType", "all"}}));
         },
         "tolva", &s.movies, hasVideos},

        // Catalogue.
        {"column tabs",
         [](ReplayTest &t) {
             // Each column's tabs and sub-tabs are walked through tabColumn, tab and subTab.
             return post(t.api("edit.feature.config", {{"columnType", "all"}}));
         },
         "tolva", &s.tabs, [](const QJsonValue &j) { return !SubItemModel(j).itemsDic.isEmpty(); }},
        {"column filters", [](ReplayTest &t) { return post(t.api("video.column.category")); }, "tolva", &s.filters,
         [](const QJsonValue &j) { return !FilterModel(j).dataArray.isEmpty(); }},
        {"column videos",
         [](ReplayTest &t) {
             // Column videos for the film column, checked as a movie list.
             return post(t.api("edit.feature.detail",
                               {{"columnType", "film"}, {"tags", "全部"}, {"pageNo", "1"}, {"pageSize", "30"}}));
         },
         "tolva", &s.movies, hasVideos},
        {"sports groups",
         [](ReplayTest &t) {
             // Same service as column videos but sent as GET with the sports column; its reply has
             // the sports-group shape.
             return Sent(t.api("edit.feature.detail",
                               {{"columnType", "sports"}, {"tags", "足球"}, {"pageNo", "1"}, {"pageSize", "30"}}));
         },
         "tolva", &s.sports, [](const QJsonValue &j) { return !SportsTagModel(j).dataArray.isEmpty(); }},
        {"channel list",
         [](ReplayTest &t) {
             // Empty filter keys are still sent, as the channel screen sends them.
             return post(t.api("video.channel", {{"columnType", "tv"},
                                                 {"orderNo", "0"},
                                                 {"pageSize", "30"},
                                                 {"pageNo", "1"},
                                                 {"source", ""},
                                                 {"type", ""},
                                                 {"year", ""},
                                                 {"region", ""}}));
         },
         "tolva", &s.movies, hasVideos},
        {"children's list",
         [](ReplayTest &t) {
             // Same pattern with the children's column and two extra empty filters.
             return post(t.api("video.channel.childTech", {{"columnType", "childTech"},
                                                           {"pageSize", "30"},
                                                           {"pageNo", "1"},
                                                           {"type", ""},
                                                           {"year", ""},
                                                           {"region", ""},
                                                           {"ageSeg", ""},
                                                           {"firstLetter", ""}}));
         },
         "tolva", &s.movies, hasVideos},
        {"people", [](ReplayTest &t) { return t.people(); }, "tolva", &s.movies, hasVideos},
        {"one person",
         [](ReplayTest &t) {
             // Uses the name of the first entry on the people page; the reply is unwrapped at
             // "starProfile".
             return post(t.api("top.starProfile", {{"name", t.firstOf(t.people(), "name")}}));
         },
         "starProfile", &s.star, [](const QJsonValue &j) { return !StarDetailModel(j).name.toString().isEmpty(); }},
        {"people of a video",
         [](ReplayTest &t) {
             // Same name, sent to a fixed path; the group is unwrapped at "starProfileGroup".
             return post(RequestQuery(t.fixed(ServiceConstants::starProfilesPath))
                             .keyPair()
                             .add(QStringLiteral("name"), t.firstOf(t.people(), "name"))
                             .url());
         },
         "starProfileGroup", &s.stars, [](const QJsonValue &j) { return !StarListModel(j).starArray.isEmpty(); }},
        {"people's videos",
         [](ReplayTest &t) {
             // Videos related to the first person's name.
             return post(t.api("recmd.people.related", {{"pageSize", "30"},
                                                        {"pageNo", "1"},
                                                        {"columnType", "all"},
                                                        {"name", t.firstOf(t.people(), "name")}}));
         },
         "tolva", &s.movies, hasVideos},
        {"top list",
         [](ReplayTest &t) {
             // The top list is asked for with columnType "T" and dimension "N", first page of ten.
             return post(
                 t.api("top.cmmr", {{"columnType", "T"}, {"dimension", "N"}, {"pageSize", "10"}, {"pageNo", "1"}}));
         },
         "tolva", &s.top, [](const QJsonValue &j) { return !TopModel(j).dataArray.isEmpty(); }},
        {"topics", [](ReplayTest &t) { return t.topics(); }, "tolva", &s.topics,
         [](const QJsonValue &j) { return !SpecialModel(j).specArr.isEmpty(); }},
        {"topic videos",
         [](ReplayTest &t) {
             // albumId comes from the first topic in the topics reply.
             return post(t.api("edit.albumInfo", {{"columnType", "film"},
                                                  {"albumId", t.firstOf(t.topics(), "id")},
                                                  {"pageSize", "20"},
                                                  {"pageNo", "1"}}));
         },
         "tolva", &s.topicPages,
         [](const QJsonValue &j) { return !SpecialCategoryModel(j).specialCategoryArr.isEmpty(); }},
        {"news",
         [](ReplayTest &t) {
             // The address is composed from the base URL, the path prefix and a file name, not
             // taken from the service table.
             return post(RequestQuery(t.service.baseUrl().toString() + QString(ServiceConstants::composePathPrefix) +
                                      QStringLiteral("information.json"))
                             .keyPair()
                             .add(QStringLiteral("columnType"), QStringLiteral("information"))
                             .add(QStringLiteral("columnTag"), QStringLiteral("国内"))
                             .add(QStringLiteral("pageNo"), 1)
                             .add(QStringLiteral("pageSize"), 30)
                             .url());
         },
         "tolva", &s.newsPage, [](const QJsonValue &j) { return !InformationModel(j).informationArr.isEmpty(); }},
    };
    // Rows keep this order; the data function gives each its index.
    return rows;
}

} // namespace

void ReplayTest::initTestCase()
{
    // If the service fails to start, QVERIFY stops the whole test before any row runs.
    QVERIFY(service.start());
    service.addUser(kDemoUser, QStringLiteral("tolva123"));
    // The token comes straight from the service, not from an HTTP reply.
    token = service.signIn(kDemoUser);
    // Seeds the watch-history row with the sample film.
    service.setBehaviors(kDemoUser, QStringLiteral("history"), {service.sampleVideoId(QStringLiteral("film"))});
    // A real login over HTTP, only to capture the code the access-token row sends.
    const QJsonObject login = fetchJson(
        post(api("behavior.login", {{"userId", kDemoUser}, {"userpwd", QStringLiteral("tolva123")}, {"isAuto", "1"}})));
    loginCode = login.value("user").toObject().value("code").toString();
}

void ReplayTest::everyReplyIsReadWhole_data()
{
    // An int index is carried, so Replay needs no metatype registration.
    QTest::addColumn<int>("row");
    for (int i = 0; i < replays().size(); ++i)
        QTest::newRow(replays().at(i).name) << i;
}

void ReplayTest::everyReplyIsReadWhole()
{
    QFETCH(int, row);
    const Replay &replay = replays().at(row);
    // May itself fetch other replies to fill in ids, names or links.
    const Sent sent = replay.sent(*this);
    const QString url = sent.url;
    const QByteArray bytes = fetch(sent);
    // Without a decoder, the reply's top-level object is used; a non-object reply becomes an empty
    // object.
    const QJsonValue reply = replay.decode ? replay.decode(bytes) : QJsonValue(QJsonDocument::fromJson(bytes).object());
    const QJsonValue json = replay.root.isEmpty() ? reply : CommonMethod::validateResult(reply, replay.root);
    // On failure, the message shows the root and the first 200 bytes of the reply.
    QVERIFY2(json.isObject(), qPrintable(QStringLiteral("no \"%1\" in %2").arg(replay.root, QString(bytes.left(200)))));
    QVERIFY2(replay.build(json), "the record came out empty");

    QSet<QString> unread;
    // Paths start with the root key, or with "reply" when the whole reply is read.
    unreadKeys(json, *replay.shape, replay.root.isEmpty() ? QStringLiteral("reply") : replay.root, unread);
    // Only ignored entries whose row name matches are removed.
    for (const Ignored &ignored : ignoredKeys)
        if (qstrcmp(ignored.replay, replay.name) == 0)
            unread.remove(QLatin1String(ignored.path));
    QStringList found = unread.values();
    // Sorted so that the failure message lists the paths in a stable order.
    found.sort();
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 (%2): not read: %3")
                                             .arg(QString::fromUtf8(replay.name), url.section(u'?', 0, 0),
                                                  found.join(QStringLiteral(", ")))));
}

// Supplies main, which creates the application object and runs the test slots.
QTEST_MAIN(ReplayTest)
#include "tst_replay.moc"
