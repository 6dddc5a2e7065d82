// The photo library on a Pictures folder the test writes: albums and their order, assets and
// their types, addresses that resolve back (and only inside the folder), thumbnails and
// full-screen pictures at their sizes and turned upright, a video's length and picture, and
// answers that reach only receivers that still exist.
#include "AppPaths.h"
#include "DeviceProfile.h"
#include "PhotoFixtures.h"
#include "PhotoLibrary.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using PhotoFixtures::colourAt;
using PhotoFixtures::similar;

namespace {

// The three colours lie far apart in every channel, so the tolerance of 24 that `similar` is given
// below can never mistake one for another.
const QColor kRed(220, 30, 30), kGreen(30, 200, 40), kBlue(30, 60, 220);

// Waits for one answer of the library (bounded).
template<class T>
struct Answer
{
    std::optional<T> value;
    // Returns true as soon as a callback has filled `value`, and false if 20000 ms pass first.
    bool wait()
    {
        // `qWaitFor` keeps processing events while it waits, so answers that the library delivers
        // through the event loop can arrive during the wait.
        return QTest::qWaitFor([this] { return value.has_value(); }, 20000);
    }
};

} // namespace

// `root` is filled once in `initTestCase` and shared by every test. Files a test adds there, such
// as `Beach/huge.ppm`, stay for the tests that run after it. `init` gives each test a new library
// pointed at `root`.
class PhotoLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void albumsInOrder();
    void noCameraRollWithoutLooseFiles();
    void unreadableLibraryGivesNoAlbums_data();
    void unreadableLibraryGivesNoAlbums();
    void assetsInOrderWithTheirTypes();
    void addressesResolveOnlyInsideTheLibrary_data();
    void addressesResolveOnlyInsideTheLibrary();
    void thumbnailsAreCentredSquaresTurnedUpright_data();
    void thumbnailsAreCentredSquaresTurnedUpright();
    void fullScreenPicturesFitTheScreen_data();
    void fullScreenPicturesFitTheScreen();
    void videoLengthAndPicture();
    void unreadablePictureIsAnError_data();
    void unreadablePictureIsAnError();
    void answersOnlyReachLiveReceivers();

private:
    // These helpers turn the callback interface into blocking calls. On a timeout they return an
    // empty list.
    QList<PhotoAlbum> albums();
    QList<PhotoAsset> assets(const PhotoAlbum &album);
    // Returns an absolute path inside `root`. The name may include sub-folders, as in
    // "Beach/sea.png".
    QString file(const QString &name) const { return QDir(root.path()).filePath(name); }

    QTemporaryDir root;
    // This second temporary folder lies outside the library. It gives the tests an existing file
    // that must still be refused.
    QTemporaryDir scratch;
    std::unique_ptr<FolderPhotoLibrary> library;
};

