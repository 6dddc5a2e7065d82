// The endpoints of the sample service, grouped as the client meets them: start-up and
// accounts, home and search, playback and live, then the catalogue.
#include "Pictures.h"
#include "SampleServicePrivate.h"
#include "Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Local wall-clock time in the "yyyy-MM-dd HH:mm:ss" form that login times, behaviour records and
// feedback store; comments add ".0" after it.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// "全部" and an empty value mean no filter.
bool matches(const QString &wanted, const QString &actual)
{
    // Compares whole strings: matches("2014", "2014") is true and matches("2014", "2015") is
    // false. matches("", anything) is true, so a filter the client leaves out or sets to the
    // all-value lets every item through.
    return wanted.isEmpty() || wanted == QStringLiteral("全部") || wanted == actual;
}

// Builds a minimal UTF-8 page whose heading repeats the title. Both title and text are
// HTML-escaped, so a query value such as "<b>" shows as text rather than markup.
QByteArray htmlPage(const QString &title, const QString &text)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
        .toUtf8();
}

QString columnFromPath(const QString &path)
{
    // Takes the last path segment and drops its final five characters, the length of ".json": a
    // path ending "/news.json" gives "news".
    return path.mid(path.lastIndexOf(u'/') + 1).chopped(5);
}

} // namespace

// --- start-up and accounts ---------------------------------------------------------------

HttpReply SampleService::Private::serviceTable(const ServerRequest &request)
{
    // Every service name of the contract, at the address this service chose for it.
    QJsonArray list;
    // Each name becomes key, address and explanation. Dots in the name become path separators, so
    // a name "a.b.c" is listed at base() + "/api/v1/a/b/c.json". The order is the order
    // serviceNames() returns.
    for (const QString &name : contract.serviceNames())
        list.append(
            QJsonObject{{"key", name},
                        {"value", base() + QStringLiteral("/api/v1/%1.json").arg(QString(name).replace(u'.', u'/'))},
                        {"explain", name}});
    return tolva(list, request, 100, QStringLiteral("init"));
}

HttpReply SampleService::Private::allTags(const ServerRequest &request)
{
    QJsonArray list;
    // Counts from 1 in tag order. This is the same 1-based position that tagVideo reads from its
    // tagid parameter, so the two replies must keep one order of catalogue.tags().
    int sort = 1;
    // idlist joins the tag's video ids with commas. The add and edit times are fixed texts, not
    // taken from the catalogue.
    for (const CatalogueTag &tag : catalogue.tags())
        list.append(QJsonObject{{"addtime", "2015-01-10 09:00:00"},
                                {"editime", "2015-03-01 09:00:00"},
                                {"id", tag.id},
                                {"idlist", tag.videoIds.join(u',')},
                                {"online", "1"},
                                {"rule", ""},
                                {"sort", QString::number(sort++)},
                                {"tag", tag.tag},
                                {"type", "1"}});
    return tolva(list, request, 100, QStringLiteral("tag"));
}

HttpReply SampleService::Private::menuConfig(const ServerRequest &request)
{
    // The live switch carries the service's liveSwitch value, while the on-demand switch is fixed
    // at "0". Both sit in the one "module" element of the reply.
    const QJsonArray switches{QJsonObject{{"name", "直播"}, {"value", liveSwitch}},
                              QJsonObject{{"name", "点播"}, {"value", "0"}}};
    return tolva(QJsonArray{QJsonObject{{"name", "module"}, {"tagValue", switches}}}, request, 10,
                 QStringLiteral("ios"));
}

HttpReply SampleService::Private::adInfo(const ServerRequest &)
{
    // The welcome picture is asked at 640x1136 through the /img route. Its URL is HTML-escaped
    // because it goes into an XML attribute, where a bare "&" would break the document.
    const QString welcome = Catalogue::imageUrl(base(), QStringLiteral("welcome"), QStringLiteral("1"), 640, 1136);
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<Background bg_type_phone=\"1\" bg_welcome_phone=\"%1\"/>\n")
                            .arg(welcome.toHtmlEscaped());
    return HttpReply::text(200, xml.toUtf8(), "text/xml; charset=utf-8");
}

HttpReply SampleService::Private::storeLookup(const ServerRequest &request)
{
    QJsonArray results;
    // A result is returned only for the contract's store id. Any other id, including none, yields
    // resultCount 0 and an empty results list. trackId repeats the same id as a number.
    if (request.param(QStringLiteral("id")) == contract.storeId())
        results.append(QJsonObject{{"version", storeVersion},
                                   {"releaseNotes", storeNotes},
                                   {"trackName", "澜图影视"},
                                   {"trackId", contract.storeId().toLongLong()}});
    return HttpReply::json(json(QJsonObject{{"resultCount", int(results.size())}, {"results", results}}));
}

HttpReply SampleService::Private::login(const ServerRequest &request)
{
    SampleUser *user = findUser(request.param(QStringLiteral("userId")));
    // An unknown user and a wrong password give the same 1001 reply. On success the login time is
    // stamped, a sign-in code is issued and the state is saved before the user is returned with
    // that code.
    if (!user || !loginMatches(*user, request.param(QStringLiteral("userpwd"))))
        return status(request, QStringLiteral("1001"), QStringLiteral("用户名或密码错误"));
    user->lastLoginTime = now();
    const QString code = issueCode(*user);
    saveState();
    return ok(request, QJsonObject{{"user", userJson(*user, code)}});
}

HttpReply SampleService::Private::openLogin(const ServerRequest &request)
{
    // The user as the client describes it: {sex, openid, avatar, nickname, email, password}.
    const QString openName = request.param(QStringLiteral("openName"));
    // userJson arrives as JSON text inside one parameter. Text that is not an object yields an
    // empty object, so openid reads empty and the 1002 reply follows.
    const QJsonObject info = QJsonDocument::fromJson(request.param(QStringLiteral("userJson")).toUtf8()).object();
    const QString openId = info.value("openid").toString();
    if (openName.isEmpty() || openId.isEmpty())
        return status(request, QStringLiteral("1002"), QStringLiteral("第三方账号信息不完整"));
    // The account id joins the service name and the open id with an underscore: openName "svc" and
    // openid "42" give "svc_42". A first sign-in creates the account with the shared social
    // password and regType "2"; later sign-ins find it again.
    const QString userId = openName + u'_' + openId;
    SampleUser *user = findUser(userId);
    if (!user) {
        // The client signs social accounts in again at start with one shared password.
        user = &createUser(userId, socialLoginPassword);
        user->openName = openName;
        user->regType = QStringLiteral("2");
    }
    // Each sign-in brings the service's latest profile.
    user->username = info.value("nickname").toString();
    user->sex = info.value("sex").toString();
    user->avatarLink = info.value("avatar").toString();
    user->lastLoginTime = now();
    const QString code = issueCode(*user);
    saveState();
    return ok(request, QJsonObject{{"user", userJson(*user, code)}});
}

HttpReply SampleService::Private::accessToken(const ServerRequest &request)
{
    // A sign-in code is good for one token only.
    const QString userId = codes.take(request.param(QStringLiteral("code")));
    SampleUser *user = findUser(userId);
    if (!user)
        return status(request, QStringLiteral("1003"), QStringLiteral("授权码无效或已使用"));
    const QDateTime issued = QDateTime::currentDateTime();
    return ok(request, QJsonObject{{"VOauth", QJsonObject{{"freshToken", Text::md5(Text::uuid())},
                                                          {"timeInit", QString::number(issued.toSecsSinceEpoch())},
                                                          {"timeStr", "2592000"},
                                                          {"token", issueToken(*user)}}}});
}

HttpReply SampleService::Private::registerUser(const ServerRequest &request)
{
    // userId and email are trimmed; the password is kept exactly as sent.
    const QString userId = request.param(QStringLiteral("userId")).trimmed();
    const QString password = request.param(QStringLiteral("userpwd"));
    const QString email = request.param(QStringLiteral("email")).trimmed();
    if (userId.isEmpty() || password.isEmpty())
        return status(request, QStringLiteral("1004"), QStringLiteral("用户名和密码不能为空"));
    // Refuses an id that is already taken. It also refuses an email for which findUser already
    // finds a user, so one email does not lead to a second account.
    if (findUser(userId) || (!email.isEmpty() && findUser(email)))
        return status(request, QStringLiteral("1005"), QStringLiteral("该用户已存在"));
    SampleUser &user = createUser(userId, password);
    user.username = request.param(QStringLiteral("username"));
    user.email = email;
    user.sex = request.param(QStringLiteral("sex"));
    user.birthday = request.param(QStringLiteral("birthday"));
    user.lastLoginTime = now();
    const QString code = issueCode(user);
    saveState();
    return ok(request, QJsonObject{{"user", userJson(user, code)}});
}

