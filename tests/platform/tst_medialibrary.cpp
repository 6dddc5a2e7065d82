// The media library on Music and Videos folders the test writes: songs found anywhere under
// Music (folder links not followed) with their tags, covers and lengths, ordered by title;
// untagged songs named by their files; videos with their lengths; empty lists for missing
// folders; answers only for receivers that still exist.
#include "AppPaths.h"
#include "LocalMediaLibrary.h"
#include "MediaFixtures.h"
#include "PhotoFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test gets a new FolderMediaLibrary in init. The folder tree under root and outside is
// written once.
class MediaLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void songsInOrderWithTheirTags_data();
    void songsInOrderWithTheirTags();
    void coversAreTheEmbeddedPictures_data();
    void coversAreTheEmbeddedPictures();
    void videosWithTheirLengths();
    void missingFoldersGiveEmptyLists();
    void answersOnlyReachLiveReceivers();

private:
    // These helpers turn the callback API into a return value by spinning the event loop for up to
    // 30 seconds. On timeout they return an empty list, which then fails the size checks.
    QList<MediaItem> songs();
    QList<MediaItem> videos();
    QString music(const QString &name) const { return QDir(root.path()).filePath(u"Music/"_s + name); }

    // root holds Music and Videos. outside holds a song that is reachable from Music only through
    // the link made in initTestCase.
    QTemporaryDir root;
    QTemporaryDir outside;
    std::unique_ptr<FolderMediaLibrary> library;
};

void MediaLibraryTest::initTestCase()
{
    QVERIFY(root.isValid());
    using MediaFixtures::Song;
    // Judging by the rows that read these files back, a Song is title, artist, cover colour and
    // length in seconds. An invalid colour gives a song with no cover.
    QVERIFY(MediaFixtures::writeSong(music(u"b.mp3"_s), Song{u"晴朗的早晨"_s, u"样例乐队"_s, QColor(220, 30, 30), 2}));
    QVERIFY(MediaFixtures::writeSong(music(u"deep/er/a.m4a"_s), Song{u"Autumn"_s, u"Duo"_s, QColor(30, 60, 220), 2}));
    QVERIFY(MediaFixtures::writeSong(music(u"untagged.wav"_s), Song{QString(), QString(), QColor(), 2}));
    QVERIFY(MediaFixtures::writeSong(music(u"plain.mp3"_s), Song{u"Zebra"_s, QString(), QColor(), 3}));
    QFile notes(music(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("lyrics\n");
    notes.close();
    // The hidden copy carries the same tags as plain.mp3. Were it listed, there would be two
    // "Zebra" entries and five songs.
    QVERIFY(QFile::copy(music(u"plain.mp3"_s), music(u".hidden.mp3"_s)));
    // A linked folder: its songs are reached only where they really are.
    QVERIFY(MediaFixtures::writeSong(QDir(outside.path()).filePath(u"linked.mp3"_s),
                                     Song{u"Linked"_s, QString(), QColor(), 2}));
    QVERIFY(QFile::link(outside.path(), music(u"elsewhere"_s)));
    // Lengths are in seconds: 3725 is one hour, two minutes and five seconds.
    QVERIFY(MediaFixtures::writeVideo(QDir(root.path()).filePath(u"Videos/long.mp4"_s), 3725));
    QVERIFY(MediaFixtures::writeVideo(QDir(root.path()).filePath(u"Videos/trip/short.mkv"_s), 59));
}

// The folders are set before each test because missingFoldersGiveEmptyLists points them elsewhere,
// and cleanup clears them.
void MediaLibraryTest::init()
{
    AppPaths::setMusic(QDir(root.path()).filePath(u"Music"_s));
    AppPaths::setVideos(QDir(root.path()).filePath(u"Videos"_s));
    library = std::make_unique<FolderMediaLibrary>();
}

// The library is released before the folders are cleared.
void MediaLibraryTest::cleanup()
{
    library.reset();
    AppPaths::setMusic({});
    AppPaths::setVideos({});
}

QList<MediaItem> MediaLibraryTest::songs()
{
    std::optional<QList<MediaItem>> answer;
    library->songs(this, [&answer](const QList<MediaItem> &list) { answer = list; });
    // qWaitFor keeps processing events, and the answer arrives through the event loop addressed to
    // this receiver.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000))
        return {};
    return *answer;
}

QList<MediaItem> MediaLibraryTest::videos()
{
    std::optional<QList<MediaItem>> answer;
    library->videos(this, [&answer](const QList<MediaItem> &list) { answer = list; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000))
        return {};
    return *answer;
}

// row is the song's position in the sorted list.
void MediaLibraryTest::songsInOrderWithTheirTags_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("artwork");
    // By title: Latin before CJK, the untagged song by its file's name.
    QTest::newRow("MP4 tags, deep in folders") << 0 << u"deep/er/a.m4a"_s << u"Autumn"_s << u"Duo"_s << 2.0 << true;
    // With no tags, the title is the file's base name without its extension.
    QTest::newRow("no tags: the file's name") << 1 << u"untagged.wav"_s << u"untagged"_s << QString() << 2.0 << false;
    // In raw code-point order, "Zebra" (capital Z) would come before "untagged" (lower-case u).
    // Placing "untagged" at row 1 shows that the sort is not by raw code points.
    QTest::newRow("ID3 title, no artist") << 2 << u"plain.mp3"_s << u"Zebra"_s << QString() << 3.0 << false;
    QTest::newRow("ID3 tags and cover") << 3 << u"b.mp3"_s << u"晴朗的早晨"_s << u"样例乐队"_s << 2.0 << true;
}

void MediaLibraryTest::songsInOrderWithTheirTags()
{
    QFETCH(int, row);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(double, seconds);
    QFETCH(bool, artwork);
    const QList<MediaItem> list = songs();
    // The text file, the hidden song and the linked folder's song are not songs of the library.
    QCOMPARE(list.size(), 4);
    const MediaItem &song = list.at(row);
    QCOMPARE(song.path, QFileInfo(music(file)).absoluteFilePath());
    QCOMPARE(song.title, title);
    QCOMPARE(song.artist, artist);
    // Lengths are checked to within 0.2 seconds. The printed duration shows the actual value when
    // this fails.
    QVERIFY2(qAbs(song.duration - seconds) < 0.2, qPrintable(QString::number(song.duration)));
    QCOMPARE(song.hasArtwork, artwork);
    // The asset address is checked against the address PhotoFixtures computes for the same file.
    QCOMPARE(song.assetUrl, PhotoFixtures::addressOf(music(file)));
}

void MediaLibraryTest::coversAreTheEmbeddedPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("ID3v2 APIC") << u"b.mp3"_s << QColor(220, 30, 30);
    QTest::newRow("MP4 covr") << u"deep/er/a.m4a"_s << QColor(30, 60, 220);
    // An invalid colour means no cover, and the answer must be a null image.
    QTest::newRow("none") << u"plain.mp3"_s << QColor();
    QTest::newRow("no tags at all") << u"untagged.wav"_s << QColor();
}