void PhotoLibraryTest::initTestCase()
{
    QVERIFY(root.isValid());
    // Loose files: "Camera Roll". A picture, a turned JPEG, one Qt cannot decode, a non-picture,
    // a hidden picture and a video.
    QVERIFY(PhotoFixtures::writeSolid(file(u"b-green.png"_s), kGreen));
    // "A-red" is written after "b-green" and starts with a capital letter. The listing can
    // therefore put it first only by sorting on the name with case ignored, not by creation order
    // or by a case-sensitive comparison.
    QVERIFY(PhotoFixtures::writeSolid(file(u"A-red.png"_s), kRed));
    // This picture is 40 x 80 in red and blue. Later rows expect red on top and a full-screen size
    // of 40 x 80, which checks that it is turned upright.
    QVERIFY(PhotoFixtures::writeTurnedJpeg(file(u"turned.jpg"_s), kRed, kBlue, QSize(40, 80)));
    // The file has a picture's extension but cannot be decoded. It is still listed as a photo, and
    // only its thumbnail and full-screen picture fail.
    QVERIFY(PhotoFixtures::writeBroken(file(u"broken.png"_s)));
    QFile notes(file(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("a shopping list, not a picture\n");
    notes.close();
    // The leading dot makes it hidden, and `assetsInOrderWithTheirTypes` expects it to be left
    // out.
    QVERIFY(PhotoFixtures::writeSolid(file(u".hidden.png"_s), kBlue));
    // The 3 matches the length of 3.0 seconds that `videoLengthAndPicture` checks within 0.15.
    QVERIFY(PhotoFixtures::writeVideo(file(u"clip.mp4"_s), 3, kBlue));
    // Three sub-folders, one empty; a folder inside one is not an album of its own.
    QVERIFY(QDir(root.path()).mkpath(u"旅行/deeper"_s));
    QVERIFY(QDir(root.path()).mkpath(u"Beach"_s));
    // The empty folder must still appear as an album, with no assets.
    QVERIFY(QDir(root.path()).mkpath(u"empty"_s));
    QVERIFY(PhotoFixtures::writeSolid(file(u"旅行/1.png"_s), kBlue));
    // This file sits one level below the album "旅行". It must not count among that album's assets,
    // which `albumsInOrder` expects to number one.
    QVERIFY(PhotoFixtures::writeSolid(file(u"旅行/deeper/2.png"_s), kRed));
    QVERIFY(PhotoFixtures::writeSolid(file(u"Beach/sea.png"_s), kBlue));
    // A wide picture of three bands (left red, middle green, right blue) and a large one.
    QImage bands(300, 100, QImage::Format_RGB32);
    {
        QPainter p(&bands);
        // The bands are 100 pixels each across 300. A centred 100-pixel square starts at (300 -
        // 100) / 2 = 100, so it covers only the green band, which is what the "wide" thumbnail row
        // expects at both of its edges.
        p.fillRect(0, 0, 100, 100, kRed);
        p.fillRect(100, 0, 100, 100, kGreen);
        p.fillRect(200, 0, 100, 100, kBlue);
    }
    QVERIFY(bands.save(file(u"Beach/bands.png"_s)));
    // Fitting 2000 x 1000 to the 640-pixel screen width scales it by 0.32, which gives the 640 x
    // 320 that the full-screen row expects.
    QVERIFY(PhotoFixtures::writeSolid(file(u"Beach/wide.png"_s), kGreen, QSize(2000, 1000)));
}

void PhotoLibraryTest::init()
{
    // Some tests point the library elsewhere, so every test starts by pointing it back at `root`.
    AppPaths::setPictures(root.path());
    library = std::make_unique<FolderPhotoLibrary>();
}

void PhotoLibraryTest::cleanup()
{
    // The library is destroyed before the path is cleared.
    library.reset();
    AppPaths::setPictures({});
}

QList<PhotoAlbum> PhotoLibraryTest::albums()
{
    Answer<QList<PhotoAlbum>> answer;
    library->enumerateAlbums(
        this, [&answer](const QList<PhotoAlbum> &list) { answer.value = list; },
        [&answer](const PhotoLibraryError &) { answer.value = QList<PhotoAlbum>(); });
    if (!answer.wait())
        return {};
    return *answer.value;
}

QList<PhotoAsset> PhotoLibraryTest::assets(const PhotoAlbum &album)
{
    Answer<QList<PhotoAsset>> answer;
    // No error callback is given here. If no answer arrives, the wait times out and the helper
    // returns an empty list.
    library->enumerateAssets(album, this, [&answer](const QList<PhotoAsset> &list) { answer.value = list; });
    if (!answer.wait())
        return {};
    return *answer.value;
}

void PhotoLibraryTest::albumsInOrder()
{
    const QList<PhotoAlbum> list = albums();
    QStringList names;
    for (const PhotoAlbum &album : list)
        names.append(album.name);
    // The folder's own files first, then the sub-folders by name (empty ones too).
    QCOMPARE(names, (QStringList{u"Camera Roll"_s, u"Beach"_s, u"empty"_s, u"旅行"_s}));
    // Index 3 is "旅行" in the order checked above. The single asset counted is its own 1.png.
    QCOMPARE(int(assets(list.at(3)).size()), 1); // "deeper" is neither listed nor an album
    // Index 2 is "empty".
    QVERIFY(assets(list.at(2)).isEmpty());
}

void PhotoLibraryTest::noCameraRollWithoutLooseFiles()
{
    // Only folders, and a loose file that is no picture: albums, and no "Camera Roll".
    QTemporaryDir only;
    QVERIFY(QDir(only.path()).mkpath(u"trip"_s));
    QVERIFY(PhotoFixtures::writeSolid(QDir(only.path()).filePath(u"trip/1.png"_s), kBlue));
    QFile notes(QDir(only.path()).filePath(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture\n");
    notes.close();
    // The loose text file is no picture, so it must not bring a "Camera Roll" into existence.
    AppPaths::setPictures(only.path());
    const QList<PhotoAlbum> list = albums();
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(list.at(0).name, u"trip"_s);
}

void PhotoLibraryTest::unreadableLibraryGivesNoAlbums_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing") << u"no-such-folder"_s;
    // This path names an existing file, not a folder, so it cannot be listed as a library.
    QTest::newRow("a file") << u"A-red.png"_s;
}

void PhotoLibraryTest::unreadableLibraryGivesNoAlbums()
{
    QFETCH(QString, folder);
    AppPaths::setPictures(file(folder));
    Answer<PhotoLibraryError> failure;
    // This flag proves that the success callback never fires along with the error.
    bool listed = false;
    library->enumerateAlbums(
        this, [&listed](const QList<PhotoAlbum> &) { listed = true; },
        [&failure](const PhotoLibraryError &error) { failure.value = error; });
    QVERIFY(failure.wait());
    QVERIFY(!listed);
    QVERIFY(!failure.value->description.isEmpty());
    // Neither case is a permissions problem, so `accessDenied` must stay false.
    QVERIFY(!failure.value->accessDenied);
}

void PhotoLibraryTest::assetsInOrderWithTheirTypes()
{
    // `value(0)` yields a default album when no albums come back, which avoids `at()` going out of
    // range. The name comparison below then fails.
    const QList<PhotoAsset> roll = assets(albums().value(0));
    QStringList names;
    for (const PhotoAsset &asset : roll) {
        names.append(asset.fileName);
        // In this roll only clip.mp4 is a video, so the type can be derived from the extension
        // alone.
        QCOMPARE(asset.type, asset.fileName.endsWith(u".mp4"_s) ? PhotoAsset::Type::Video : PhotoAsset::Type::Photo);
        QCOMPARE(asset.url, PhotoFixtures::addressOf(file(asset.fileName)));
    }
    // By name, case aside; the text file and the hidden picture are left out; a file that
    // claims to be a picture is one (its pictures fail later).
    QCOMPARE(names, (QStringList{u"A-red.png"_s, u"b-green.png"_s, u"broken.png"_s, u"clip.mp4"_s, u"turned.jpg"_s}));
}

void PhotoLibraryTest::addressesResolveOnlyInsideTheLibrary_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("type");
    // The type column holds 0 for the photo rows and 1 for the video row. These are compared with
    // the int of the asset's type.
    QTest::newRow("a photo") << PhotoFixtures::addressOf(root.filePath(u"A-red.png"_s)) << true << 0;
    QTest::newRow("a video") << PhotoFixtures::addressOf(root.filePath(u"clip.mp4"_s)) << true << 1;
    QTest::newRow("in an album, CJK name") << PhotoFixtures::addressOf(root.filePath(u"旅行/1.png"_s)) << true << 0;
    QTest::newRow("not a picture") << PhotoFixtures::addressOf(root.filePath(u"notes.txt"_s)) << false << 0;
    QTest::newRow("gone") << PhotoFixtures::addressOf(root.filePath(u"gone.png"_s)) << false << 0;
    // The address climbs out of the library through "..". The target exists (it is written below),
    // so only the location rule can refuse it.
    QTest::newRow("climbs out") << PhotoFixtures::addressOf(root.path()) + u"/../outside.png"_s << false << 0;
    QTest::newRow("outside the library") << PhotoFixtures::addressOf(scratch.filePath(u"x.png"_s)) << false << 0;
    QTest::newRow("not a file address") << u"http://127.0.0.1:9/A-red.png"_s << false << 0;
    // An empty address must be refused like any other address that does not match.
    QTest::newRow("empty") << QString() << false << 0;
}

void PhotoLibraryTest::addressesResolveOnlyInsideTheLibrary()
{
    QFETCH(QString, url);
    QFETCH(bool, found);
    QFETCH(int, type);
    // Both outside files are created for every row, so the refusals rest on location and not on a
    // missing file.
    QVERIFY(PhotoFixtures::writeSolid(scratch.filePath(u"x.png"_s), kRed));
    QVERIFY(PhotoFixtures::writeSolid(QDir(root.path()).filePath(u"../outside.png"_s), kRed));
    Answer<std::pair<std::optional<PhotoAsset>, QString>> answer;
    library->assetForUrl(url, this, [&answer](const std::optional<PhotoAsset> &asset, const QString &error) {
        answer.value = std::pair{asset, error};
    });
    QVERIFY(answer.wait());
    QCOMPARE(answer.value->first.has_value(), found);
    if (found) {
        QCOMPARE(answer.value->first->url, url);
        QCOMPARE(int(answer.value->first->type), type);
        // The address must end with the percent-encoded file name, so that a name in a CJK folder
        // still matches.
        QVERIFY(url.endsWith(QString::fromUtf8(QUrl::toPercentEncoding(answer.value->first->fileName))));
    } else {
        QVERIFY(!answer.value->second.isEmpty());
    }
    // Nothing outside the library is decoded either.
    Answer<PhotoImage> picture;
    // A thumbnail must be produced exactly when the address resolved, so a refused address is
    // never decoded.
    library->thumbnail(url, this, [&picture](const PhotoImage &image) { picture.value = image; });
    QVERIFY(picture.wait());
    QCOMPARE(!picture.value->image.isNull(), found);
    // This removes the file written beside `root`, once per row.
    QFile::remove(QDir(root.path()).filePath(u"../outside.png"_s));
}

void PhotoLibraryTest::thumbnailsAreCentredSquaresTurnedUpright_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("middle");
    QTest::addColumn<QColor>("bottom");
    QTest::newRow("small solid, scaled up") << u"A-red.png"_s << kRed << kRed << kRed;
    // An invalid middle colour tells the test to skip the side checks. The turned picture's two
    // colours meet in its middle.
    QTest::newRow("EXIF turned: red on top") << u"turned.jpg"_s << kRed << QColor() << kBlue;
    QTest::newRow("wide: the middle band") << u"Beach/bands.png"_s << kGreen << kGreen << kGreen;
    QTest::newRow("large") << u"Beach/wide.png"_s << kGreen << kGreen << kGreen;
    QTest::newRow("a video's picture") << u"clip.mp4"_s << kBlue << kBlue << kBlue;
}

void PhotoLibraryTest::thumbnailsAreCentredSquaresTurnedUpright()
{
    QFETCH(QString, name);
    QFETCH(QColor, top);
    QFETCH(QColor, middle);
    QFETCH(QColor, bottom);
    Answer<PhotoImage> answer;
    library->thumbnail(PhotoFixtures::addressOf(file(name)), this,
                       [&answer](const PhotoImage &image) { answer.value = image; });
    QVERIFY(answer.wait());
    const QImage image = answer.value->image;
    QVERIFY2(!image.isNull(), qPrintable(answer.value->error));
    // Every thumbnail is a square of `kThumbnailPixels`, whatever the source's shape, and small
    // sources are scaled up.
    QCOMPARE(image.size(), QSize(PhotoLibrary::kThumbnailPixels, PhotoLibrary::kThumbnailPixels));
    // The points passed as 0.1 and 0.9 serve the top and bottom columns, each within a tolerance
    // of 24.
    QVERIFY(similar(colourAt(image, 0.5, 0.1), top, 24));
    QVERIFY(similar(colourAt(image, 0.5, 0.9), bottom, 24));
    if (middle.isValid()) {
        QVERIFY(similar(colourAt(image, 0.05, 0.5), middle, 24));
        QVERIFY(similar(colourAt(image, 0.95, 0.5), middle, 24));
    }
}

void PhotoLibraryTest::fullScreenPicturesFitTheScreen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("top");
    // The default screen is 320 x 568 points at scale 2: 640 x 1136 pixels.
    QTest::newRow("small: as it is") << u"A-red.png"_s << QSize(60, 40) << kRed;
    // At 40 x 80 this picture fits the 640 x 1136 screen, so it keeps its size once turned
    // upright.
    QTest::newRow("turned upright") << u"turned.jpg"_s << QSize(40, 80) << kRed;
    QTest::newRow("large: fitted") << u"Beach/wide.png"_s << QSize(640, 320) << kGreen;
}