HttpReply SampleService::Private::pwdForget(const ServerRequest &request)
{
    const QString email = request.param(QStringLiteral("email")).trimmed();
    const SampleUser *user = findUser(email);
    // Only a user with a stored email passes. Nothing else happens: the reply is the plain ok
    // envelope.
    if (!user || user->email.isEmpty())
        return status(request, QStringLiteral("1006"), QStringLiteral("该邮箱尚未注册"));
    return ok(request);
}

HttpReply SampleService::Private::loginOut(const ServerRequest &request)
{
    const QString token = request.param(QStringLiteral("token"));
    // An unknown token is refused before anything changes. A valid one is removed from tokens, so
    // later calls that carry it are refused.
    if (!userForToken(token))
        return refuseToken(request);
    tokens.remove(token);
    saveState();
    return ok(request);
}

HttpReply SampleService::Private::modifyNick(const ServerRequest &request)
{
    SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    // Trimmed, so a name made only of spaces counts as empty and gets 1007.
    const QString name = request.param(QStringLiteral("username")).trimmed();
    if (name.isEmpty())
        return status(request, QStringLiteral("1007"), QStringLiteral("昵称不能为空"));
    user->username = name;
    saveState();
    return ok(request, QJsonObject{{"user", userJson(*user)}});
}

HttpReply SampleService::Private::modifyPwd(const ServerRequest &request)
{
    SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    // The checks run in order: token, then old password, then a non-empty new password. The first
    // one that fails decides the reply.
    if (!passwordMatches(*user, request.param(QStringLiteral("old_userpwd"))))
        return status(request, QStringLiteral("1008"), QStringLiteral("原密码错误"));
    const QString fresh = request.param(QStringLiteral("new_userpwd"));
    if (fresh.isEmpty())
        return status(request, QStringLiteral("1009"), QStringLiteral("新密码不能为空"));
    // A fresh salt is drawn with every change, so setting the same password again still stores a
    // different hash.
    user->passwordSalt = Text::uuid();
    user->passwordHash = hashPassword(user->passwordSalt, fresh);
    saveState();
    return ok(request);
}

HttpReply SampleService::Private::modifyAvatar(const ServerRequest &request)
{
    // This request is a multipart form, so the token comes from its form part rather than from a
    // query parameter, and is trimmed before lookup.
    const QHash<QString, QByteArray> parts = request.multipartParts();
    SampleUser *user = userForToken(QString::fromUtf8(parts.value(QStringLiteral("token"))).trimmed());
    if (!user)
        return refuseToken(request);
    const QByteArray picture = parts.value(QStringLiteral("myfile"));
    if (picture.isEmpty())
        return status(request, QStringLiteral("1010"), QStringLiteral("没有收到头像图片"));
    // The picture bytes are kept in memory under the user id; avatar() serves them from the
    // /avatar/ path.
    avatars.insert(user->userId, picture);
    // The v parameter rises with each upload, so every new picture gets a link that differs from
    // the last one.
    user->avatarLink =
        QStringLiteral("%1/avatar/%2?v=%3").arg(base(), Text::escapeComponent(user->userId)).arg(++user->avatarVersion);
    saveState();
    return ok(request, QJsonObject{{"user", userJson(*user)}});
}

HttpReply SampleService::Private::addFeedBack(const ServerRequest &request)
{
    // Feedback may come from a signed-out user; a token that is sent must be valid.
    const QString token = request.param(QStringLiteral("token"));
    const SampleUser *user = userForToken(token);
    if (!token.isEmpty() && !user)
        return refuseToken(request);
    const QJsonDocument form = QJsonDocument::fromJson(request.param(QStringLiteral("feedbackJson")).toUtf8());
    // feedbackJson must parse as a JSON object; an array, a bare value or broken text gets 1011.
    // The object is stored as sent, with the sender and the time.
    if (!form.isObject())
        return status(request, QStringLiteral("1011"), QStringLiteral("反馈内容格式错误"));
    feedbackList.append(
        QJsonObject{{"userId", user ? user->userId : QString()}, {"feedback", form.object()}, {"time", now()}});
    saveState();
    return ok(request);
}

// --- home and search ---------------------------------------------------------------------

HttpReply SampleService::Private::staticConfig(const ServerRequest &)
{
    // The category blocks of the home, keyed the way the static configuration names them.
    const QList<QPair<QString, QString>> keys{{"tv", "tv"},
                                              {"movie", "film"},
                                              {"arts", "arts"},
                                              {"comic", "anime"},
                                              {"documentary", "documentary"},
                                              {"children", "childTech"},
                                              {"older", "older"}};
    // Each pair maps a block key of the static configuration to the catalogue column it shows;
    // "movie", for instance, shows column "film".
    QJsonObject blocks;
    for (const auto &[key, column] : keys) {
        QJsonArray videos;
        const auto inColumn = catalogue.videosIn(column);
        // At most six videos per block, fewer when the column holds fewer.
        for (qsizetype i = 0; i < qMin<qsizetype>(6, inColumn.size()); ++i)
            videos.append(catalogue.videoJson(*inColumn.at(i), base()));
        blocks.insert(key, videos);
    }
    return HttpReply::json(json(QJsonObject{{"list", blocks}}));
}

HttpReply SampleService::Private::posters(const ServerRequest &request)
{
    QJsonArray list;
    // n serves as id, position, sort and picture id. The pictures are asked at 640x320 and 200x100
    // under kind "poster", which picture() titles to match these four entries.
    auto poster = [&](int n, const QString &title, const QString &type, const QString &videoId, const QString &link) {
        list.append(
            QJsonObject{{"id", QString::number(n)},
                        {"title", title},
                        {"position", QString::number(n)},
                        {"bImage", Catalogue::imageUrl(base(), QStringLiteral("poster"), QString::number(n), 640, 320)},
                        {"sImage", Catalogue::imageUrl(base(), QStringLiteral("poster"), QString::number(n), 200, 100)},
                        {"videoType", type},
                        {"videoId", videoId},
                        {"webId", ""},
                        {"linkUrl", link},
                        {"description", title},
                        {"sort", QString::number(n)}});
    };
    // Needs at least 38 catalogue videos (indexes 1 and 37). picture() uses the same two indexes
    // to title posters "1" and "3", so both places must change together.
    const CatalogueVideo &film = catalogue.videos().at(1);
    const CatalogueVideo &tv = catalogue.videos().at(37);
    poster(1, film.title, film.classId, film.videoId, QString());
    // The shop poster carries type "AD" and a link to the shop page; the lottery poster carries
    // type "PRIZE" and no link.
    poster(2, QStringLiteral("澜图商城 新品上架"), QStringLiteral("AD"), QString(),
           base() + QStringLiteral("/site/shop.html"));
    poster(3, tv.title, tv.classId, tv.videoId, QString());
    poster(4, QStringLiteral("幸运大抽奖"), QStringLiteral("PRIZE"), QString(), QString());
    return tolva(list, request, 10, QStringLiteral("index"));
}

HttpReply SampleService::Private::launcherIndex(const ServerRequest &request)
{
    Q_UNUSED(request);
    // Sections in order: the news block first, then the seven columns below.
    QJsonArray sections;
    QJsonArray newsBlock;
    // The home shows its news as video items: only the keys a video item has.
    for (const CatalogueNews &item : catalogue.news()) {
        // Skips rather than stops, so every news item is scanned; only the first four of column
        // "information" are kept.
        if (item.column != QLatin1String("information") || newsBlock.size() >= 4)
            continue;
        const QJsonObject news = catalogue.newsJson(item, base());
        QJsonObject video;
        // Only these six keys are copied. A key the news JSON lacks yields an undefined value, and
        // inserting that leaves the key absent.
        for (const char *key : {"id", "title", "image", "url", "playCount", "videoType"})
            video.insert(QLatin1String(key), news.value(QLatin1String(key)));
        video.insert("lpic", news.value("image"));
        newsBlock.append(video);
    }
    sections.append(QJsonObject{{"name", "news"}, {"name_zh", "资讯"}, {"list", newsBlock}});
    for (const QString &column :
         {QStringLiteral("film"), QStringLiteral("tv"), QStringLiteral("arts"), QStringLiteral("anime"),
          QStringLiteral("documentary"), QStringLiteral("childTech"), QStringLiteral("older")}) {
        QJsonArray block;
        const auto videos = catalogue.videosIn(column);
        for (qsizetype i = 0; i < qMin<qsizetype>(6, videos.size()); ++i)
            block.append(catalogue.videoJson(*videos.at(i), base()));
        sections.append(QJsonObject{{"name", column}, {"name_zh", Catalogue::columnName(column)}, {"list", block}});
    }
    // This reply carries its list at the top level, not under "tolva".
    return HttpReply::json(json(QJsonObject{{"totalPage", 1},
                                            {"currentPage", 1},
                                            {"pageSize", int(sections.size())},
                                            {"totalrecords", int(sections.size())},
                                            {"systemTime", now()},
                                            {"type", "index"},
                                            {"list", sections}}));
}

