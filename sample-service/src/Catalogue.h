#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The sample catalogue: invented titles, people, channels, news and the rest, built the same
// way on every start so tests can rely on it. Addresses in the JSON point at this service.
struct CataloguePerson
{
    QString id, name, firstLetter, sex, region, birthday, profession, profile, otherName;
};

struct CatalogueSource
{
    QString key, keyEn; // display name, code
    int episodes = 0;   // episodes this source holds; 0: the video's count
};

struct CatalogueVideo
{
    QString id, videoId, classId, column, title, alias, director, region, genre, year, score, desc, updateTime,
        firstLetter, ageSeg;
    QStringList actors;
    QStringList columns;  // every column it is listed in (its own plus childTech/older)
    QStringList keywords; // further words a search finds it by
    int playCount = 0;
    int episodes = 1;
    QList<CatalogueSource> sources;
};

struct CatalogueProgramme
{
    QDateTime start, end;
    QString title, videoId, classId, id;
};

struct CatalogueChannel
{
    QString id, zhName, enName, group, city;
};

struct CatalogueNews
{
    // A sports clip: tag the sport, typeName the league (football only), sub the kind of clip.
    QString id, column, tag, typeName, title, websiteEn, websiteZh, sub;
    int playCount = 0;
    int length = 0;
};

struct CatalogueAlbum
{
    QString id, name, column, description;
    // The album's category letter; most albums carry their column's, a few another one.
    QString classId;
    // Its list picture is the tall 478 × 634 one ("-c-"), of which the wide 478 × 312 ("-b-")
    // is served too; otherwise a plain 300 × 170 picture.
    bool tallPicture = false;
    QStringList videoIds;
};

struct CatalogueTag
{
    QString id, tag;
    QStringList videoIds;
};

struct CatalogueWord
{
    QString word, classId, videoId;
    bool hasImage = true;
};

class Catalogue
{
public:
    Catalogue();

    // Column words with their class letters and display names.
    static QString columnOfClass(const QString &classId);
    static QString classOfColumn(const QString &column);
    static QString columnName(const QString &column);
    static QStringList mainColumns(); // film tv arts anime documentary
    // A search word with 61 to 90 matches under "all" (three pages of 30).
    static QString threePageWord();
    // Ids of the series reached by id only: 61 episodes on two sources, and two sources of
    // 20 and 5 episodes.
    static QString longSeriesId();
    static QString unevenSeriesId();
    static QStringList groupNames(); // SATELLITE CCTV PLACE DIGITAL

    const QList<CatalogueVideo> &videos() const { return videoList; }
    const CatalogueVideo *video(const QString &idOrVideoId) const;
    QList<const CatalogueVideo *> videosIn(const QString &column) const; // "all"/"" = every video
    QList<const CatalogueVideo *> search(const QString &key, const QString &column) const;
    QList<const CatalogueVideo *> related(const QString &videoId) const;
    QList<const CatalogueVideo *> byPeople(const QStringList &names, const QString &column) const;

    const QList<CataloguePerson> &people() const { return personList; }
    const CataloguePerson *person(const QString &name) const;

    const QList<CatalogueChannel> &channels() const { return channelList; }
    const CatalogueChannel *channel(const QString &id) const;
    // The channel's guide for one day, from 06:00 until 24:00.
    QList<CatalogueProgramme> guide(const QString &channelId, const QDate &day) const;
    // On air at the moment, and the one after it.
    CatalogueProgramme onAir(const QString &channelId, const QDateTime &at) const;

    const QList<CatalogueNews> &news() const { return newsList; }
    const CatalogueNews *newsItem(const QString &id) const;
    const QList<CatalogueAlbum> &albums() const { return albumList; }
    const QList<CatalogueTag> &tags() const { return tagList; }
    const QList<CatalogueWord> &words() const { return wordList; }
    // Column word -> its tab tags (and football's second level).
    QStringList columnTags(const QString &column) const;
    static QStringList footballLeagues();
    QStringList commentSeeds() const { return commentTexts; }
    QStringList nicknames() const { return nicknameList; }

    // JSON of the records as the client reads them. base = "http://127.0.0.1:<port>".
    QJsonObject videoJson(const CatalogueVideo &video, const QString &base, bool withSources = false) const;
    QJsonObject personJson(const CataloguePerson &person, const QString &base) const;
    QJsonObject newsJson(const CatalogueNews &item, const QString &base) const;
    QJsonObject channelJson(const CatalogueChannel &channel, const QString &base, const QDateTime &now) const;
    QJsonObject programmeJson(const CatalogueProgramme &programme, const CatalogueChannel &channel, const QString &base,
                              const QDateTime &now) const;
    QJsonObject albumJson(const CatalogueAlbum &album, const QString &base) const;
    QJsonArray episodesJson(const CatalogueVideo &video, const QString &keyEn, const QString &base) const;
    static QString episodeLink(const QString &base, const QString &keyEn, const QString &videoId, int episode);
    static QString imageUrl(const QString &base, const QString &kind, const QString &id, int width, int height);

    // Title drawn on a generated picture: kind is video, person, channel, album, news, poster, word.
    QString pictureTitle(const QString &kind, const QString &id) const;

private:
    void buildPeople();
    void buildVideos();
    void buildChannels();
    void buildNews();
    void buildAlbumsTagsWords();

    QList<CataloguePerson> personList;
    QList<CatalogueVideo> videoList;
    QHash<QString, qsizetype> videoIndex;
    // Series reached by id only (no column lists them): the episode module's long and uneven cases.
    static QList<CatalogueVideo> episodeSeries();
    QList<CatalogueVideo> seriesList;
    QHash<QString, qsizetype> seriesIndex;
    QList<CatalogueChannel> channelList;
    QList<CatalogueNews> newsList;
    QList<CatalogueAlbum> albumList;
    QList<CatalogueTag> tagList;
    QList<CatalogueWord> wordList;
    QStringList programmeTitles;
    QStringList commentTexts;
    QStringList nicknameList;
};