void PhotoLibraryTest::fullScreenPicturesFitTheScreen()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QColor, top);
    // The expected sizes rest on a screen 640 pixels wide. If the default profile changes, this
    // check fails first with a clear cause.
    QCOMPARE(DeviceProfile::current().width * DeviceProfile::current().scale, 640);
    Answer<PhotoImage> answer;
    library->fullScreenImage(PhotoFixtures::addressOf(file(name)), this,
                             [&answer](const PhotoImage &image) { answer.value = image; });
    QVERIFY(answer.wait());
    QCOMPARE(answer.value->image.size(), size);
    QVERIFY(similar(colourAt(answer.value->image, 0.5, 0.1), top, 24));
}

void PhotoLibraryTest::videoLengthAndPicture()
{
    Answer<std::pair<double, QString>> length;
    library->duration(PhotoFixtures::addressOf(file(u"clip.mp4"_s)), this,
                      [&length](double seconds, const QString &error) {
                          length.value = std::pair{seconds, error};
                      });
    QVERIFY(length.wait());
    QVERIFY2(length.value->second.isEmpty(), qPrintable(length.value->second));
    // The length must be within 0.15 seconds of 3.0. The message shows the measured value.
    QVERIFY2(qAbs(length.value->first - 3.0) < 0.15, qPrintable(QString::number(length.value->first)));
    // A photo has no length; the video's full-screen picture is its frame, as large as it is.
    Answer<std::pair<double, QString>> photo;
    library->duration(PhotoFixtures::addressOf(file(u"A-red.png"_s)), this,
                      [&photo](double seconds, const QString &error) {
                          photo.value = std::pair{seconds, error};
                      });
    QVERIFY(photo.wait());
    // Only the length is checked for a photo, not whether an error text comes with it.
    QCOMPARE(photo.value->first, 0.0);
    Answer<PhotoImage> frame;
    library->fullScreenImage(PhotoFixtures::addressOf(file(u"clip.mp4"_s)), this,
                             [&frame](const PhotoImage &image) { frame.value = image; });
    QVERIFY(frame.wait());
    // At 64 x 48 the frame is smaller than the screen, so it comes back unscaled.
    QCOMPARE(frame.value->image.size(), QSize(64, 48));
    QVERIFY(similar(colourAt(frame.value->image), kBlue, 24));
}