HttpReply SampleService::Private::tagVideo(const ServerRequest &request)
{
    // tagid is the tag's 1-based position in the custom-tag reply.
    const int position = intParam(request, QStringLiteral("tagid"), 0);
    QList<const CatalogueVideo *> videos;
    // tagid=2 reads tags().at(1). Ids the catalogue does not know are skipped, so the list can be
    // shorter than the tag's idlist.
    if (position >= 1 && position <= catalogue.tags().size())
        for (const QString &id : catalogue.tags().at(position - 1).videoIds)
            if (const CatalogueVideo *video = catalogue.video(id))
                videos.append(video);
    QJsonArray list = videosJson(videos);
    // playCount comes as a number in most lists; here every other one is text, as real replies mix them.
    for (qsizetype i = 1; i < list.size(); i += 2) {
        QJsonObject o = list.at(i).toObject();
        o.insert("playCount", QString::number(o.value("playCount").toInt()));
        list.replace(i, o);
    }
    return tolva(list, request, 30, QStringLiteral("tag"));
}

HttpReply SampleService::Private::allWords(const ServerRequest &request)
{
    QJsonArray list;
    for (const CatalogueWord &word : catalogue.words()) {
        // Null rather than absent when the word has no picture, so the key is always present in
        // each element.
        const QJsonValue image =
            word.hasImage ? QJsonValue(Catalogue::imageUrl(base(), QStringLiteral("video"), word.videoId, 200, 150))
                          : QJsonValue(QJsonValue::Null);
        list.append(QJsonObject{
            {"word", word.word}, {"classId", word.classId}, {"videoId", word.videoId}, {"imageLink", image}});
    }
    return tolva(list, request, 100, QStringLiteral("words"));
}

HttpReply SampleService::Private::behavioral(const ServerRequest &request)
{
    // The token is checked before any list is read.
    const SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    const QString type = request.param(QStringLiteral("behaviorType"));
    const QString videoType = request.param(QStringLiteral("videoType"));
    QJsonArray list;
    // value() on a user or type without records gives an empty list, so the reply is then an empty
    // page.
    for (const SampleBehavior &b : behaviorLists.value(user->userId).value(type)) {
        const CatalogueVideo *video = catalogue.video(b.videoId);
        // Records whose video the catalogue no longer knows are dropped. videoType empty or "all"
        // passes every video; any other value needs the video's columns to contain it.
        if (!video || !(videoType.isEmpty() || videoType == QLatin1String("all") || video->columns.contains(videoType)))
            continue;
        QJsonObject o = catalogue.videoJson(*video, base());
        // Behaviour lists show the play count in allcount, and split by the record's time.
        o.insert("allcount", QString::number(video->playCount));
        o.insert("updateTime", b.time);
        o.insert("breakPoint", b.breakPoint);
        list.append(o);
    }
    // The behaviour type names the envelope, so history and collect replies differ in their type.
    return tolva(list, request, 30, type);
}

HttpReply SampleService::Private::addBehavioral(const ServerRequest &request)
{
    const SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    const QString type = request.param(QStringLiteral("behaviorType"));
    // Only the three kinds listed are stored; any other behaviorType gets 1012 and nothing
    // changes.
    if (type != QLatin1String("history") && type != QLatin1String("collect") && type != QLatin1String("recommend"))
        return status(request, QStringLiteral("1012"), QStringLiteral("行为类型错误"));
    const QJsonDocument doc = QJsonDocument::fromJson(request.param(QStringLiteral("behaviorJson")).toUtf8());
    const QJsonObject record = doc.object();
    // toVariant() lets videoId come as a JSON number or as text. A document that is not an object
    // yields an empty record, whose empty videoId fails the lookup below.
    const QString videoId = record.value("videoId").toVariant().toString();
    if (!doc.isObject() || !catalogue.video(videoId))
        return status(request, QStringLiteral("1013"), QStringLiteral("视频不存在"));
    QList<SampleBehavior> &list = behaviorLists[user->userId][type];
    // An earlier record of the same video is removed before the new one is put in front, so each
    // video appears at most once and the newest record comes first.
    list.removeIf([&](const SampleBehavior &b) { return b.videoId == videoId; });
    list.prepend({videoId, record.value("classId").toString(), record.value("subTitle").toVariant().toString(),
                  record.value("source").toString(), record.value("breakPoint").toVariant().toString(), now()});
    saveState();
    return ok(request);
}

HttpReply SampleService::Private::delBehavioral(const ServerRequest &request)
{
    const SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    // operator[] on both levels adds an empty list for a user or type not seen before.
    QList<SampleBehavior> &list = behaviorLists[user->userId][request.param(QStringLiteral("behaviorType"))];
    // delAll present with any value other than "0" clears the whole list and replies ok, even when
    // the list was already empty.
    if (request.hasParam(QStringLiteral("delAll")) && request.param(QStringLiteral("delAll")) != QLatin1String("0")) {
        list.clear();
    } else {
        // Two comma lists whose elements pair up by position: (classId, videoId).
        const QStringList classIds = request.param(QStringLiteral("classId")).split(u',');
        // classId "3,5" with videoId "12,v7" removes the record of video 12 in class 3 and of v7
        // in class 5. Unequal counts get 1015. Empty parameters split into one empty element each,
        // so they pass this check.
        const QStringList videoIds = request.param(QStringLiteral("videoId")).split(u',');
        if (classIds.size() != videoIds.size())
            return status(request, QStringLiteral("1015"), QStringLiteral("参数错误"));
        // An entry may name its video by either id; its class is the catalogue's, as the lists show it.
        auto sameVideo = [this](const SampleBehavior &b, const QString &videoId) {
            // When the stored record's id resolves, both ids are compared as catalogue entries, so
            // the catalogue's id and its videoId both match the same record. Otherwise the strings
            // are compared.
            const CatalogueVideo *stored = catalogue.video(b.videoId);
            return stored ? stored == catalogue.video(videoId) : b.videoId == videoId;
        };
        auto classOf = [this](const SampleBehavior &b) {
            const CatalogueVideo *video = catalogue.video(b.videoId);
            // The class is the catalogue's when the video is known, and the class stored with the
            // record otherwise.
            return video ? video->classId : b.classId;
        };
        qsizetype removed = 0;
        for (qsizetype i = 0; i < videoIds.size(); ++i)
            removed += list.removeIf(
                [&](const SampleBehavior &b) { return sameVideo(b, videoIds.at(i)) && classOf(b) == classIds.at(i); });
        // Nothing removed gets 1014, and the state is not saved.
        if (removed == 0)
            return status(request, QStringLiteral("1014"), QStringLiteral("记录不存在"));
    }
    saveState();
    return ok(request);
}

