// The catalogue's pictures as the service serves them: PNG files a strict decoder reads, at the
// asked size within bounds, told apart by their seed and the same on every request.
#include "Pictures.h"
#include "SampleService.h"

#include <QCryptographicHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void servedAsPngOfTheAskedSize_data();
    void servedAsPngOfTheAskedSize();
    void seedsAreToldApart();
    void sameHueStillDiffers();

private:
    struct Fetched
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };
    Fetched get(const QString &path)
    {
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(service.baseUrl().toString() + path))));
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

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