void PhotoLibraryTest::unreadablePictureIsAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("thumbnail");
    QTest::newRow("broken, full screen") << u"broken.png"_s << false;
    QTest::newRow("broken, thumbnail") << u"broken.png"_s << true;
    // A header claiming 1 x 2000000000 pixels: the square's covering size is past any
    // picture's, and the decoder refuses what it cannot allocate.
    QTest::newRow("huge claim, thumbnail") << u"Beach/huge.ppm"_s << true;
    QTest::newRow("huge claim, full screen") << u"Beach/huge.ppm"_s << false;
}

void PhotoLibraryTest::unreadablePictureIsAnError()
{
    QFETCH(QString, name);
    QFETCH(bool, thumbnail);
    // The file is written only for the huge rows, and each of those rows overwrites it.
    if (name == u"Beach/huge.ppm"_s) {
        QFile file(this->file(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The PPM header claims the size given above but is followed by only three bytes of data.
        file.write("P6\n1 2000000000\n255\n\xdc\x1e\x1e");
    }
    Answer<PhotoImage> answer;
    // The same callback serves both calls, so each row differs only in which call it makes.
    const auto take = [&answer](const PhotoImage &image) { answer.value = image; };
    if (thumbnail)
        library->thumbnail(PhotoFixtures::addressOf(file(name)), this, take);
    else
        library->fullScreenImage(PhotoFixtures::addressOf(file(name)), this, take);
    QVERIFY(answer.wait());
    QVERIFY(answer.value->image.isNull());
    // A failure must come with a description, not just a null image.
    QVERIFY(!answer.value->error.isEmpty());
}

void PhotoLibraryTest::answersOnlyReachLiveReceivers()
{
    // `gone` counts answers that reach the destroyed receiver, and `live` counts those that reach
    // the test itself.
    int gone = 0, live = 0;
    auto receiver = std::make_unique<QObject>();
    const QString url = PhotoFixtures::addressOf(file(u"A-red.png"_s));
    library->thumbnail(url, receiver.get(), [&gone](const PhotoImage &) { ++gone; });
    // The empty error callback means a failure here would go unreported, and only success would
    // raise `gone`.
    library->enumerateAlbums(receiver.get(), [&gone](const QList<PhotoAlbum> &) { ++gone; }, {});
    library->thumbnail(url, this, [&live](const PhotoImage &) { ++live; });
    // The receiver is destroyed before any event is processed, so its answers must be dropped
    // while they are still queued.
    receiver.reset();
    // Every question is answered or dropped before the count of open ones reaches zero.
    QTRY_COMPARE_WITH_TIMEOUT(library->pendingCount(), 0, 20000);
    // This delivers answers already posted to the test, so `live` is counted before it is
    // compared.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(live, 1);
    QCOMPARE(gone, 0);
}

QTEST_MAIN(PhotoLibraryTest)
#include "tst_photolibrary.moc"