HttpReply SampleService::Private::recommendMix(const ServerRequest &request)
{
    // Two groups (3 + 4 videos) per page; a signed-in user's groups follow the genre last watched.
    QString genre;
    // The genre comes from the first history record, which addBehavioral keeps as the newest. No
    // token, no history or an unknown video leaves the genre empty.
    if (const SampleUser *user = userForToken(request.param(QStringLiteral("token"))))
        if (const auto history = behaviorLists.value(user->userId).value(QStringLiteral("history")); !history.isEmpty())
            if (const CatalogueVideo *last = catalogue.video(history.first().videoId))
                genre = last->genre;
    const int pageNo = qMax(1, intParam(request, QStringLiteral("pageNo"), 1));
    const auto &all = catalogue.videos();
    QList<const CatalogueVideo *> picks;
    for (qsizetype i = 0; i < all.size() && picks.size() < 7; ++i) {
        // Steps through the catalogue 13 at a time from an offset set by the page. With 50 videos
        // on page 1: i=0 gives 29, i=1 gives 42, i=2 gives 55 % 50 = 5. Another page starts the
        // walk elsewhere.
        const CatalogueVideo &video = all.at((i * 13 + pageNo * 29) % all.size());
        // With a genre, the first half of the walk takes only that genre. Past halfway any video
        // is accepted, so the seven places fill up. At most seven picks; fewer when the catalogue
        // is small.
        if (genre.isEmpty() || video.genre == genre || i > all.size() / 2)
            picks.append(&video);
    }
    const QJsonArray videos = videosJson(picks);
    QJsonArray first, second;
    for (qsizetype i = 0; i < videos.size(); ++i)
        (i < 3 ? first : second).append(videos.at(i));
    // The envelope is built from an empty page and then overwritten: two labelled groups, a fixed
    // 5 pages and 35 records (five pages of seven), and the asked page as currentPage.
    QJsonObject envelope = page(QJsonArray(), request, 1, QStringLiteral("mix"));
    envelope.insert("list", QJsonArray{QJsonObject{{"label", genre.isEmpty() ? QStringLiteral("热门推荐")
                                                                             : genre + QStringLiteral("推荐")},
                                                   {"video", first}},
                                       QJsonObject{{"label", "猜你喜欢"}, {"video", second}}});
    envelope.insert("totalPage", 5);
    envelope.insert("currentPage", pageNo);
    envelope.insert("totalrecords", 35);
    return HttpReply::json(json(QJsonObject{{"tolva", envelope}}));
}

HttpReply SampleService::Private::searchVideos(const ServerRequest &request)
{
    // Searches by key within columnType; pages of 30.
    return tolva(
        videosJson(catalogue.search(request.param(QStringLiteral("key")), request.param(QStringLiteral("columnType")))),
        request, 30);
}

HttpReply SampleService::Private::prizePage(const ServerRequest &request)
{
    // The lottery of the day: a wheel of prizes on the activity's orange; the query's day is shown.
    static const QStringList prizes{QStringLiteral("会员月卡"), QStringLiteral("观影券"),   QStringLiteral("谢谢参与"),
                                    QStringLiteral("积分×50"),  QStringLiteral("抽奖"),     QStringLiteral("周边礼包"),
                                    QStringLiteral("谢谢参与"), QStringLiteral("会员年卡"), QStringLiteral("积分×10")};
    QString cells;
    for (const QString &prize : prizes) {
        const bool draw = prize == QLatin1String("抽奖");
        cells += QStringLiteral("<div class=\"%1\">%2</div>")
                     .arg(draw ? QStringLiteral("cell draw") : QStringLiteral("cell"), prize.toHtmlEscaped());
    }
    // The time parameter is escaped and shown as the day of the month; nothing checks that it is a
    // day.
    const QString day = request.param(QStringLiteral("time")).toHtmlEscaped();
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>幸运大抽奖</title><style>"
                       "body{margin:0;background:#f08a3c;font-family:'WenQuanYi Micro Hei',sans-serif;"
                       "color:#fff;text-align:center}h1{margin:24px 0 6px;font-size:30px}p{margin:4px 0}"
                       ".grid{display:grid;grid-template-columns:repeat(3,80px);gap:8px;justify-content:center;"
                       "margin:18px 0}.cell{height:80px;line-height:80px;background:#fff3e0;color:#c0501c;"
                       "border-radius:10px;font-size:15px}.draw{background:#e6162d;color:#fff;font-size:22px;"
                       "font-weight:bold}</style></head><body><h1>幸运大抽奖</h1>"
                       "<p>每天都有机会抽中会员卡！</p><div class=\"grid\">%1</div>"
                       "<p>本月 %2 日 · 今日剩余 3 次抽奖机会</p></body></html>")
            .arg(cells, day);
    return HttpReply::text(200, page.toUtf8(), "text/html; charset=utf-8");
}

HttpReply SampleService::Private::sharePage(const ServerRequest &request)
{
    // Stand-ins of the services' web share pages: they show what was shared.
    const QString service = request.path.mid(QStringLiteral("/share/").size());
    const QString name = service == QLatin1String("weibo")   ? QStringLiteral("新浪微博")
                         : service == QLatin1String("qzone") ? QStringLiteral("QQ空间")
                                                             : QString();
    if (name.isEmpty())
        return HttpReply::text(404, "not found\n");
    QString text = request.param(QStringLiteral("title"));
    // summary and url are added after the title, each behind a single space, and only when not
    // empty.
    for (const char *key : {"summary", "url"}) {
        const QString value = request.param(QString::fromLatin1(key));
        if (!value.isEmpty())
            text += u' ' + value;
    }
    return HttpReply::text(200, htmlPage(QStringLiteral("分享到") + name, text), "text/html; charset=utf-8");
}

// --- playback, comments and live ---------------------------------------------------------

HttpReply SampleService::Private::videoDetail(const ServerRequest &request)
{
    // The player's and the episode module's requests are signed; a signature that is sent must hold.
    if (request.hasParam(QStringLiteral("st")) || request.hasParam(QStringLiteral("stKey"))) {
        const QString st = request.param(QStringLiteral("st"));
        if (st.isEmpty() || request.param(QStringLiteral("stKey")) != SampleService::playSignatureKey(st))
            return status(request, QStringLiteral("403"), QStringLiteral("签名校验失败"));
    }
    // The third argument asks videoJson for the detailed form of the video.
    const CatalogueVideo *video = catalogue.video(request.param(QStringLiteral("id")));
    if (!video)
        return status(request, QStringLiteral("404"), QStringLiteral("视频不存在"));
    return HttpReply::json(json(QJsonObject{{"video", catalogue.videoJson(*video, base(), true)}}));
}

HttpReply SampleService::Private::videoDrama(const ServerRequest &request)
{
    const CatalogueVideo *video = catalogue.video(request.param(QStringLiteral("id")));
    const QJsonArray episodes =
        video ? catalogue.episodesJson(*video, request.param(QStringLiteral("key_en")), base()) : QJsonArray();
    return tolva(episodes, request, 2000);
}

QList<SampleComment> SampleService::Private::commentsOf(const QString &videoId) const
{
    QList<SampleComment> list;
    const CatalogueVideo *video = catalogue.video(videoId);
    if (!video)
        return list;
    // Stored comments come first, newest first since addComment prepends. They match the video
    // under either of its ids.
    for (const SampleComment &c : comments)
        if (c.videoId == video->id || c.videoId == video->videoId)
            list.append(c);
    // A few seeded comments per video, older than anything added.
    const int seeded = 3 + video->id.toInt() % 23;
    const QStringList texts = catalogue.commentSeeds();
    const QStringList nicks = catalogue.nicknames();
    QDateTime time = QDateTime(QDate(2015, 3, 20), QTime(21, 30, 0));
    for (int i = 0; i < seeded; ++i) {
        // The steps add up: the first comment is 5 hours before the fixed start, the next a
        // further 5 h 5 min 17 s before that. So the seeded comments run from newer to older.
        time = time.addSecs(-(3600 * 5 + i * 317));
        // The text index is offset by the video id, so neighbouring videos start at different
        // texts. User ids run u100, u101 and on, each with its own avatar picture.
        list.append(
            {video->id, video->classId, QStringLiteral("u%1").arg(100 + i), nicks.at(i % nicks.size()),
             Catalogue::imageUrl(base(), QStringLiteral("avatar"), QStringLiteral("u%1").arg(100 + i), 120, 120),
             texts.at((video->id.toInt() + i) % texts.size()),
             time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".0")});
    }
    return list;
}

HttpReply SampleService::Private::videoComments(const ServerRequest &request)
{
    QJsonArray list;
    for (const SampleComment &c : commentsOf(request.param(QStringLiteral("videoId"))))
        list.append(QJsonObject{{"classId", c.classId},
                                {"user_nick", c.nick},
                                {"time", c.time},
                                {"content", c.content},
                                {"clientIp", "127.0.0.1"},
                                {"userId", c.userId},
                                {"videoId", c.videoId},
                                {"avatar", c.avatar}});
    // The envelope is named "tolva"; pages of 10.
    return tolva(list, request, 10, QStringLiteral("tolva"));
}

