// Vector artwork is drawn once per size: at the usual scale by the build, at another one by the
// first launch, which keeps the picture in the cache folder for the next. A kept picture is
// read only for the same source and size. What a launch shows is in the program as pixels.
#include "AppPaths.h"
#include "ArtworkDrawing.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "PrebuiltArtwork.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kArtwork = u"LanchGuide_0"_s; // a full-screen page with text: fonts take part

QImage drawnNow(int scale, const QString &artwork = kArtwork)
{
    QSvgRenderer svg(u":/images/"_s + artwork + u".svg"_s);
    return drawArtwork(svg, scale).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pixels alone (the ratio is checked on its own).
QImage asRgb(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

QDir keptFolder()
{
    return QDir(AppPaths::cachesFile(u"artwork"_s));
}

// The kept pictures of the artwork, once the writes under way have ended.
QStringList keptPictures()
{
    QThreadPool::globalInstance()->waitForDone();
    return keptFolder().entryList({kArtwork + u"-*.png"_s}, QDir::Files);
}

// The artwork as a screen would get it now, past the pictures already in memory.
QPixmap named()
{
    Images::clearCache();
    return Images::named(kArtwork);
}

qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

void useScale(int scale)
{
    DeviceProfile profile = DeviceProfile::iPhone4Inch();
    profile.scale = scale;
    DeviceProfile::setCurrent(profile);
}

} // namespace

class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        keptFolder().removeRecursively();
        useScale(2);
        Images::clearCache();
    }

    // The build's picture is what drawing gives here, and nothing is drawn or kept for it.
    void theBuildDrewTheUsualScale()
    {
        useScale(2);
        const QPixmap picture = named();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(Images::pointSize(picture), QSizeF(320, 568));
        QCOMPARE(asRgb(picture), drawnNow(2));
        QVERIFY(keptPictures().isEmpty());
        // A page that covers the screen comes without an alpha channel, so the pixmap is the
        // read picture itself; a glyph with clear parts keeps its alpha.
        QVERIFY(!picture.hasAlphaChannel());
        QVERIFY(Images::named(u"Dot_selected.png"_s).hasAlphaChannel());
    }

    // Another scale: the first ask draws and keeps; the next launch reads the kept picture.
    void anotherScaleIsDrawnOnceAndKept()
    {
        useScale(3);
        const QPixmap first = named();
        QCOMPARE(asRgb(first), drawnNow(3));
        const QStringList kept = keptPictures();
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith(kArtwork + u"-960x1704-"_s), qPrintable(kept.first()));

        // A picture of its own in the kept file's place shows that it is read, not drawn again.
        QImage marked(960, 1704, QImage::Format_ARGB32_Premultiplied);
        marked.fill(Qt::red);
        QVERIFY(marked.save(keptFolder().filePath(kept.first()), "PNG"));
        const QPixmap second = named();
        QCOMPARE(second.devicePixelRatio(), 3.0);
        QCOMPARE(asRgb(second), marked);
    }

    // The launch picture and the guide's first page are the program's own pixels: the pixmap
    // shares them, and they are what drawing gives.
    void launchArtworkIsTheProgramsOwnPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QSize>("device");
        QTest::newRow("launch picture, 4-inch") << u"Default-568h@2x.png"_s << u"Default-568h"_s << QSize(320, 568);
        QTest::newRow("launch picture, 3.5-inch") << u"Default.png"_s << u"Default"_s << QSize(320, 480);
        QTest::newRow("guide's first page") << u"LanchGuide_0"_s << u"LanchGuide_0"_s << QSize(320, 568);
        QTest::newRow("guide's first page, 3.5-inch")
            << u"LanchGuide_4s_0"_s << u"LanchGuide_4s_0"_s << QSize(320, 480);
        QTest::newRow("banner placeholder") << u"Tolva_Default_Big"_s << u"Tolva_Default_Big"_s << QSize(320, 160);
        QTest::newRow("tab bar icon, with see-through pixels")
            << u"TabBar_live_Press"_s << u"TabBar_live_Press"_s << QSize(80, 49);
    }
    void launchArtworkIsTheProgramsOwnPixels()
    {
        QFETCH(QString, name);
        QFETCH(QString, artwork);
        QFETCH(QSize, device);
        int count = 0;
        const PrebuiltArtwork *table = registeredPrebuiltArtwork(&count);
        const PrebuiltArtwork *row = nullptr;
        for (int i = 0; i < count; ++i) {
            if (QLatin1String(table[i].name) == artwork + u"@2x"_s)
                row = &table[i];
        }
        QVERIFY2(row, "the program has no pixels of this artwork");
        useScale(2);
        Images::clearCache();
        const QPixmap picture = Images::named(name);
        QCOMPARE(Images::pointSize(picture), QSizeF(device));
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(static_cast<const void *>(picture.toImage().constBits()), static_cast<const void *>(row->pixels));
        QCOMPARE(asRgb(picture), drawnNow(2, artwork));
        QVERIFY(keptPictures().isEmpty());
    }

    // The launch picture given back once it is gone from the screen: the memory of its pixels
    // leaves the process, and shown again it is the same picture.
    void releasedLaunchPictureGivesItsMemoryBack()
    {
        useScale(2);
        Images::clearCache();
        const QImage before = asRgb(Images::named(u"Default-568h@2x.png"_s)); // every page read
        const qint64 resident = residentBytes();
        Images::release(u"Default-568h@2x.png"_s);
        QVERIFY2(resident - residentBytes() > 2 * 1024 * 1024,
                 qPrintable(u"%1 bytes resident before, %2 after"_s.arg(resident).arg(residentBytes())));
        QCOMPARE(asRgb(Images::named(u"Default-568h@2x.png"_s)), before);
        Images::release(u"no such picture"_s); // nothing to give back
    }

    // A row of the table that does not add up is passed over for the compressed picture.
    void prebuiltRowsThatDoNotAddUpAreNotUsed_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("offset");
        QTest::newRow("too few bytes for the size") << 641 << int(QImage::Format_RGB32) << 0;
        QTest::newRow("a format of another depth") << 640 << int(QImage::Format_RGB16) << 0;
        QTest::newRow("pixels off their word boundary") << 640 << int(QImage::Format_RGB32) << 1;
    }
    void prebuiltRowsThatDoNotAddUpAreNotUsed()
    {
        QFETCH(int, width);
        QFETCH(int, format);
        QFETCH(int, offset);
        int count = 0;
        const PrebuiltArtwork *table = registeredPrebuiltArtwork(&count);
        QVERIFY(count > 0);
        static std::vector<unsigned char> bytes;
        bytes.assign(size_t(640 * 1136 * 4 + 8), 0x7f);
        unsigned char *start = bytes.data() + offset;
        const PrebuiltArtwork wrong[] = {{"LanchGuide_0@2x", width, 1136, format, start, start + 640 * 1136 * 4}};
        registerPrebuiltArtwork(wrong, 1);
        useScale(2);
        const QPixmap picture = named();
        registerPrebuiltArtwork(table, count);
        QCOMPARE(asRgb(picture), drawnNow(2));
    }

    void keptPicturesOfAnotherSourceOrSizeAreNotUsed_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("the source changed") << u"source"_s;
        QTest::newRow("the kept picture has another size") << u"size"_s;
        QTest::newRow("the kept picture is damaged") << u"damaged"_s;
    }
    void keptPicturesOfAnotherSourceOrSizeAreNotUsed()
    {
        QFETCH(QString, why);
        useScale(3);
        named();
        const QStringList kept = keptPictures();
        QCOMPARE(kept.size(), 1);
        const QString path = keptFolder().filePath(kept.first());
        QImage red(960, 1704, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        if (why == u"source") {
            // The picture kept for an earlier version of the source: another content hash.
            QVERIFY(QFile::remove(path));
            QVERIFY(red.save(keptFolder().filePath(kArtwork + u"-960x1704-0000000000000000.png"_s), "PNG"));
        } else if (why == u"size") {
            QVERIFY(red.scaled(480, 852).save(path, "PNG"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        QCOMPARE(asRgb(named()), drawnNow(3));
        // Drawn anew and kept again under the source's own name.
        QVERIFY(keptPictures().contains(kept.first()));
    }
};

QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"
