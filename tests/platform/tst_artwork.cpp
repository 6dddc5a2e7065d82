// Vector artwork is drawn once per size: at the usual scale by the build, at another one by the
// first launch, which keeps the picture in the cache folder for the next. A kept picture is
// read only for the same source and size.
#include "AppPaths.h"
#include "ArtworkDrawing.h"
#include "DeviceProfile.h"
#include "Images.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

const QString kArtwork = u"LanchGuide_0"_s; // a full-screen page with text: fonts take part

QImage drawnNow(int scale)
{
    QSvgRenderer svg(u":/images/"_s + kArtwork + u".svg"_s);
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