HttpReply SampleService::Private::addComment(const ServerRequest &request)
{
    const SampleUser *user = userForToken(request.param(QStringLiteral("token")));
    if (!user)
        return refuseToken(request);
    const CatalogueVideo *video = catalogue.video(request.param(QStringLiteral("videoId")));
    if (!video)
        return status(request, QStringLiteral("1013"), QStringLiteral("视频不存在"));
    const QString content = request.param(QStringLiteral("content")).trimmed();
    if (content.isEmpty())
        return status(request, QStringLiteral("1015"), QStringLiteral("评论内容不能为空"));
    // Prepended, so commentsOf lists the newest added comment first. The avatar is whatever
    // userJson gives as avatarImgLink for this user.
    comments.prepend({video->id, video->classId, user->userId, user->username,
                      userJson(*user).value("avatarImgLink").toString(), content, now() + QStringLiteral(".0")});
    saveState();
    return ok(request);
}

HttpReply SampleService::Private::relatedVideos(const ServerRequest &request)
{
    return tolva(videosJson(catalogue.related(request.param(QStringLiteral("videoId")))), request, 10);
}

HttpReply SampleService::Private::peopleRelated(const ServerRequest &request)
{
    // Names are split on commas, with empty items dropped.
    const QStringList names = request.param(QStringLiteral("name")).split(u',', Qt::SkipEmptyParts);
    return tolva(videosJson(catalogue.byPeople(names, request.param(QStringLiteral("columnType")))), request, 30);
}

HttpReply SampleService::Private::starProfiles(const ServerRequest &request)
{
    const QStringList names = request.param(QStringLiteral("name")).split(u',', Qt::SkipEmptyParts);
    QJsonArray profiles;
    // Each name is trimmed before lookup and unknown names are skipped. The group's name still
    // joins the names as sent.
    for (const QString &name : names)
        if (const CataloguePerson *person = catalogue.person(name.trimmed()))
            profiles.append(catalogue.personJson(*person, base()));
    return HttpReply::json(json(QJsonObject{
        {"starProfileGroup", QJsonObject{{"id", "1"}, {"name", names.join(u',')}, {"starProFile", profiles}}}}));
}