void MediaLibraryTest::coversAreTheEmbeddedPictures()
{
    QFETCH(QString, file);
    QFETCH(QColor, colour);
    MediaItem item;
    item.path = music(file);
    std::optional<QImage> answer;
    // The cover is asked for at 70x70, and an answer that exists must come back at exactly that
    // size.
    library->artwork(item, QSize(70, 70), this, [&answer](const QImage &image) { answer = image; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
    if (!colour.isValid()) {
        QVERIFY(answer->isNull());
        return;
    }
    QCOMPARE(answer->size(), QSize(70, 70));
    // The sampled colour may differ from the written one by up to the given tolerance of 24.
    QVERIFY(PhotoFixtures::similar(PhotoFixtures::colourAt(*answer), colour, 24));
}

// Titles are the file base names, and "long" sorts before "short". The nested trip folder is
// searched too.
void MediaLibraryTest::videosWithTheirLengths()
{
    const QList<MediaItem> list = videos();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).title, u"long"_s);
    QVERIFY2(qAbs(list.at(0).duration - 3725) < 1.5, qPrintable(QString::number(list.at(0).duration)));
    QCOMPARE(list.at(1).title, u"short"_s);
    QVERIFY2(qAbs(list.at(1).duration - 59) < 1.5, qPrintable(QString::number(list.at(1).duration)));
    QCOMPARE(list.at(1).assetUrl, PhotoFixtures::addressOf(QDir(root.path()).filePath(u"Videos/trip/short.mkv"_s)));
    // Videos report no artwork.
    QVERIFY(!list.at(1).hasArtwork);
}

void MediaLibraryTest::missingFoldersGiveEmptyLists()
{
    AppPaths::setMusic(QDir(root.path()).filePath(u"no-music"_s));
    AppPaths::setVideos(music(u"b.mp3"_s)); // a file, not a folder
    QVERIFY(songs().isEmpty());
    QVERIFY(videos().isEmpty());
}

// The first two requests go to a receiver that is destroyed before any answer can arrive. Only the
// request addressed to this test may call back.
void MediaLibraryTest::answersOnlyReachLiveReceivers()
{
    int gone = 0, live = 0;
    auto receiver = std::make_unique<QObject>();
    library->songs(receiver.get(), [&gone](const QList<MediaItem> &) { ++gone; });
    library->videos(receiver.get(), [&gone](const QList<MediaItem> &) { ++gone; });
    library->songs(this, [&live](const QList<MediaItem> &) { ++live; });
    receiver.reset();
    // pendingCount reaching zero means every request has finished. The posted events are then
    // flushed, so an answer queued for the dead receiver would be counted now.
    QTRY_COMPARE_WITH_TIMEOUT(library->pendingCount(), 0, 30000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(live, 1);
    QCOMPARE(gone, 0);
}

QTEST_MAIN(MediaLibraryTest)
#include "tst_medialibrary.moc"
