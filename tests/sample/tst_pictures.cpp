// The catalogue's pictures as the service serves them: PNG files a strict decoder reads, at the
// asked size within bounds, told apart by their seed and the same on every request.
#include "Pictures.h"
#include "SamplePhotoLibrary.h"
#include "SampleService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void servedAsPngOfTheAskedSize_data();
    void servedAsPngOfTheAskedSize();
    void seedsAreToldApart();
    void sameHueStillDiffers();
    void phonePhotosAreDrawnOnceAndCopied();
    void keptBetweenRuns();

private:
    struct Fetched
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };
    Fetched get(const QString &path) { return get(service, path); }
    Fetched get(const SampleService &from, const QString &path)
    {
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(from.baseUrl().toString() + path))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    }
    static QImage decoded(const QByteArray &png) { return QImage::fromData(png, "PNG"); }

    SampleService service;
    QNetworkAccessManager network;
};

void PicturesTest::initTestCase()
{
    QVERIFY(service.start());
}

void PicturesTest::servedAsPngOfTheAskedSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("poster asked as .jpg") << "/img/poster/7/194x260.jpg" << QSize(194, 260);
    QTest::newRow("banner asked as .png") << "/img/banner/3/640x320.png" << QSize(640, 320);
    QTest::newRow("odd width") << "/img/news/5/297x1.jpg" << QSize(297, 1);
    QTest::newRow("zero grows to one pixel") << "/img/news/5/0x0.jpg" << QSize(1, 1);
    QTest::newRow("oversized is clamped") << "/img/poster/7/9999x300.png" << QSize(2048, 300);
}

void PicturesTest::servedAsPngOfTheAskedSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const Fetched first = get(path);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.contentType, QByteArray("image/png"));
    QVERIFY(first.body.startsWith("\x89PNG\r\n\x1a\n"));
    // libpng checks every chunk's CRC and the zlib stream: a fault there gives a null image.
    const QImage image = decoded(first.body);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QCOMPARE(get(path).body, first.body);
}

void PicturesTest::seedsAreToldApart()
{
    const QImage one = decoded(get("/img/poster/1/194x260.jpg").body);
    const QImage two = decoded(get("/img/poster/2/194x260.jpg").body);
    QVERIFY(!one.isNull() && !two.isNull());
    QVERIFY(one != two);
    // Not a flat card: the colour changes from top to bottom.
    QVERIFY(one.pixel(20, 20) != one.pixel(20, 240));
}

void PicturesTest::sameHueStillDiffers()
{
    // Two seeds whose digests begin alike share a hue; the pattern must still set them apart.
    QHash<char, QString> byFirstByte;
    QString a, b;
    for (int i = 0; b.isEmpty(); ++i) {
        const QString seed = QStringLiteral("poster%1").arg(i);
        const char first = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).at(0);
        if (byFirstByte.contains(first)) {
            a = byFirstByte.value(first);
            b = seed;
        }
        byFirstByte.insert(first, seed);
    }
    const QImage one = decoded(Pictures::card({}, a, 194, 260, "png"));
    const QImage two = decoded(Pictures::card({}, b, 194, 260, "png"));
    QCOMPARE(one.pixel(20, 20), two.pixel(20, 20)); // same hue indeed
    QVERIFY(one != two);
}