HttpReply SampleService::Private::playApi(const ServerRequest &request)
{
    const QString st = request.param(QStringLiteral("st"));
    // Unlike videoDetail, the signature is required here: a missing st fails too.
    if (st.isEmpty() || request.param(QStringLiteral("stKey")) != SampleService::playSignatureKey(st))
        return status(request, QStringLiteral("403"), QStringLiteral("签名校验失败"));
    const QString link = request.param(QStringLiteral("linkUrl"));
    // The news pattern is tried first. The episode pattern needs three parts after /site/: source
    // key, video id and episode number.
    static const QRegularExpression episodePattern(
        QStringLiteral("/site/([A-Za-z0-9_]+)/([A-Za-z0-9_]+)/(\\d+)\\.html$"));
    static const QRegularExpression newsPattern(QStringLiteral("/site/news/(\\d+)\\.html$"));
    const QString ua = QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 8_1 like Mac OS X)");
    // Each call returns an array holding one object, and entries.append() adds that array as a
    // single element, so the reply is an array of one-object arrays. st is echoed, and
    // currentTimer is the reply time in epoch seconds.
    auto entry = [&](const QString &high, int order, const QString &address, const QString &source) {
        return QJsonArray{QJsonObject{{"high", high},
                                      {"orderNum", QString::number(order)},
                                      {"iphone", address},
                                      {"link", link},
                                      {"links", QJsonArray{address}},
                                      {"source", source},
                                      {"webSite", source},
                                      {"client_url", ""},
                                      {"userAgent", ua},
                                      {"currentTimer", QString::number(QDateTime::currentSecsSinceEpoch())},
                                      {"et", ""},
                                      {"st", st}}};
    };
    QJsonArray entries;
    const QString mediaBase = base() + QStringLiteral("/media/");
    if (const auto m = newsPattern.match(link); m.hasMatch() && catalogue.newsItem(m.captured(1))) {
        // A known news item gets one standard-quality clip, chosen by the news id; its source is
        // the request's source parameter.
        entries.append(entry(QStringLiteral("标清"), 1, mediaBase + MediaLibrary::clip(m.captured(1).toInt()),
                             request.param(QStringLiteral("source"))));
    } else if (const auto e = episodePattern.match(link); e.hasMatch()) {
        const CatalogueVideo *video = catalogue.video(e.captured(2));
        const int episode = e.captured(3).toInt();
        // Known means the video exists, the episode lies in 1..episodes, and the link's source key
        // is one of the video's sources. Anything else leaves the reply an empty array.
        const bool known = video && episode >= 1 && episode <= video->episodes &&
                           std::any_of(video->sources.begin(), video->sources.end(),
                                       [&](const CatalogueSource &s) { return s.keyEn == e.captured(1); });
        if (known) {
            const QString source = e.captured(1);
            // Real sources give every episode addresses of its own (the resume key is the address),
            // even where the media behind them is shared.
            const QString own = QStringLiteral("?video=%1&episode=%2").arg(video->id).arg(episode);
            // For video 12, episode 3, the first quality is clip(15) with "?video=12&episode=3"
            // appended. The two playlists get the same suffix, and the three qualities are ordered
            // 1 to 3.
            entries.append(entry(QStringLiteral("超清"), 1,
                                 mediaBase + MediaLibrary::clip(video->id.toInt() + episode) + own, source));
            entries.append(entry(QStringLiteral("高清"), 2, mediaBase + MediaLibrary::vodPlaylist(true) + own, source));
            entries.append(
                entry(QStringLiteral("标清"), 3, mediaBase + MediaLibrary::vodPlaylist(false) + own, source));
        }
    }
    // A bare JSON array, not wrapped in the paging envelope the other lists use.
    return HttpReply::json(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

HttpReply SampleService::Private::compose(const ServerRequest &request)
{
    QString column = columnFromPath(request.path);
    // The news path serves the catalogue column "information"; every other file name is used as
    // the column unchanged.
    if (column == QLatin1String("news"))
        column = QStringLiteral("information");
    // Only values the catalogue knows as tags filter; others (a column's own name) pass.
    QSet<QString> known;
    // Tags, type names and sub-kinds of all news items, across all columns, form the set of values
    // that may filter.
    for (const CatalogueNews &item : catalogue.news())
        known << item.tag << item.typeName << item.sub;
    QStringList filters;
    // A parameter that is empty or unknown is dropped; columnTag set to a column's own name is
    // unknown and drops out.
    for (const QString &key : {QStringLiteral("columnTag"), QStringLiteral("typeName"), QStringLiteral("tagName")})
        if (const QString value = request.param(key); !value.isEmpty() && known.contains(value))
            filters.append(value);
    QJsonArray list;
    for (const CatalogueNews &item : catalogue.news()) {
        if (item.column != column)
            continue;
        // Each kept filter must equal one of the item's tag, type name or sub-kind. With no
        // filters all_of is true, so the whole column is listed.
        if (std::all_of(filters.begin(), filters.end(),
                        [&](const QString &f) { return f == item.tag || f == item.typeName || f == item.sub; }))
            list.append(catalogue.newsJson(item, base()));
    }
    return tolva(list, request, 30, column);
}

HttpReply SampleService::Private::liveCate(const ServerRequest &request)
{
    // The five group ids the reply knows, with their display names.
    const QHash<QString, QString> groupNames{
        {"HOT", "热门"}, {"SATELLITE", "卫视"}, {"CCTV", "央视"}, {"PLACE", "地方"}, {"DIGITAL", "数字"}};
    // Asked for one kind, that group comes first; asked for all, the groups stand where the
    // client's records look for them: hot, national, satellite, digital, local.
    QStringList wanted = request.param(QStringLiteral("typeIds")).split(u',', Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        wanted = QStringList{"HOT", "CCTV", "SATELLITE", "DIGITAL", "PLACE"};
    const QDateTime at = QDateTime::currentDateTime();
    QJsonArray groups;
    for (const QString &group : wanted) {
        // Unknown ids are skipped. A repeated id repeats its group.
        if (!groupNames.contains(group))
            continue;
        QJsonArray channels;
        for (const CatalogueChannel &channel : catalogue.channels())
            if (channel.group == group || (group == QLatin1String("HOT") && channel.id.toInt() % 4 == 1))
                channels.append(catalogue.channelJson(channel, base(), at));
        groups.append(QJsonObject{{"type", group}, {"zh_name", groupNames.value(group)}, {"channels", channels}});
    }
    return tolva(groups, request, 10, QStringLiteral("live"));
}

HttpReply SampleService::Private::myChannelEpg(const ServerRequest &request)
{
    const QDateTime at = QDateTime::currentDateTime();
    QJsonArray list;
    // Ids are trimmed and unknown ones skipped; the reply keeps the order asked.
    for (const QString &id : request.param(QStringLiteral("channelIds")).split(u',', Qt::SkipEmptyParts))
        if (const CatalogueChannel *channel = catalogue.channel(id.trimmed())) {
            QJsonObject o = catalogue.channelJson(*channel, base(), at);
            const CatalogueProgramme current = catalogue.onAir(channel->id, at);
            // epgs holds only the programme on air at that instant.
            o.insert("epgs", QJsonArray{catalogue.programmeJson(current, *channel, base(), at)});
            list.append(o);
        }
    return tolva(list, request, 30, QStringLiteral("live"));
}

HttpReply SampleService::Private::channelEpg(const ServerRequest &request)
{
    // Guides exist for the days the guide's tabs show: yesterday, today and the five days after.
    const QDate day = QDate::fromString(request.param(QStringLiteral("dates")), QStringLiteral("yyyy-MM-dd"));
    const QDate today = QDate::currentDate();
    const CatalogueChannel *channel = catalogue.channel(request.param(QStringLiteral("channelId")));
    QJsonArray list;
    if (channel && day.isValid() && day >= today.addDays(-1) && day <= today.addDays(5)) {
        const QDateTime at = QDateTime::currentDateTime();
        for (const CatalogueProgramme &programme : catalogue.guide(channel->id, day))
            list.append(catalogue.programmeJson(programme, *channel, base(), at));
    }
    return tolva(list, request, 100, QStringLiteral("epg"));
}

HttpReply SampleService::Private::currentHotEpg(const ServerRequest &request)
{
    const QDateTime at = QDateTime::currentDateTime();
    QJsonArray list;
    // One item per channel, built from its programme on air.
    for (const CatalogueChannel &channel : catalogue.channels()) {
        const CatalogueProgramme programme = catalogue.onAir(channel.id, at);
        const QJsonObject entry = catalogue.programmeJson(programme, channel, base(), at);
        // A programme on air carries its times in its guide entry, not beside its title.
        QJsonObject item;
        // Keys the guide entry lacks stay absent from the item. The full entry, times included,
        // goes under epgs, and playInfo names the channel.
        for (const char *key : {"id", "title", "director", "actor", "classId", "imageLink", "lpic", "videoId", "desc",
                                "bpic", "webImgLink", "type"})
            item.insert(QLatin1String(key), entry.value(QLatin1String(key)));
        item.insert("epgs", QJsonArray{entry});
        item.insert("playInfo", channel.zhName);
        list.append(item);
    }
    return tolva(list, request, 10, QStringLiteral("hot"));
}

HttpReply SampleService::Private::hotProgram(const ServerRequest &request)
{
    const QDateTime at = QDateTime::currentDateTime();
    QJsonArray list;
    // One programme per channel, the one on air now; pages of 20.
    for (const CatalogueChannel &channel : catalogue.channels())
        list.append(catalogue.programmeJson(catalogue.onAir(channel.id, at), channel, base(), at));
    return tolva(list, request, 20, QStringLiteral("hot"));
}

HttpReply SampleService::Private::watchFocus(const ServerRequest &request)
{
    // Today's picks: the catalogue titles the channels show today.
    const QString column = request.param(QStringLiteral("columnType"));
    QList<const CatalogueVideo *> picks;
    // Today's guide of every channel is scanned. A video appears once, at its first showing, when
    // it passes the same column filter as the behaviour lists.
    for (const CatalogueChannel &channel : catalogue.channels())
        for (const CatalogueProgramme &programme : catalogue.guide(channel.id, QDate::currentDate()))
            if (const CatalogueVideo *video = catalogue.video(programme.videoId))
                if (!picks.contains(video) &&
                    (column.isEmpty() || column == QLatin1String("all") || video->columns.contains(column)))
                    picks.append(video);
    return tolva(videosJson(picks), request, 20);
}

// --- catalogue ---------------------------------------------------------------------------

HttpReply SampleService::Private::featureConfig(const ServerRequest &request)
{
    const QString wanted = request.param(QStringLiteral("columnType"));
    // The eleven columns, in reply order.
    const QStringList columns{"film",  "tv",     "arts",        "anime", "documentary", "childTech",
                              "older", "sports", "information", "joy",   "star"};
    QJsonArray list;
    for (const QString &column : columns) {
        // Empty or "all" lists every column. "topic" matches none of them and yields only the
        // topic block below.
        if (!wanted.isEmpty() && wanted != QLatin1String("all") && wanted != column)
            continue;
        QJsonArray tags;
        for (const QString &tag : catalogue.columnTags(column)) {
            QJsonObject value{{"value", tag}};
            // The football tag carries the league names as a second level under tagSecValue.
            if (tag == QStringLiteral("足球")) {
                QJsonArray second;
                for (const QString &league : Catalogue::footballLeagues())
                    second.append(QJsonObject{{"value", league}});
                value.insert("tagSecValue", second);
            }
            tags.append(value);
        }
        // The star column has its own display name; the others take theirs from
        // Catalogue::columnName.
        const QString name = column == QLatin1String("star") ? QStringLiteral("明星秀") : Catalogue::columnName(column);
        list.append(QJsonObject{{"name", column}, {"name_zh", name}, {"tagValue", tags}});
    }
    // The topics screen's tab titles, in the order of the columns its tabs ask for (film, tv,
    // anime, arts, documentary, older, childTech, wards).
    if (wanted.isEmpty() || wanted == QLatin1String("all") || wanted == QLatin1String("topic")) {
        QJsonArray topics;
        for (const char *title : {"电影", "电视剧", "动漫", "综艺", "纪录片", "老年", "少儿", "获奖"})
            topics.append(QJsonObject{{"value", QString::fromUtf8(title)}});
        list.append(QJsonObject{{"name", "topic"}, {"name_zh", QStringLiteral("专题")}, {"tagValue", topics}});
    }
    return tolva(list, request, 30);
}

HttpReply SampleService::Private::columnCategory(const ServerRequest &request)
{
    QJsonArray list;
    const QStringList years{"全部", "2015", "2014", "2013", "2012", "2011", "2010"};
    const QStringList regionValues{"全部", "内地", "香港", "台湾", "美国", "韩国", "日本"};
    // Ids run 1 to 7 for the columns in loop order, and the star block takes 8.
    int id = 1;
    for (const QString &column :
         {QStringLiteral("film"), QStringLiteral("tv"), QStringLiteral("arts"), QStringLiteral("anime"),
          QStringLiteral("documentary"), QStringLiteral("childTech"), QStringLiteral("older")}) {
        // The type filter lists the all-value and then the column's tags. Year and region are the
        // same fixed lists for every column.
        QJsonArray filters{
            QJsonObject{{"name", "类型"},
                        {"filed", "type"},
                        {"values", QJsonArray::fromStringList(QStringList{"全部"} + catalogue.columnTags(column))}},
            QJsonObject{{"name", "年代"}, {"filed", "year"}, {"values", QJsonArray::fromStringList(years)}},
            QJsonObject{{"name", "地区"}, {"filed", "region"}, {"values", QJsonArray::fromStringList(regionValues)}},
        };
        // Only childTech adds an age filter.
        if (column == QLatin1String("childTech"))
            filters.append(QJsonObject{
                {"name", "年龄段"}, {"filed", "ageSeg"}, {"values", QJsonArray{"全部", "0-3岁", "4-6岁", "7-12岁"}}});
        list.append(QJsonObject{{"id", QString::number(id++)},
                                {"name", column},
                                {"name_zh", Catalogue::columnName(column)},
                                {"list", filters}});
    }
    // The star column filters its people (top.star) by profession, region and first letter.
    {
        QStringList professions{QStringLiteral("全部")}, letters{QStringLiteral("全部")};
        for (const CataloguePerson &person : catalogue.people()) {
            // Professions keep the order in which they first appear among the people.
            if (!professions.contains(person.profession))
                professions.append(person.profession);
            if (!letters.contains(person.firstLetter))
                letters.append(person.firstLetter);
        }
        // Letters are sorted after the all-value, which stays first.
        std::sort(letters.begin() + 1, letters.end());
        const QJsonArray filters{
            QJsonObject{{"name", "职业"}, {"filed", "type"}, {"values", QJsonArray::fromStringList(professions)}},
            QJsonObject{{"name", "地区"},
                        {"filed", "region"},
                        {"values", QJsonArray::fromStringList(QStringList{"全部"} + catalogue.columnTags("star"))}},
            QJsonObject{{"name", "字母"}, {"filed", "firstLetter"}, {"values", QJsonArray::fromStringList(letters)}},
        };
        list.append(
            QJsonObject{{"id", QString::number(id++)}, {"name", "star"}, {"name_zh", "明星秀"}, {"list", filters}});
    }
    return tolva(list, request, 30);
}

HttpReply SampleService::Private::featureDetail(const ServerRequest &request)
{
    const QString column = request.param(QStringLiteral("columnType"));
    const QString tag = request.param(QStringLiteral("tags"));
    if (column == QLatin1String("sports")) {
        // Sports lists come in groups named "<sport>--<kind>" (a football tag: one group per
        // league), and "足球-<league>" in groups "足球--<league>--<kind>".
        const QStringList parts = tag.split(u'-', Qt::SkipEmptyParts);
        const QString sport = parts.value(0);
        const QString league = parts.value(1);
        QStringList order;
        QHash<QString, QJsonArray> groups;
        for (const CatalogueNews &item : catalogue.news()) {
            if (item.column != QLatin1String("sports") || (!sport.isEmpty() && item.tag != sport) ||
                (!league.isEmpty() && item.typeName != league))
                continue;
            // Without a league the group is "<tag>--<typeName>", or "<tag>--<sub>" when the type
            // name is empty. With a league it is "<tag>--<typeName>--<sub>".
            QString name = item.tag + QStringLiteral("--");
            if (!league.isEmpty())
                name += item.typeName + QStringLiteral("--") + item.sub;
            else
                name += item.typeName.isEmpty() ? item.sub : item.typeName;
            // QHash keeps no order, so order records each group at its first item and the groups
            // are listed that way.
            if (!groups.contains(name))
                order.append(name);
            groups[name].append(catalogue.newsJson(item, base()));
        }
        QJsonArray list;
        for (const QString &name : order)
            list.append(QJsonObject{{"name_zh", name}, {"news", groups.value(name)}});
        return tolva(list, request, 30, column);
    }
    QList<const CatalogueVideo *> videos;
    // Other columns list their videos whose genre matches the tag; an empty tag or the all-value
    // lists them all.
    for (const CatalogueVideo *video : catalogue.videosIn(column))
        if (matches(tag, video->genre))
            videos.append(video);
    return tolva(videosJson(videos), request, 30);
}

HttpReply SampleService::Private::videoChannel(const ServerRequest &request)
{
    QList<const CatalogueVideo *> videos;
    const QString source = request.param(QStringLiteral("source"));
    for (const CatalogueVideo *video : catalogue.videosIn(request.param(QStringLiteral("columnType")))) {
        // matches(source, QString()) is true only for an empty source or the all-value, which
        // passes every video. Otherwise one of the video's sources must have that keyEn or key.
        const bool fromSource =
            matches(source, QString()) ||
            std::any_of(video->sources.begin(), video->sources.end(),
                        [&](const CatalogueSource &s) { return s.keyEn == source || s.key == source; });
        if (fromSource && matches(request.param(QStringLiteral("type")), video->genre) &&
            matches(request.param(QStringLiteral("year")), video->year) &&
            matches(request.param(QStringLiteral("region")), video->region))
            videos.append(video);
    }
    // orderNo 0: newest first; 1: most played first.
    const bool byPlays = request.param(QStringLiteral("orderNo")) == QLatin1String("1");
    // stable_sort keeps catalogue order among equal keys, so ties list the same way on every call.
    std::stable_sort(videos.begin(), videos.end(), [byPlays](const CatalogueVideo *a, const CatalogueVideo *b) {
        return byPlays ? a->playCount > b->playCount : a->updateTime > b->updateTime;
    });
    return tolva(videosJson(videos), request, 30);
}

HttpReply SampleService::Private::childTech(const ServerRequest &request)
{
    QString column = request.param(QStringLiteral("columnType"));
    // No columnType means the children's column; the same five filters then apply to whatever
    // column is named.
    if (column.isEmpty())
        column = QStringLiteral("childTech");
    QList<const CatalogueVideo *> videos;
    for (const CatalogueVideo *video : catalogue.videosIn(column))
        if (matches(request.param(QStringLiteral("type")), video->genre) &&
            matches(request.param(QStringLiteral("year")), video->year) &&
            matches(request.param(QStringLiteral("region")), video->region) &&
            matches(request.param(QStringLiteral("ageSeg")), video->ageSeg) &&
            matches(request.param(QStringLiteral("firstLetter")), video->firstLetter))
            videos.append(video);
    return tolva(videosJson(videos), request, 30);
}

HttpReply SampleService::Private::topStar(const ServerRequest &request)
{
    // The client spells the letter key two ways.
    const QString letter = request.hasParam(QStringLiteral("firstLetter"))
                               ? request.param(QStringLiteral("firstLetter"))
                               : request.param(QStringLiteral("firstLeter"));
    QJsonArray list;
    for (const CataloguePerson &person : catalogue.people())
        if (matches(letter, person.firstLetter) && matches(request.param(QStringLiteral("region")), person.region) &&
            matches(request.param(QStringLiteral("type")), person.profession))
            list.append(catalogue.personJson(person, base()));
    return tolva(list, request, 30, QStringLiteral("star"));
}

HttpReply SampleService::Private::starProfile(const ServerRequest &request)
{
    const CataloguePerson *person = catalogue.person(request.param(QStringLiteral("name")).trimmed());
    if (!person)
        return status(request, QStringLiteral("404"), QStringLiteral("没有找到这位明星"));
    return HttpReply::json(json(QJsonObject{{"starProfile", catalogue.personJson(*person, base())}}));
}

HttpReply SampleService::Private::topList(const ServerRequest &request)
{
    // The top-list screen names its three kinds by letter: series, variety shows and programmes.
    static const QHash<QString, QString> kinds{{"T", "tv"}, {"E", "arts"}, {"Z", "documentary"}};
    const QString kind = request.param(QStringLiteral("columnType"));
    QList<const CatalogueVideo *> videos = catalogue.videosIn(kinds.value(kind, kind));
    const QString dimension = request.param(QStringLiteral("dimension"));
    // Each dimension ranks differently, so its lists are not copies of each other.
    const int salt = int(qHash(dimension) % 97);
    std::stable_sort(videos.begin(), videos.end(), [salt](const CatalogueVideo *a, const CatalogueVideo *b) {
        // Score is (playCount + salt × id) % 1000003: playCount 5000, id 12 and salt 10 give 5120.
        // Ties keep catalogue order.
        return (a->playCount + salt * a->id.toInt()) % 1000003 > (b->playCount + salt * b->id.toInt()) % 1000003;
    });
    QJsonArray list;
    const QDate today = QDate::currentDate();
    int rank = 1;
    for (const CatalogueVideo *video : videos) {
        list.append(
            QJsonObject{{"id", video->id},
                        {"videoId", video->id},
                        {"title", video->title},
                        {"rank", QString::number(rank)},
                        {"value", QString::number((video->playCount + salt * video->id.toInt()) % 1000003)},
                        {"imageLink", Catalogue::imageUrl(base(), QStringLiteral("video"), video->id, 194, 260)},
                        {"bpic", Catalogue::imageUrl(base(), QStringLiteral("video"), video->id, 194, 260)},
                        {"hpic", Catalogue::imageUrl(base(), QStringLiteral("video"), video->id, 640, 360)},
                        {"lpic", Catalogue::imageUrl(base(), QStringLiteral("video"), video->id, 298, 172)},
                        {"mpic", Catalogue::imageUrl(base(), QStringLiteral("video"), video->id, 200, 150)},
                        {"videoType", video->classId},
                        {"type", video->column},
                        {"dimension", dimension},
                        {"channel", video->column},
                        {"channelId", video->classId},
                        {"channelName", Catalogue::columnName(video->column)},
                        {"flag", rank % 3 == 0 ? "down" : "up"},
                        {"floating", QString::number(rank % 5)},
                        {"startDate", today.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"))},
                        {"endDate", today.toString(QStringLiteral("yyyy-MM-dd"))},
                        {"week", QString::number(today.weekNumber())},
                        {"year", QString::number(today.year())}});
        ++rank;
    }
    return tolva(list, request, 10);
}

HttpReply SampleService::Private::albums(const ServerRequest &request)
{
    const QString column = request.param(QStringLiteral("columnType"));
    QJsonArray list;
    for (const CatalogueAlbum &album : catalogue.albums())
        if (column.isEmpty() || column == QLatin1String("all") || column == album.column) {
            QJsonObject o = catalogue.albumJson(album, base());
            // list carries the album's video ids as one comma-separated string.
            o.insert("list", album.videoIds.join(u','));
            list.append(o);
        }
    return tolva(list, request, 10);
}

HttpReply SampleService::Private::albumInfo(const ServerRequest &request)
{
    const QString albumId = request.param(QStringLiteral("albumId"));
    // The first album with that id is used. An unknown id falls through to an empty page.
    for (const CatalogueAlbum &album : catalogue.albums()) {
        if (album.id != albumId)
            continue;
        QList<const CatalogueVideo *> videos;
        for (const QString &id : album.videoIds)
            if (const CatalogueVideo *video = catalogue.video(id))
                videos.append(video);
        // Paging counts the album's videos; the one list element is the album holding its page.
        QJsonObject envelope = page(videosJson(videos), request, 20);
        // The topic that holds its videos names its text "descriptions" and has the wide pictures.
        QJsonObject holder = catalogue.albumJson(album, base());
        // take() removes description, so the holder carries the text only as descriptions.
        // bigImage is asked at 640x300, and horiImgLink repeats it.
        holder.insert("descriptions", holder.take("description"));
        holder.insert("bigImage", Catalogue::imageUrl(base(), QStringLiteral("album"), album.id, 640, 300));
        holder.insert("horiImgLink", holder.value("bigImage"));
        holder.insert("list", envelope.value("list"));
        envelope.insert("list", QJsonArray{holder});
        return HttpReply::json(json(QJsonObject{{"tolva", envelope}}));
    }
    return tolva(QJsonArray(), request, 20);
}

// --- pictures, media and pages -----------------------------------------------------------

// A picture depends on its seed and size only. Drawn once, it is kept in the media folder
// (shared by the service's runs, as the clips are), so a later run reads the file instead of
// drawing and compressing it again. The file is named by a hash, never by the asked path.
QByteArray SampleService::Private::keptPicture(const QString &seed, int width, int height,
                                               const std::function<QByteArray()> &draw)
{
    // Without a media root nothing is kept, and every call draws again.
    const QString root = mediaLibrary.root();
    if (root.isEmpty())
        return draw();
    // The key joins seed and size: seed "video12" at 640x360 hashes "video12\n640x360". The
    // picture is kept under pictures-1/ as the hex SHA-1 with ".png".
    const QByteArray key = QStringLiteral("%1\n%2x%3").arg(seed).arg(width).arg(height).toUtf8();
    return Pictures::kept(
        QDir(root).filePath(QStringLiteral("pictures-1/%1.png")
                                .arg(QLatin1String(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()))),
        draw);
}

HttpReply SampleService::Private::picture(const ServerRequest &request)
{
    // /img/<kind>/<id>/<w>x<h>.jpg (or .png)
    static const QRegularExpression pattern(
        QStringLiteral("^/img/([a-z]+)/([A-Za-z0-9_@.\\-]+)/(\\d{1,4})x(\\d{1,4})\\.(jpg|png)$"));
    const auto m = pattern.match(request.path);
    if (!m.hasMatch())
        return HttpReply::text(404, "not found\n");
    // The memory cache is keyed by the whole path and is checked before the kept file.
    if (auto cached = pictureCache.find(request.path); cached != pictureCache.end())
        return HttpReply::text(200, cached.value(), Pictures::contentType);
    const QString kind = m.captured(1), id = m.captured(2);
    const int width = m.captured(3).toInt(), height = m.captured(4).toInt();
    // The seed is kind followed by id, e.g. "video" and "12" give "video12".
    const QByteArray bytes = keptPicture(kind + id, width, height, [&] {
        QString title = catalogue.pictureTitle(kind, id);
        // Poster titles mirror posters(): 2 and 4 have fixed titles, 1 takes video index 1, and
        // any other id takes video index 37.
        if (kind == QLatin1String("poster"))
            title = id == QLatin1String("2")   ? QStringLiteral("澜图商城")
                    : id == QLatin1String("4") ? QStringLiteral("幸运大抽奖")
                                               : catalogue.videos().at(id == QLatin1String("1") ? 1 : 37).title;
        else if (kind == QLatin1String("avatar"))
            title = QStringLiteral("头像");
        return Pictures::card(title, kind + id, width, height, m.captured(5).toLatin1());
    });
    // When the cache is full it is emptied whole, then the new picture goes in, so it never holds
    // more than maxCachedPictures entries.
    if (pictureCache.size() >= maxCachedPictures)
        pictureCache.clear();
    pictureCache.insert(request.path, bytes);
    return HttpReply::text(200, bytes, Pictures::contentType);
}

HttpReply SampleService::Private::avatar(const ServerRequest &request)
{
    // "/avatar/" is eight characters; the rest of the path is the user id. A user without an
    // uploaded picture gets 404.
    const QString userId = request.path.mid(8);
    if (auto it = avatars.find(userId); it != avatars.end())
        return HttpReply::text(200, it.value(), "image/png");
    return HttpReply::text(404, "not found\n");
}

HttpReply SampleService::Private::media(const ServerRequest &request)
{
    // "/media/" is seven characters; the rest is the file asked within the media library.
    const QString relative = request.path.mid(7);
    static const QRegularExpression live(QStringLiteral("^live/([A-Za-z0-9_]+)\\.m3u8$"));
    if (const auto m = live.match(relative); m.hasMatch()) {
        // A live playlist needs a known channel and a ready library, else 404. liveLineReply may
        // answer in place of the generated playlist.
        if (!catalogue.channel(m.captured(1)) || !mediaLibrary.isReady())
            return HttpReply::text(404, "not found\n");
        if (std::optional<HttpReply> line = liveLineReply(m.captured(1), request))
            return *line;
        HttpReply reply = HttpReply::text(
            200,
            mediaLibrary.livePlaylist(QDateTime::currentSecsSinceEpoch(), base() + QStringLiteral("/media/vod/sd/")),
            "application/vnd.apple.mpegurl");
        reply.headers.append({QByteArray("Cache-Control"), QByteArray("no-cache")});
        return reply;
    }
    const QString path = mediaLibrary.file(relative);
    QFile file(path);
    // An empty path from file(), or a file that cannot be opened, gets 404.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return HttpReply::text(404, "not found\n");
    // The content type follows the extension, and any file that is neither playlist nor segment is
    // served as MP4.
    const QByteArray type = path.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl"
                            : path.endsWith(QLatin1String(".ts")) ? "video/mp2t"
                                                                  : "video/mp4";
    const QByteArray all = file.readAll();
    HttpReply reply = HttpReply::text(200, all, type);
    reply.headers.append({QByteArray("Accept-Ranges"), QByteArray("bytes")});
    // Players seek in MP4 files with byte ranges.
    static const QRegularExpression range(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    if (const auto r = range.match(QString::fromLatin1(request.header("Range")).trimmed()); r.hasMatch()) {
        const qint64 size = all.size();
        // For a 1000-byte file: "bytes=100-199" gives 100..199, "bytes=900-" gives 900..999, and
        // "bytes=-200" gives the last 200 bytes, 800..999.
        qint64 first = r.captured(1).isEmpty() ? size - r.captured(2).toLongLong() : r.captured(1).toLongLong();
        qint64 last = r.captured(1).isEmpty() || r.captured(2).isEmpty() ? size - 1 : r.captured(2).toLongLong();
        // A suffix longer than the file is clamped: "bytes=-2000" starts at 0. An end past the
        // file is cut to its last byte.
        first = qMax<qint64>(0, first);
        last = qMin(last, size - 1);
        if (first > last || first >= size) {
            HttpReply bad = HttpReply::text(416, QByteArray(), type);
            bad.headers.append({QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)});
            return bad;
        }
        reply.status = 206;
        // last - first + 1 bytes from first: 100..199 sends 100 bytes with 206 and "bytes
        // 100-199/1000".
        reply.body = all.mid(first, last - first + 1);
        reply.headers.append(
            {QByteArray("Content-Range"),
             "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size)});
    }
    return reply;
}

HttpReply SampleService::Private::sitePage(const ServerRequest &request)
{
    // Every site page is the same stub, showing the asked path as escaped text.
    return HttpReply::text(200, htmlPage(QStringLiteral("澜图影视"), request.path), "text/html; charset=utf-8");
}
