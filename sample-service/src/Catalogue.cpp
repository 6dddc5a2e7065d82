/*
 * Builds a fixed, in-memory catalogue for the sample service from seed tables and arithmetic on
 * serial numbers: people, videos, series, live channels, news and sports clips, albums, tags and
 * hot words. The constructor fills the lists in a set order, because videos draw on people, and
 * albums, tags and words draw on videos. Lookups return pointers into those lists. The programme
 * guide is computed per channel and day rather than stored. The *Json methods turn each record
 * into a reply object, with every picture and link built on the base URL the caller passes.
 */
#include "Catalogue.h"

#include <QJsonValue>
#include <QTimeZone>

namespace {

// One row per column: its key, the class letter the API uses (empty for columns that have none)
// and its display name.
struct ColumnInfo
{
    const char *column;
    const char *classId;
    const char *name;
};

// Eleven rows, scanned in order by the three lookups below; six columns have an empty classId.
constexpr ColumnInfo columnTable[] = {
    {"film", "M", "电影"},          {"tv", "T", "电视剧"},     {"arts", "E", "综艺"},       {"anime", "C", "动漫"},
    {"documentary", "D", "纪录片"}, {"childTech", "", "少儿"}, {"older", "", "老年"},       {"news", "", "资讯"},
    {"sports", "", "体育"},         {"joy", "", "娱乐"},       {"information", "", "资讯"},
};

// Twelve titles for each of the five main columns; buildVideos reads them with i % 12 and calls
// this only for mainColumns(), which are the only keys the table has.
const QStringList &titlesOf(const QString &column)
{
    static const QHash<QString, QStringList> titles{
        {"film",
         {"长河落日", "雾城追踪", "星海归途", "青石巷", "北境孤狼", "夏夜微光", "铁轨尽头", "山海之约", "无声证人",
          "纸飞机", "最后一班渡轮", "红砖楼里的猫"}},
        {"tv",
         {"南街往事", "锦绣人家", "追光者们", "江城旧事", "大院的孩子", "白鹭洲", "逆风而行", "第七病房", "书香门第",
          "千里寻踪", "桃李春风", "海港之夜"}},
        {"arts",
         {"欢乐周末夜", "声音的旅行", "厨神争霸", "一起去露营", "奇妙博物馆", "歌从故乡来", "笑声研究所", "挑战吧少年",
          "周五音乐汇", "城市漫游者", "家有萌宠", "极限问答"}},
        {"anime",
         {"小狐狸阿橙", "星际小队", "竹林熊猫", "魔法书包", "机甲少年", "海底探险队", "糖果王国", "月亮邮差",
          "勇敢的小蜗牛", "彩虹列车", "森林音乐会", "纸鹤传说"}},
        {"documentary",
         {"河流的声音", "匠心之手", "高原四季", "城市的脉搏", "深海秘境", "古道驼铃", "候鸟迁徙记", "餐桌上的节气",
          "老街手艺人", "星空之下", "寻找雪豹", "稻田一年"}},
    };
    return titles.find(column).value();
}

// Unknown columns get the static empty list, which must outlive the call since a reference is
// returned; the five main columns have six genres each, childTech and older four.
const QStringList &genresOf(const QString &column)
{
    static const QHash<QString, QStringList> genres{
        {"film", {"动作", "爱情", "喜剧", "悬疑", "科幻", "剧情"}},
        {"tv", {"都市", "古装", "家庭", "悬疑", "青春", "军旅"}},
        {"arts", {"真人秀", "音乐", "美食", "访谈", "搞笑", "竞技"}},
        {"anime", {"冒险", "益智", "热血", "童话", "搞笑", "科幻"}},
        {"documentary", {"自然", "人文", "历史", "美食", "科技", "旅行"}},
        {"childTech", {"益智", "童话", "冒险", "自然"}},
        {"older", {"家庭", "剧情", "历史", "人文"}},
    };
    static const QStringList none;
    auto it = genres.find(column);
    return it == genres.end() ? none : it.value();
}

// People only reach the first three regions (i % 3); videos use all six.
const QStringList regions{"内地", "香港", "台湾", "美国", "韩国", "日本"};
const QStringList ageSegments{"0-3岁", "4-6岁", "7-12岁"};

// Each video takes one to three consecutive entries of this pool, wrapping round.
const QList<CatalogueSource> sourcePool{{"青橙视频", "qingcheng"}, {"蓝鲸影院", "lanjing"}, {"飞鱼TV", "feiyu"}};

// Round 1 takes the first suffix and round 2 the second, so the film at i = 12 becomes 长河落日2;
// round 0 or an unknown column gives an empty string through value().
QString sequelSuffix(const QString &column, int round)
{
    static const QHash<QString, QStringList> suffixes{
        {"film", {"2", "3"}},
        {"tv", {" 第二季", " 第三季"}},
        {"arts", {" 第二季", " 第三季"}},
        {"anime", {" 第二部", " 第三部"}},
        {"documentary", {" 续篇", " 特别篇"}},
    };
    return suffixes.value(column).value(round - 1);
}

// Episode counts by column and position: a film has 1, and a tv series has 45 when index % 3 is 0,
// otherwise 12 + index % 20 (index 17 gives 29, index 19 gives 31). Arts runs 8 to 12 and anime is
// 26. Anything else, documentary included, runs 4 to 6.
int episodesOf(const QString &column, int index)
{
    if (column == "film")
        return 1;
    if (column == "tv")
        return index % 3 == 0 ? 45 : 12 + index % 20; // some past one 30-episode section
    if (column == "arts")
        return 8 + index % 5;
    if (column == "anime")
        return 26;
    return 4 + index % 3;
}

// Zero-fills on the left only: pad(3, 2) is 03, and a number wider than width is kept whole.
QString pad(int n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

} // namespace

// The order matters: buildVideos picks actors and first letters from personList, and
// buildAlbumsTagsWords indexes videoList. Both must therefore run after the lists they read.
// Series are indexed under both their id and their videoId, as videos are.
Catalogue::Catalogue()
{
    buildPeople();
    buildVideos();
    seriesList = episodeSeries();
    for (qsizetype i = 0; i < seriesList.size(); ++i) {
        seriesIndex.insert(seriesList.at(i).id, i);
        seriesIndex.insert(seriesList.at(i).videoId, i);
    }
    buildChannels();
    buildNews();
    buildAlbumsTagsWords();
}

// The empty classId is ruled out first so it cannot match the columns whose class is empty; T
// gives tv, and X gives an empty string.
QString Catalogue::columnOfClass(const QString &classId)
{
    for (const ColumnInfo &info : columnTable)
        if (!classId.isEmpty() && classId == QLatin1String(info.classId))
            return QString::fromLatin1(info.column);
    return {};
}

// Returns an empty class both for columns without one and for columns missing from the table, so a
// caller cannot tell the two apart.
QString Catalogue::classOfColumn(const QString &column)
{
    for (const ColumnInfo &info : columnTable)
        if (column == QLatin1String(info.column))
            return QString::fromLatin1(info.classId);
    return {};
}

// Decoded as UTF-8 because the table holds Chinese text; columns without a row, such as news, give
// an empty string.
QString Catalogue::columnName(const QString &column)
{
    for (const ColumnInfo &info : columnTable)
        if (column == QLatin1String(info.column))
            return QString::fromUtf8(info.name);
    return {};
}

// The keyword that buildVideos puts on 64 videos, so a search for it spans several pages.
QString Catalogue::threePageWord()
{
    return QStringLiteral("星光");
}

// This order fixes the serial blocks of buildVideos: film is videos 0–35, tv 36–71, arts 72–107,
// anime 108–143 and documentary 144–179. Album seeds and hot words index videoList by these
// positions.
QStringList Catalogue::mainColumns()
{
    return {"film", "tv", "arts", "anime", "documentary"};
}

// The group keys that buildChannels gives its channels.
QStringList Catalogue::groupNames()
{
    return {"SATELLITE", "CCTV", "PLACE", "DIGITAL"};
}

// Twenty-four people with ids 5001 to 5024, and everything else follows from the position i.
// Region cycles through 内地, 香港 and 台湾. For i = 2 the birthday is 1972-03-05. otherName is 小 plus
// the last character of the name.
void Catalogue::buildPeople()
{
    struct Seed
    {
        const char *name, *letter, *sex, *profession;
    };
    static const Seed seeds[] = {
        {"林若溪", "L", "女", "演员"}, {"周明远", "Z", "男", "导演"}, {"陈思雨", "C", "女", "演员"},
        {"许安然", "X", "女", "演员"}, {"赵一鸣", "Z", "男", "演员"}, {"孙晓岚", "S", "女", "主持人"},
        {"何子墨", "H", "男", "演员"}, {"苏文博", "S", "男", "导演"}, {"唐嘉怡", "T", "女", "歌手"},
        {"韩立诚", "H", "男", "演员"}, {"叶清欢", "Y", "女", "演员"}, {"宋知远", "S", "男", "导演"},
        {"白景行", "B", "男", "演员"}, {"顾南乔", "G", "女", "演员"}, {"方启航", "F", "男", "主持人"},
        {"江晚吟", "J", "女", "歌手"}, {"凌云峰", "L", "男", "演员"}, {"米朵朵", "M", "女", "配音演员"},
        {"欧阳澈", "O", "男", "导演"}, {"钱小满", "Q", "女", "演员"}, {"任天佑", "R", "男", "演员"},
        {"温如玉", "W", "女", "演员"}, {"夏长风", "X", "男", "演员"}, {"袁星辰", "Y", "男", "导演"},
    };
    int i = 0;
    for (const Seed &seed : seeds) {
        CataloguePerson person;
        person.id = QString::number(5001 + i);
        person.name = QString::fromUtf8(seed.name);
        person.firstLetter = QString::fromLatin1(seed.letter);
        person.sex = QString::fromUtf8(seed.sex);
        person.profession = QString::fromUtf8(seed.profession);
        person.region = regions.at(i % 3);
        person.birthday = QStringLiteral("19%1-%2-%3").arg(70 + i).arg(pad(1 + i % 12, 2)).arg(pad(3 + i, 2));
        person.profile =
            QStringLiteral("%1，%2%3，作品风格细腻，深受观众喜爱。出道以来参与了多部影视作品，曾获多项新人奖与最佳表演"
                           "提名；工作之余热爱旅行与摄影，常在节目中分享拍摄幕后的故事。")
                .arg(person.name, person.region, person.profession);
        person.otherName = QStringLiteral("小%1").arg(person.name.right(1));
        personList.append(person);
        ++i;
    }
}

// Makes 36 videos for each main column, 180 in all, numbered by one serial across columns (ids
// 100001–100180, videoIds from vd100001). Within a column, i / 12 is the round. The second and
// third twelve repeat the first twelve titles with a sequel suffix and keep the plain title as
// alias, which related() uses to group them.
void Catalogue::buildVideos()
{
    const QStringList directors{"周明远", "苏文博", "宋知远", "欧阳澈", "袁星辰"};
    int serial = 0;
    for (const QString &column : mainColumns()) {
        const QStringList &titles = titlesOf(column);
        const QStringList &genres = genresOf(column);
        for (int i = 0; i < 36; ++i) {
            const int round = i / 12;
            CatalogueVideo video;
            video.id = QString::number(100001 + serial);
            video.videoId = QStringLiteral("vd%1").arg(100001 + serial);
            video.classId = classOfColumn(column);
            video.column = column;
            video.columns = {column};
            video.title = titles.at(i % 12) + (round ? sequelSuffix(column, round) : QString());
            video.alias = titles.at(i % 12);
            // The director cycles by serial + i; for the first film (serial 0) that is 周明远.
            video.director = directors.at((serial + i) % directors.size());
            // Three candidate people, stepping by five; directors and repeats are skipped, so a
            // video can end up with fewer than three actors. Serial 0 takes people 0, 5 and 10:
            // 林若溪, 孙晓岚 and 叶清欢.
            for (int k = 0; k < 3; ++k) {
                const CataloguePerson &actor = personList.at((serial * 3 + k * 5) % personList.size());
                if (actor.profession != QStringLiteral("导演") && !video.actors.contains(actor.name))
                    video.actors.append(actor.name);
            }
            video.region = regions.at((serial + round) % regions.size());
            video.genre = genres.at(i % genres.size());
            video.year = QString::number(2015 - (i % 6));
            // The score is 6.0 plus a tenth of serial * 7 % 39, so it runs from 6.0 to 9.8; serial
            // 1 gives 6.7.
            video.score = QString::number(6.0 + (serial * 7 % 39) / 10.0, 'f', 1);
            // Multiplication binds before %, so this is 1200 + (serial * 7919 % 980000); serial 1
            // gives 9119.
            video.playCount = 1200 + serial * 7919 % 980000;
            video.episodes = episodesOf(column, i);
            video.updateTime =
                QStringLiteral("2015-%1-%2 20:00:00").arg(pad(1 + i % 12, 2)).arg(pad(1 + serial % 28, 2));
            // The first letter comes from a person picked by serial, not from the title.
            video.firstLetter = personList.at(serial % personList.size()).firstLetter;
            video.desc = QStringLiteral("《%1》是一部%2%3%4，讲述了一段关于成长、勇气与相守的故事。")
                             .arg(video.title, video.region, video.genre, columnName(column));
            // Each video gets serial % 3 + 1 sources: serial 0 gets 青橙视频 only, and serial 2 gets
            // all three, starting at 飞鱼TV.
            for (int k = 0; k <= (serial % 3); ++k)
                video.sources.append(sourcePool.at((serial + k) % sourcePool.size()));
            if (column == "anime" || column == "documentary") {
                video.ageSeg = ageSegments.at(i % ageSegments.size());
                // Every other one is for children too, and every one of a genre the children's
                // column has a tab for, so that each of its tabs has figures to show.
                if (i % 2 == 0 || genresOf(QStringLiteral("childTech")).contains(video.genre))
                    video.columns.append(QStringLiteral("childTech"));
            }
            // Films, tv series and documentaries with i % 3 == 1 are also listed under older,
            // which has no videos of its own.
            if ((column == "tv" || column == "film" || column == "documentary") && i % 3 == 1)
                video.columns.append(QStringLiteral("older"));
            // Every film and one in five of the rest: 64 videos, three pages of 30 under "all"
            // and two under "film".
            if (column == QLatin1String("film") || serial % 5 == 0)
                video.keywords.append(threePageWord());
            // Indexed before the append, so videoList.size() is the position the video is about to
            // take; both ids map to the same entry.
            videoIndex.insert(video.id, videoList.size());
            videoIndex.insert(video.videoId, videoList.size());
            videoList.append(video);
            ++serial;
        }
    }
}

// Twenty-two channels with ids 301 to 322, in seed order; only the PLACE ones have a city.
void Catalogue::buildChannels()
{
    struct Seed
    {
        const char *group, *zh, *en, *city;
    };
    static const Seed seeds[] = {
        {"SATELLITE", "东海卫视", "donghai", ""},
        {"SATELLITE", "江南卫视", "jiangnan", ""},
        {"SATELLITE", "北岭卫视", "beiling", ""},
        {"SATELLITE", "西川卫视", "xichuan", ""},
        {"SATELLITE", "南湖卫视", "nanhu", ""},
        {"SATELLITE", "青川卫视", "qingchuan", ""},
        {"CCTV", "中视综合", "zs1", ""},
        {"CCTV", "中视财经", "zs2", ""},
        {"CCTV", "中视综艺", "zs3", ""},
        {"CCTV", "中视体育", "zs5", ""},
        {"CCTV", "中视电影", "zs6", ""},
        {"CCTV", "中视少儿", "zs14", ""},
        {"PLACE", "榕城新闻", "rongcheng", "福建"},
        {"PLACE", "临江都市", "linjiang", "江西"},
        {"PLACE", "云州公共", "yunzhou", "云南"},
        {"PLACE", "海港生活", "haigang", "广东"},
        {"PLACE", "雪原影视", "xueyuan", "黑龙江"},
        {"PLACE", "湖畔综合", "huban", "湖北"},
        {"PLACE", "京华生活", "jinghua", "北京"},
        {"PLACE", "山城夜话", "shancheng", "天津重庆"},
        {"DIGITAL", "影迷数字", "yingmi", ""},
        {"DIGITAL", "乐活数字", "lehuo", ""},
    };
    int i = 0;
    for (const Seed &seed : seeds)
        channelList.append({QString::number(301 + i++), QString::fromUtf8(seed.zh), QString::fromLatin1(seed.en),
                            QString::fromLatin1(seed.group), QString::fromUtf8(seed.city)});
    // Fourteen stock titles for guide slots that show no catalogue video.
    programmeTitles = {"早间新闻", "健康之路", "午间剧场", "法治在线", "动物世界", "天气预报", "晚间新闻",
                       "黄金剧场", "周末影院", "音乐之声", "体育快讯", "财经观察", "少儿乐园", "午夜剧场"};
}

// News ids follow one serial across both parts. The five general groups give 5 × 3 rounds × 4
// subjects = 60 items (700001–700060), and titles in rounds two and three get a （2） or （3） mark.
// The sports clips follow from 700061. Sites alternate by serial parity, and both loops derive
// play count and length from the serial by the same formulas.
void Catalogue::buildNews()
{
    struct Group
    {
        const char *column, *tag, *typeName;
        QStringList subjects;
    };
    const QList<Group> groups{
        {"information", "国内", "", {"城市地铁新线开通", "春耕时节农田忙", "高铁站迎来客流高峰", "古镇修缮工程完工"}},
        {"information", "国际", "", {"多国代表共商气候议题", "海外港口恢复运营", "国际书展开幕", "远洋科考船返航"}},
        {"information",
         "科技",
         "",
         {"新型电池研发取得进展", "无人机送货试点启动", "卫星成功发射入轨", "机器人走进课堂"}},
        {"joy", "明星", "", {"林若溪新剧开机", "赵一鸣谈新角色", "唐嘉怡发布新专辑", "顾南乔现身影展"}},
        {"joy", "电影", "", {"《雾城追踪》定档", "《星海归途》发布预告", "暑期档片单出炉", "《纸飞机》口碑走高"}},
    };
    const QList<QPair<QString, QString>> sites{{"qingcheng", "青橙视频"}, {"lanjing", "蓝鲸影院"}};
    int serial = 0;
    for (const Group &group : groups) {
        for (int round = 0; round < 3; ++round) {
            for (const QString &subject : group.subjects) {
                CatalogueNews item;
                item.id = QString::number(700001 + serial);
                item.column = QString::fromLatin1(group.column);
                item.tag = QString::fromUtf8(group.tag);
                item.typeName = QString::fromUtf8(group.typeName);
                item.title = round == 0 ? subject : QStringLiteral("%1（%2）").arg(subject).arg(round + 1);
                item.websiteEn = sites.at(serial % 2).first;
                item.websiteZh = sites.at(serial % 2).second;
                item.playCount = 300 + serial * 131 % 50000;
                // Gives lengths from 60 to 459.
                item.length = 60 + serial * 17 % 400;
                newsList.append(item);
                ++serial;
            }
        }
    }

    // Sports clips by sport and kind (football also by league), some kinds over four clips so
    // a section of the sports lists shows only its first four.
    struct SportsKind
    {
        const char *sport, *sub;
        QStringList titles; // "%1" is the league
    };
    const QList<SportsKind> kinds{
        {"足球",
         "集锦",
         {"%1第一轮进球集锦", "%1第二轮进球集锦", "%1第三轮进球集锦", "%1第四轮进球集锦", "%1第五轮进球集锦",
          "%1十佳扑救"}},
        {"足球", "新闻", {"%1赛后发布会", "%1转会快讯", "%1伤病名单更新"}},
        {"篮球",
         "NBA",
         {"季后赛首轮综述", "三分球纪录被刷新", "新秀赛季表现回顾", "全明星投票揭晓", "总决赛前瞻", "绝杀时刻回放"}},
        {"篮球", "CBA", {"常规赛收官之战", "外援得分创新高", "主场观众破纪录", "年度最佳阵容公布"}},
        {"篮球", "街球", {"街头三对三决赛", "花式运球教学"}},
        {"网球", "大满贯", {"公开赛决赛落幕", "女双组合夺冠", "老将宣布复出", "新星爆冷晋级", "颁奖典礼回顾"}},
        {"网球", "巡回赛", {"新赛季排名更新", "红土赛季开打", "草地赛季前瞻"}},
    };
    // Football kinds repeat once per league (seven leagues), with the league in typeName and in
    // the title; other sports run once with an empty typeName. The clips number 6×7 + 3×7 + 6 + 4
    // + 2 + 5 + 3 = 83.
    for (const SportsKind &kind : kinds) {
        const QString sport = QString::fromUtf8(kind.sport);
        const QStringList leagues = sport == QStringLiteral("足球") ? footballLeagues() : QStringList{QString()};
        for (const QString &league : leagues) {
            for (const QString &title : kind.titles) {
                CatalogueNews item;
                item.id = QString::number(700001 + serial);
                item.column = QStringLiteral("sports");
                item.tag = sport;
                item.typeName = league;
                item.sub = QString::fromUtf8(kind.sub);
                // Only titles with a placeholder get the league filled in.
                item.title = title.contains(u'%') ? title.arg(league) : title;
                item.websiteEn = sites.at(serial % 2).first;
                item.websiteZh = sites.at(serial % 2).second;
                item.playCount = 300 + serial * 131 % 50000;
                item.length = 60 + serial * 17 % 400;
                newsList.append(item);
                ++serial;
            }
        }
    }
}

// Albums come first, then tags, then hot words, each taking video ids from videoList positions.
void Catalogue::buildAlbumsTagsWords()
{
    struct AlbumSeed
    {
        const char *name, *column, *description;
        int first, count;
        // A null classId takes the column's letter through classOfColumn. The older, childTech and
        // wards albums name their own, because older and childTech have an empty class and wards
        // has no row in the table.
        const char *classId = nullptr; // the column's letter when not given
        bool tall = true;
    };
    // first and count are videoList positions, wrapping modulo the list size. 年度好剧 takes 36 to 65,
    // the first 30 tv videos. 银幕到荧屏 takes tv videos 40 to 48 but sits in film with class T.
    static const AlbumSeed albumSeeds[] = {
        {"悬疑之夜", "film", "烧脑悬疑片合集，一起寻找真相。", 0, 12},
        {"暑期合家欢", "anime", "适合全家一起看的动画精选。", 108, 24},
        {"年度好剧", "tv", "这一年不容错过的电视剧。", 36, 30},
        {"走遍山河", "documentary", "跟随镜头看遍四季风景。", 144, 10},
        {"周末笑一笑", "arts", "周末放松，综艺精选。", 72, 16},
        {"经典重温", "film", "值得一看再看的老片。", 12, 8, nullptr, false},
        // The film column holds more than one page of albums, one of them a series album.
        {"银幕到荧屏", "film", "由电影改编的电视剧。", 40, 9, "T"},
        {"动作大片", "film", "拳拳到肉的动作电影。", 2, 14},
        {"爱情电影季", "film", "那些让人心动的爱情故事。", 5, 10},
        {"科幻经典", "film", "仰望星空的科幻佳作。", 8, 12},
        {"国产佳片", "film", "近年口碑国产电影。", 3, 22},
        {"获奖影片", "film", "各大电影节获奖作品。", 6, 9},
        {"深夜观影单", "film", "适合一个人安静看的电影。", 9, 11, nullptr, false},
        {"春节档回顾", "film", "历年春节档热门电影。", 1, 7},
        {"导演处女作", "film", "新锐导演的第一部长片。", 10, 8},
        {"小成本佳作", "film", "小成本也有好故事。", 4, 13},
        {"戏曲名段", "older", "京剧、越剧、黄梅戏名段欣赏。", 150, 6, "O"},
        {"少儿英语乐园", "childTech", "边看边学的少儿英语动画。", 110, 12, "CT"},
        {"年度获奖作品", "wards", "一年来获得各类奖项的作品。", 20, 10, "W"},
    };
    int i = 0;
    for (const AlbumSeed &seed : albumSeeds) {
        CatalogueAlbum album;
        // Album ids run from 901 to 919 in seed order.
        album.id = QString::number(901 + i++);
        album.name = QString::fromUtf8(seed.name);
        album.column = QString::fromLatin1(seed.column);
        album.description = QString::fromUtf8(seed.description);
        album.classId = seed.classId ? QString::fromLatin1(seed.classId) : classOfColumn(album.column);
        album.tallPicture = seed.tall;
        for (int k = 0; k < seed.count; ++k)
            album.videoIds.append(videoList.at((seed.first + k) % videoList.size()).id);
        albumList.append(album);
    }

    // Lists of different lengths so every layout of the home's custom module gets exercised.
    const QStringList tagNames{"热血", "治愈", "悬疑", "古装", "科幻", "亲子", "美食", "旅行"};
    // Tag t takes lengths[t] videos at positions (t * 23 + k * 5) % 180, and tag ids step by three
    // from 40. Tag 0 (热血) gets positions 0 and 5. The 30-long tag 3 runs 69, 74 … 179, then wraps
    // to 4 … 34.
    const int lengths[] = {2, 3, 5, 30, 6, 4, 8, 12};
    for (int t = 0; t < tagNames.size(); ++t) {
        CatalogueTag tag;
        tag.id = QString::number(40 + t * 3);
        tag.tag = tagNames.at(t);
        for (int k = 0; k < lengths[t]; ++k)
            tag.videoIds.append(videoList.at((t * 23 + k * 5) % videoList.size()).id);
        tagList.append(tag);
    }

    // Hot words: five each for film, tv and arts, two anime, none documentary, and one of an
    // unknown class; one without a picture.
    const QList<QPair<QString, int>> plan{{"M", 5}, {"T", 5}, {"E", 5}, {"C", 2}};
    // Each word names the (k * 2)-th video of its class's column, so the film words are videos 0,
    // 2, 4, 6 and 8 and the tv words 36 to 44. The last field is false only for the tv word at k =
    // 2 (video 40), the one without a picture. Documentary has no entry in the plan.
    for (const auto &[classId, count] : plan) {
        const QString column = columnOfClass(classId);
        for (int k = 0; k < count; ++k) {
            const CatalogueVideo &video = videoList.at(mainColumns().indexOf(column) * 36 + k * 2);
            wordList.append({video.title, classId, video.id, !(classId == "T" && k == 2)});
        }
    }
    // A word whose class X maps to no column and whose id 0 is no catalogue video.
    wordList.append({QStringLiteral("神秘来客"), QStringLiteral("X"), QStringLiteral("0"), true});

    commentTexts = {"太好看了，一口气追完！",   "演员演技在线，剧情紧凑。",     "配乐很赞，听得起鸡皮疙瘩。",
                    "结局有点仓促，期待续集。", "画面很美，每一帧都能当壁纸。", "和家人一起看的，孩子很喜欢。",
                    "第一集就被吸引住了。",     "节奏稍慢，但越看越有味道。",   "强烈推荐给大家！",
                    "细节满满，值得二刷。",     "这个角色太让人心疼了。",       "期待导演的下一部作品。"};
    nicknameList = {"追剧小能手", "夜猫子",       "爱看电影的鱼", "阿明",   "小桃子",
                    "老陈",       "风一样的少年", "晴天",         "豆豆妈", "路人甲"};
}

// Videos are looked up first, then series, each by id or videoId. The pointer points into
// videoList or seriesList, and null means neither index knows the key.
const CatalogueVideo *Catalogue::video(const QString &idOrVideoId) const
{
    auto it = videoIndex.find(idOrVideoId);
    if (it != videoIndex.end())
        return &videoList.at(it.value());
    auto series = seriesIndex.find(idOrVideoId);
    return series == seriesIndex.end() ? nullptr : &seriesList.at(series.value());
}

// An empty column or all returns every video, series excluded. Otherwise membership goes by the
// columns list, so childTech and older return videos whose home column is anime, documentary, film
// or tv. The order is build order.
QList<const CatalogueVideo *> Catalogue::videosIn(const QString &column) const
{
    QList<const CatalogueVideo *> found;
    for (const CatalogueVideo &video : videoList)
        if (column.isEmpty() || column == QLatin1String("all") || video.columns.contains(column))
            found.append(&video);
    return found;
}

// The key is trimmed, and an empty key returns the whole column. Titles match as case-insensitive
// substrings, while director, actor and keyword must match whole. So 星光 returns the 64 keyword
// videos under all and the 36 films under film.
QList<const CatalogueVideo *> Catalogue::search(const QString &key, const QString &column) const
{
    QList<const CatalogueVideo *> found;
    const QString needle = key.trimmed();
    for (const CatalogueVideo *video : videosIn(column)) {
        if (needle.isEmpty() || video->title.contains(needle, Qt::CaseInsensitive) || video->director == needle ||
            video->actors.contains(needle) || video->keywords.contains(needle))
            found.append(video);
    }
    return found;
}

// Collects videos of the origin's home column with the same genre or alias, then the same
// director, excluding the origin and any repeat. A film's genre is i % 6, so five other films
// share it, including its two sequels, which share the alias too. An unknown id gives an empty
// list.
QList<const CatalogueVideo *> Catalogue::related(const QString &videoId) const
{
    QList<const CatalogueVideo *> found;
    const CatalogueVideo *origin = video(videoId);
    if (!origin)
        return found;
    for (const CatalogueVideo *candidate : videosIn(origin->column))
        if (candidate != origin && (candidate->genre == origin->genre || candidate->alias == origin->alias))
            found.append(candidate);
    // Then the director's other videos of the column, so a video has more than one page of 10.
    for (const CatalogueVideo *candidate : videosIn(origin->column))
        if (candidate != origin && candidate->director == origin->director && !found.contains(candidate))
            found.append(candidate);
    return found;
}

// A video is listed once however many names it matches, because the inner loop breaks on the
// first; empty names are skipped.
QList<const CatalogueVideo *> Catalogue::byPeople(const QStringList &names, const QString &column) const
{
    QList<const CatalogueVideo *> found;
    for (const CatalogueVideo *video : videosIn(column))
        for (const QString &name : names)
            if (!name.isEmpty() && (video->director == name || video->actors.contains(name))) {
                found.append(video);
                break;
            }
    return found;
}

// Accepts a name or an id such as 5001; the first match in list order wins.
const CataloguePerson *Catalogue::person(const QString &name) const
{
    for (const CataloguePerson &person : personList)
        if (person.name == name || person.id == name)
            return &person;
    return nullptr;
}

// Accepts the numeric id or the Latin enName, for example 301 or donghai.
const CatalogueChannel *Catalogue::channel(const QString &id) const
{
    for (const CatalogueChannel &channel : channelList)
        if (channel.id == id || channel.enName == id)
            return &channel;
    return nullptr;
}

// The guide is built afresh on each call: twelve 90-minute slots from 06:00, the last ending at
// midnight. The seed mixes the channel id with the Julian day modulo 97, so a channel gets the
// same guide for a given day on every call, varying with the day. An unknown channel or an invalid
// date gives an empty list.
QList<CatalogueProgramme> Catalogue::guide(const QString &channelId, const QDate &day) const
{
    QList<CatalogueProgramme> programmes;
    const CatalogueChannel *ch = channel(channelId);
    if (!ch || !day.isValid())
        return programmes;
    const int seed = ch->id.toInt() * 7 + int(day.toJulianDay() % 97);
    const QDateTime midnight = day.startOfDay();
    for (int slot = 0; slot < 12; ++slot) {
        CatalogueProgramme programme;
        programme.start = midnight.addSecs(6 * 3600 + slot * 90 * 60);
        programme.end = programme.start.addSecs(90 * 60);
        // Channel id, month-day and a two-digit slot: channel 301 on 5 March, slot 3, gives
        // 301030503.
        programme.id = QStringLiteral("%1%2%3").arg(ch->id, day.toString(QStringLiteral("MMdd")), pad(slot, 2));
        // Every third slot shows a catalogue title, which can be watched again as a recording.
        if ((seed + slot) % 3 == 0) {
            // Picks a video position from the seed and slot, wrapping at the list size; the slot
            // keeps that video's id and class so it can be replayed.
            const CatalogueVideo &video = videoList.at((seed + slot * 11) % videoList.size());
            programme.title = video.title;
            programme.videoId = video.id;
            programme.classId = video.classId;
        } else {
            programme.title = programmeTitles.at((seed + slot) % programmeTitles.size());
        }
        programmes.append(programme);
    }
    return programmes;
}

CatalogueProgramme Catalogue::onAir(const QString &channelId, const QDateTime &at) const
{
    // Slots are half-open, with the start included and the end excluded.
    QList<CatalogueProgramme> day = guide(channelId, at.date());
    for (const CatalogueProgramme &programme : day)
        if (programme.start <= at && at < programme.end)
            return programme;
    // Before 06:00 the last show of the evening before runs on.
    day = guide(channelId, at.date().addDays(-1));
    // Also reached for an unknown channel, whose guides are empty; that gives a default programme
    // with invalid times.
    return day.isEmpty() ? CatalogueProgramme() : day.last();
}

// A linear scan by id; null when nothing matches.
const CatalogueNews *Catalogue::newsItem(const QString &id) const
{
    for (const CatalogueNews &item : newsList)
        if (item.id == id)
            return &item;
    return nullptr;
}

QStringList Catalogue::columnTags(const QString &column) const
{
    // A general first tab, then football (the sports screen's football page), then the
    // sectioned sports.
    if (column == QLatin1String("sports"))
        return {"热点", "足球", "篮球", "网球"};
    if (column == QLatin1String("information") || column == QLatin1String("news"))
        return {"国内", "国际", "科技"};
    if (column == QLatin1String("joy"))
        return {"明星", "电影"};
    if (column == QLatin1String("star")) {
        // The star column's tabs: the regions its people come from, in the people's order.
        QStringList regions;
        // People's regions only cycle through 内地, 香港 and 台湾, so this gives those three.
        for (const CataloguePerson &person : personList)
            if (!regions.contains(person.region))
                regions.append(person.region);
        return regions;
    }
    // Columns not named above fall back to genresOf, so the main columns get their genres and
    // unknown ones an empty list.
    return genresOf(column);
}

// buildNews repeats each football kind once per league, in this order.
QStringList Catalogue::footballLeagues()
{
    return {"中超", "英超", "西甲", "德甲", "意甲", "法甲", "欧冠"};
}

// imageUrl("B", "video", "100001", 194, 260) gives B/img/video/100001/194x260.jpg; pictureTitle
// takes the same kind and id.
QString Catalogue::imageUrl(const QString &base, const QString &kind, const QString &id, int width, int height)
{
    return QStringLiteral("%1/img/%2/%3/%4x%5.jpg").arg(base, kind, id).arg(width).arg(height);
}

// episodeLink("B", "qingcheng", "vd100001", 1) gives B/site/qingcheng/vd100001/1.html.
QString Catalogue::episodeLink(const QString &base, const QString &keyEn, const QString &videoId, int episode)
{
    return QStringLiteral("%1/site/%2/%3/%4.html").arg(base, keyEn, videoId).arg(episode);
}

// Several keys repeat one value under another name (bpic and imageLink, score and douban_score,
// origion and region). The first source supplies webId and url. states reads 更新至N集 when there is
// more than one episode and 完结 otherwise. With withSources, a details array adds one entry per
// source, numbered from 1; its allCount is the source's own episode count when positive, else the
// video's.
QJsonObject Catalogue::videoJson(const CatalogueVideo &video, const QString &base, bool withSources) const
{
    QJsonObject o{
        {"id", video.id},
        {"videoId", video.videoId},
        {"classId", video.classId},
        {"title", video.title},
        {"alias", video.alias},
        {"imageLink", imageUrl(base, "video", video.id, 194, 260)},
        {"bpic", imageUrl(base, "video", video.id, 194, 260)},
        {"lpic", imageUrl(base, "video", video.id, 298, 172)},
        {"hpic", imageUrl(base, "video", video.id, 640, 360)},
        {"mpic", imageUrl(base, "video", video.id, 200, 150)},
        {"desc", video.desc},
        {"year", video.year},
        {"score", video.score},
        {"douban_score", video.score},
        {"allcount", QString::number(video.episodes)},
        {"videoType", video.column},
        {"type", video.genre},
        {"states", video.episodes > 1 ? QStringLiteral("更新至%1集").arg(video.episodes) : QStringLiteral("完结")},
        {"publishTime", video.updateTime.left(10)},
        {"updateTime", video.updateTime},
        {"playCount", video.playCount},
        {"director", video.director},
        {"actor", video.actors.join(u'|')},
        {"origion", video.region},
        {"region", video.region},
        {"firstLetter", video.firstLetter},
        {"videoLength", video.episodes > 1 ? QStringLiteral("45") : QStringLiteral("110")},
        {"channel_en", video.column},
        {"channel_zh", columnName(video.column)},
        {"webId", video.sources.value(0).keyEn},
        {"url", episodeLink(base, video.sources.value(0).keyEn, video.videoId, 1)},
    };
    QJsonArray sites;
    for (const CatalogueSource &source : video.sources)
        sites.append(QJsonObject{{"key", source.key}, {"key_en", source.keyEn}});
    o.insert("webSites", sites);
    if (withSources) {
        QJsonArray details;
        int order = 1;
        for (const CatalogueSource &source : video.sources)
            details.append(QJsonObject{
                {"id", QStringLiteral("%1-%2").arg(video.id, source.keyEn)},
                {"key", source.key},
                {"key_en", source.keyEn},
                {"link", episodeLink(base, source.keyEn, video.videoId, 1)},
                {"allCount", QString::number(source.episodes > 0 ? source.episodes : video.episodes)},
                {"orderNum", QString::number(order++)},
                {"description", video.title},
                {"deTitle", video.title},
                {"high", "标清"},
                {"online", "1"},
                {"states", "1"},
                {"charge", "0"},
                {"isTrailers", "0"},
                {"bHiden", "0"},
                {"failure", "0"},
                {"playerParam", ""},
            });
        o.insert("details", details);
    }
    return o;
}

// Uses the source whose keyEn matches, the last one if several do; no match gives an empty array.
// Arts episodes get a date-like issue label (n = 1 gives 2015-02-02期), others get 第n集. Ids read
// like 100001-qingcheng-1.
QJsonArray Catalogue::episodesJson(const CatalogueVideo &video, const QString &keyEn, const QString &base) const
{
    QJsonArray list;
    CatalogueSource source;
    for (const CatalogueSource &candidate : video.sources)
        if (candidate.keyEn == keyEn)
            source = candidate;
    if (source.keyEn.isEmpty())
        return list;
    const int count = source.episodes > 0 ? source.episodes : video.episodes;
    for (int n = 1; n <= count; ++n) {
        const QString title = video.column == QLatin1String("arts")
                                  ? QStringLiteral("2015-%1-%2期").arg(pad(1 + n % 12, 2)).arg(pad(n % 28 + 1, 2))
                                  : QStringLiteral("第%1集").arg(n);
        list.append(QJsonObject{
            {"id", QStringLiteral("%1-%2-%3").arg(video.id, keyEn).arg(n)},
            {"key", source.key},
            {"key_en", source.keyEn},
            {"link", episodeLink(base, source.keyEn, video.videoId, n)},
            {"description", title},
            {"deTitle", QStringLiteral("%1 %2").arg(video.title, title)},
            {"orderNum", QString::number(n)},
            {"allCount", QString::number(count)},
        });
    }
    return list;
}

// sina_count is derived from the id: 5001 * 37 % 100000 gives 85037.
QJsonObject Catalogue::personJson(const CataloguePerson &person, const QString &base) const
{
    return QJsonObject{
        {"id", person.id},
        {"name", person.name},
        {"firstLetter", person.firstLetter},
        {"sex", person.sex},
        {"region", person.region},
        {"birthday", person.birthday},
        {"profession", person.profession},
        {"profile", person.profile},
        {"otherName", person.otherName},
        {"image", imageUrl(base, "person", person.id, 200, 260)},
        {"imageLink", imageUrl(base, "person", person.id, 200, 260)},
        {"sina_count", QString::number(person.id.toInt() * 37 % 100000)},
        {"updateTime", "2015-03-01 10:00:00"},
    };
}

// mark carries the news tag, and each site name appears under two keys.
QJsonObject Catalogue::newsJson(const CatalogueNews &item, const QString &base) const
{
    return QJsonObject{
        {"id", item.id},
        {"idx", item.id},
        {"title", item.title},
        {"image", imageUrl(base, "news", item.id, 298, 172)},
        {"url", QStringLiteral("%1/site/news/%2.html").arg(base, item.id)},
        {"mark", item.tag},
        {"playCount", item.playCount},
        {"videoType", item.column},
        {"video_length", QString::number(item.length)},
        {"website_en", item.websiteEn},
        {"website_zh", item.websiteZh},
        {"webSite_en_name", item.websiteEn},
        {"webSite_zh_name", item.websiteZh},
    };
}

// percentage is the share of the slot already past, clamped to 0–100: a 06:00–07:30 slot at 06:45
// gives 2700 of 5400 seconds, which is 50. videoId is sent only once the slot has started, so a
// future slot offers no recording. When video() finds the slot's videoId, pictures and credits
// come from that video; otherwise the channel picture and the slot title stand in.
QJsonObject Catalogue::programmeJson(const CatalogueProgramme &programme, const CatalogueChannel &channel,
                                     const QString &base, const QDateTime &now) const
{
    const qint64 length = programme.start.secsTo(programme.end);
    const qint64 done = qBound<qint64>(0, programme.start.secsTo(now), length);
    const CatalogueVideo *video = this->video(programme.videoId);
    return QJsonObject{
        {"id", programme.id},
        {"startTime", programme.start.toString(QStringLiteral("HH:mm"))},
        {"endTime", programme.end.toString(QStringLiteral("HH:mm"))},
        {"title", programme.title},
        {"videoId", programme.start < now ? programme.videoId : QString()},
        {"classId", programme.classId},
        {"percentage", length ? int(done * 100 / length) : 0},
        {"intervalTime", QString::number(length / 60)},
        {"englishName", channel.id},
        {"chaneseName", channel.zhName},
        {"icon", imageUrl(base, "channel", channel.id, 120, 90)},
        {"imageLink",
         video ? imageUrl(base, "video", video->id, 194, 260) : imageUrl(base, "channel", channel.id, 194, 260)},
        {"bpic",
         video ? imageUrl(base, "video", video->id, 194, 260) : imageUrl(base, "channel", channel.id, 194, 260)},
        {"lpic", imageUrl(base, "channel", channel.id, 298, 172)},
        {"webImgLink", imageUrl(base, "channel", channel.id, 298, 172)},
        {"director", video ? video->director : QString()},
        {"actor", video ? video->actors.join(u'|') : QString()},
        {"desc", video ? video->desc : programme.title},
        {"now", programme.start <= now && now < programme.end ? "1" : "0"},
        {"type", video ? video->genre : QString()},
        {"year", video ? video->year : QString()},
        {"score", video ? video->score : QString()},
    };
}

QJsonObject Catalogue::channelJson(const CatalogueChannel &channel, const QString &base, const QDateTime &now) const
{
    const QString m3u8 = QStringLiteral("%1/media/live/%2.m3u8").arg(base, channel.id);
    const QString backup = QStringLiteral("%1/media/live/%2.m3u8?line=2").arg(base, channel.id);
    // The current show and the one after it form epgs. next is looked up at current.end because
    // slots are half-open. With an unknown channel, both are default programmes.
    const CatalogueProgramme current = onAir(channel.id, now);
    // At 02:00, current is the previous evening's 22:30–24:00 slot. Looking up its end, today's
    // midnight, falls back to that same slot, so the check below takes today's 06:00 slot instead.
    CatalogueProgramme next = onAir(channel.id, current.end.isValid() ? current.end : now);
    // After the evening's last show the guide resumes at 06:00: that is the next line, not the
    // same show again.
    if (next.id == current.id && current.end.isValid())
        if (const QList<CatalogueProgramme> day = guide(channel.id, current.end.date()); !day.isEmpty())
            next = day.first();
    QJsonArray epgs;
    for (const CatalogueProgramme &programme : {current, next})
        epgs.append(QJsonObject{{"startTime", programme.start.toString(QStringLiteral("HH:mm"))},
                                {"endTime", programme.end.toString(QStringLiteral("HH:mm"))},
                                {"title", programme.title}});
    // m3u8 carries the main and backup URLs as an array, and m3u8Json holds the same two as JSON
    // text.
    QJsonObject o{
        {"channelId", channel.id},
        {"zh_name", channel.zhName},
        {"en_name", channel.enName},
        {"icon", imageUrl(base, "channel", channel.id, 120, 90)},
        {"icon2", imageUrl(base, "channel", channel.id, 60, 45)},
        {"title", current.title},
        {"m3u8", QJsonArray{m3u8, backup}},
        {"m3u8Json", QStringLiteral("[\"%1\",\"%2\"]").arg(m3u8, backup)},
        {"epgs", epgs},
    };
    // Only regional (PLACE) channels have a city, so the others omit the key.
    if (!channel.city.isEmpty())
        o.insert("city", channel.city);
    return o;
}

// A tall album gets a 478×634 picture under its id plus -c- as normalImgLink; the others reuse the
// 300×170 wide picture.
QJsonObject Catalogue::albumJson(const CatalogueAlbum &album, const QString &base) const
{
    return QJsonObject{
        {"id", album.id},
        {"name", album.name},
        {"videoType", album.classId},
        {"imageLink", imageUrl(base, "album", album.id, 300, 170)},
        {"normalImgLink", album.tallPicture ? imageUrl(base, "album", album.id + QStringLiteral("-c-"), 478, 634)
                                            : imageUrl(base, "album", album.id, 300, 170)},
        {"androidImgLink", imageUrl(base, "album", album.id, 300, 170)},
        {"description", album.description},
    };
}

// Maps an image kind and id back to the text for that picture, empty when the kind or id is
// unknown.
QString Catalogue::pictureTitle(const QString &kind, const QString &id) const
{
    if (kind == QLatin1String("video")) {
        const CatalogueVideo *v = video(id);
        return v ? v->title : QString();
    }
    if (kind == QLatin1String("person")) {
        const CataloguePerson *p = person(id);
        return p ? p->name : QString();
    }
    if (kind == QLatin1String("channel")) {
        const CatalogueChannel *c = channel(id);
        return c ? c->zhName : QString();
    }
    if (kind == QLatin1String("news")) {
        const CatalogueNews *n = newsItem(id);
        return n ? n->title : QString();
    }
    if (kind == QLatin1String("album")) {
        // An album's tall ("-c-") and wide ("-b-") pictures carry its name as well.
        QString albumId = id;
        // 901-c- and 901-b- both resolve to album 901.
        if (albumId.endsWith(QLatin1String("-c-")) || albumId.endsWith(QLatin1String("-b-")))
            albumId.chop(3);
        for (const CatalogueAlbum &album : albumList)
            if (album.id == albumId)
                return album.name;
        return {};
    }
    if (kind == QLatin1String("welcome"))
        return QStringLiteral("澜图影视");
    return {};
}