// The sample phone's photos: drawn into the media root the first time, copied from there on
// (a launch that writes them copies files); without a media root, drawn in place.
void PicturesTest::phonePhotosAreDrawnOnceAndCopied()
{
    QTemporaryDir media, first, second, alone;
    QVERIFY(media.isValid() && first.isValid() && second.isValid() && alone.isValid());
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(SamplePhotoLibrary::write(first.path(), media.path()));
    const struct
    {
        QString name;
        QSize size;
    } photos[] = {{QStringLiteral("IMG_1001.png"), {640, 480}},
                  {QStringLiteral("IMG_1002.png"), {480, 640}},
                  {QStringLiteral("旅行/DSC_2005.png"), {640, 427}}};
    for (const auto &photo : photos)
        QCOMPARE(decoded(read(QDir(first.path()).filePath(photo.name))).size(), photo.size);
    const QDir kept(media.filePath(QStringLiteral("photos-1")));
    QCOMPARE(kept.entryList(QDir::Files | QDir::Hidden).size(), 12); // no half-written part left
    QCOMPARE(read(kept.filePath(QStringLiteral("IMG_1001.png"))), read(first.filePath(QStringLiteral("IMG_1001.png"))));
    // On one file system the phone's photo is the kept file under a second name, and deleting it
    // there leaves the kept one.
    struct stat keptFile
    {
    }, placed{};
    QCOMPARE(::stat(QFile::encodeName(kept.filePath(QStringLiteral("IMG_1001.png"))).constData(), &keptFile), 0);
    QCOMPARE(::stat(QFile::encodeName(first.filePath(QStringLiteral("IMG_1001.png"))).constData(), &placed), 0);
    if (keptFile.st_dev == placed.st_dev)
        QCOMPARE(placed.st_ino, keptFile.st_ino);
    QVERIFY(QFile::remove(first.filePath(QStringLiteral("IMG_1001.png"))));
    QVERIFY(QFileInfo::exists(kept.filePath(QStringLiteral("IMG_1001.png"))));

    // A second library takes the kept file as it is: a picture of its own in the kept file's
    // place shows that it is taken, not drawn again.
    const QByteArray own = Pictures::card({}, QStringLiteral("own"), 640, 427, "png");
    QFile marked(kept.filePath(QStringLiteral("DSC_2001.png")));
    QVERIFY(marked.open(QIODevice::WriteOnly) && marked.write(own) == own.size());
    marked.close();
    // A kept file that is no picture is drawn anew: the phone never gets the damaged one.
    QFile damaged(kept.filePath(QStringLiteral("IMG_1004.png")));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("not a picture") > 0);
    damaged.close();
    QVERIFY(SamplePhotoLibrary::write(second.path(), media.path()));
    QCOMPARE(read(second.filePath(QStringLiteral("旅行/DSC_2001.png"))), own);
    QCOMPARE(decoded(read(second.filePath(QStringLiteral("IMG_1004.png")))).size(), QSize(640, 480));

    QVERIFY(SamplePhotoLibrary::write(alone.path(), QString()));
    QCOMPARE(decoded(read(alone.filePath(QStringLiteral("IMG_1002.png")))).size(), QSize(480, 640));
    QCOMPARE(QDir(alone.path()).entryList(QDir::Files).size(), 7);
}

// A drawn picture is kept in the media folder: a later run serves the kept file, and draws
// anew over a file that is not a picture.
void PicturesTest::keptBetweenRuns()
{
    QTemporaryDir media;
    QVERIFY(media.isValid());
    // A media folder marked complete: the service takes it as it is and makes no clips.
    const QDir root(media.filePath(QStringLiteral("media-v1")));
    QVERIFY(root.mkpath(QStringLiteral(".")));
    QFile complete(root.filePath(QStringLiteral("complete")));
    QVERIFY(complete.open(QIODevice::WriteOnly));
    complete.close();
    const QString path = QStringLiteral("/img/poster/7/40x30.png");
    const auto serve = [&] {
        SampleService run;
        run.setMediaCacheDir(media.path());
        return run.start() ? get(run, path).body : QByteArray();
    };

    const QByteArray drawn = serve();
    QCOMPARE(decoded(drawn).size(), QSize(40, 30));
    const QDir kept(root.filePath(QStringLiteral("pictures-1")));
    const QStringList files = kept.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QFile file(kept.filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), drawn);
    file.close();

    const QByteArray other = Pictures::card({}, QStringLiteral("other"), 40, 30, "png");
    for (const QByteArray &stored : {other, QByteArray("not a picture")}) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(stored), stored.size());
        file.close();
        QCOMPARE(serve(), stored == other ? other : drawn);
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), drawn); // the bad file was replaced
}

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
