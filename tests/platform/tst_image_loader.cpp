#include "Controls.h"
#include "HttpServer.h"
#include "ImageLoader.h"
#include "Images.h"
#include "Scheduler.h"
#include "TestSupport.h"
#include "ViewTestHelpers.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A view that paints without the base class's paint, as a subclass may.
class OwnPainting : public ImageView
{
public:
    using ImageView::ImageView;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::gray); }
};

QColor centreColour(const QPixmap &pix)
{
    const QImage img = pix.toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}
} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void namedImagesByNameAndNaturalSize_data();
    void namedImagesByNameAndNaturalSize();
    void screensNamesAllExist();
    void placeholderFirstThenThePicture();
    void reusedViewNeverShowsTheEarlierPicture();
    void failedAddressKeepsThePlaceholder();
    void secondViewOfTheSameAddressIsServedFromMemory();
    void diskCacheOutlivesTheLoader();
    void buttonPictureByAddress();
    void refreshCachedChecksTheServer_data();
    void refreshCachedChecksTheServer();
    void picturesWaitUntilTheirViewIsSeen_data();
    void picturesWaitUntilTheirViewIsSeen();
    void buttonPictureAndBackgroundByAddressBothShow();
    void pictureOfAViewThatWentIsNobodysWait();

private:
    std::unique_ptr<FixedReplyServer> server;
    QPixmap placeholder;
};

void ImageLoaderTest::init()
{
    ImageLoader::resetShared();
    server = std::make_unique<FixedReplyServer>();
    QVERIFY(server->port() != 0);
    const QByteArray red = TestSupport::solidPng(Qt::red, {194, 260});
    server->setReply("/poster/red.png", HttpReply::picture(red));
    server->setReply("/poster/blue.png", HttpReply::picture(TestSupport::solidPng(Qt::blue, {194, 260})));
    server->setReply("/poster/slow-red.png", HttpReply::picture(red, 300));
    placeholder = Images::named("Tolva_Default_Small");
    QVERIFY(!placeholder.isNull());
}

void ImageLoaderTest::namedImagesByNameAndNaturalSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("plain name") << "Tolva_Default_Small" << QSizeF(97, 130);
    QTest::newRow("with .png") << "CheckmarkSuccess.png" << QSizeF(37, 37);
    QTest::newRow("with @2x") << "Category_Documentary@2x" << QSizeF(60, 60);
    QTest::newRow("a blank in the name") << "Category_ variety" << QSizeF(60, 60);
    QTest::newRow("unknown") << "No_Such_Picture" << QSizeF();
}

void ImageLoaderTest::namedImagesByNameAndNaturalSize()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, points);
    const QPixmap pix = Images::named(name);
    QCOMPARE(Images::pointSize(pix), points);
    if (pix.isNull())
        return;
    QCOMPARE(pix.devicePixelRatio(), 2.0); // drawn for the device's scale
    ImageView view(pix);
    QCOMPARE(view.size(), points.toSize()); // an image view takes its picture's size
}

void ImageLoaderTest::screensNamesAllExist()
{
    // Names the tab bar, navigation bar, guide and cells ask for.
    const QStringList names{"TabBar_recommend",    "TabBar_recommend_press",
                            "TabBar_live_Press",   "Home_history",
                            "Home_search_press",   "Home_dongle",
                            "NavBtn_Back",         "NaviBar_Bg",
                            "Guide_item_8",        "Guide_itemSelected",
                            "LanchGuide_4s_2",     "Dot_selected.png",
                            "Category_arrowDown",  "Parsonal_delete_selected",
                            "Home_recently_btnBg", "CheckmarkFailed.png",
                            "Default-568h@2x.png"};
    for (const QString &name : names)
        QVERIFY2(Images::exists(name), qPrintable(name));
}

void ImageLoaderTest::placeholderFirstThenThePicture()
{
    ImageView view;
    view.resize(97, 130);
    view.setImageWithUrl(server->url("/poster/red.png"), placeholder);
    QCOMPARE(view.image().cacheKey(), placeholder.cacheKey());
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(view.image()), QColor(Qt::red), 5000);
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(server->requests().first().path, QStringLiteral("/poster/red.png"));
    QCOMPARE(view.imageUrl(), server->url("/poster/red.png"));
}

void ImageLoaderTest::reusedViewNeverShowsTheEarlierPicture()
{
    // A cell asked for a slow picture, was reused for another item before it came.
    ImageView view;
    view.setImageWithUrl(server->url("/poster/slow-red.png"), placeholder);
    view.setImageWithUrl(server->url("/poster/blue.png"), placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(view.image()), QColor(Qt::blue), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    QCOMPARE(centreColour(view.image()), QColor(Qt::blue));
    // Reused once more, for an item without a picture: the placeholder, not blue.
    view.setImageWithUrl(QUrl(), placeholder);
    QCOMPARE(view.image().cacheKey(), placeholder.cacheKey());
}

void ImageLoaderTest::failedAddressKeepsThePlaceholder()
{
    ImageView view;
    view.setImageWithUrl(server->url("/poster/missing.png"), placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    QCOMPARE(view.image().cacheKey(), placeholder.cacheKey());
}

void ImageLoaderTest::secondViewOfTheSameAddressIsServedFromMemory()
{
    ImageView first, second;
    first.setImageWithUrl(server->url("/poster/red.png"), placeholder);
    second.setImageWithUrl(server->url("/poster/red.png"), placeholder); // in flight: one request
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(second.image()), QColor(Qt::red), 5000);
    QCOMPARE(centreColour(first.image()), QColor(Qt::red));
    ImageView third;
    third.setImageWithUrl(server->url("/poster/red.png"), placeholder);
    QCOMPARE(centreColour(third.image()), QColor(Qt::red)); // at once, from memory
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(ImageLoader::shared().networkRequestCount(), 1);
}

void ImageLoaderTest::diskCacheOutlivesTheLoader()
{
    {
        ImageView view;
        view.setImageWithUrl(server->url("/poster/blue.png"), placeholder);
        QTRY_COMPARE_WITH_TIMEOUT(centreColour(view.image()), QColor(Qt::blue), 5000);
    }
    const QUrl url = server->url("/poster/blue.png");
    ImageLoader::resetShared();                                       // memory gone
    server->setReply("/poster/blue.png", HttpReply::json("{}", 404)); // and the server's copy too
    ImageView view;
    view.setImageWithUrl(url, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(view.image()), QColor(Qt::blue), 5000);
    QCOMPARE(server->requests().size(), 1);
}

void ImageLoaderTest::buttonPictureByAddress()
{
    Button button;
    button.setBackgroundImageWithUrl(server->url("/poster/red.png"), Button::Normal, placeholder);
    QCOMPARE(button.currentBackgroundImage().cacheKey(), placeholder.cacheKey());
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(button.currentBackgroundImage()), QColor(Qt::red), 5000);
    // A button deleted while its picture is on the way is simply not told.
    auto *gone = new Button;
    gone->setImageWithUrl(server->url("/poster/slow-red.png"));
    delete gone;
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
}

void ImageLoaderTest::refreshCachedChecksTheServer_data()
{
    QTest::addColumn<bool>("inMemory"); // else only on disk
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("memory copy, new picture") << true << false << QColor(Qt::blue);
    QTest::newRow("disk copy, new picture") << false << false << QColor(Qt::blue);
    QTest::newRow("memory copy, server fails") << true << true << QColor(Qt::red);
}

void ImageLoaderTest::refreshCachedChecksTheServer()
{
    QFETCH(bool, inMemory);
    QFETCH(bool, serverFails);
    QFETCH(QColor, shown);
    // An avatar: the picture at the address changes, the address does not.
    const QUrl url = server->url("/avatar/me.png");
    server->setReply("/avatar/me.png", HttpReply::picture(TestSupport::solidPng(Qt::red, {48, 48})));
    Button first;
    first.setBackgroundImageWithUrl(url, Button::Normal, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(first.currentBackgroundImage()), QColor(Qt::red), 5000);
    if (!inMemory)
        ImageLoader::resetShared();
    server->setReply("/avatar/me.png", serverFails ? HttpReply::json("{}", 500)
                                                   : HttpReply::picture(TestSupport::solidPng(Qt::blue, {48, 48})));

    // Without the option the cached copy answers and the server hears nothing.
    Button plain;
    plain.setBackgroundImageWithUrl(url, Button::Normal, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(plain.currentBackgroundImage()), QColor(Qt::red), 5000);
    QCOMPARE(server->requests().size(), 1);

    Button refreshed;
    refreshed.setBackgroundImageWithUrl(url, Button::Normal, placeholder, ImageLoader::RefreshCached);
    if (inMemory) // the copy at once, while the server is asked
        QCOMPARE(centreColour(refreshed.currentBackgroundImage()), QColor(Qt::red));
    QTRY_COMPARE_WITH_TIMEOUT(server->requests().size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    QCOMPARE(centreColour(refreshed.currentBackgroundImage()), shown);
    // The server's answer is the copy from now on.
    ImageView later;
    later.setImageWithUrl(url, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(later.image()), shown, 5000);
}

void ImageLoaderTest::picturesWaitUntilTheirViewIsSeen_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("waits");
    QTest::newRow("in sight") << u"sight"_s << false;
    QTest::newRow("under an opaque view") << u"cover"_s << true;
    QTest::newRow("a view that paints on its own, under an opaque view") << u"cover, own paint"_s << true;
    QTest::newRow("under a see-through view") << u"see-through"_s << false;
    QTest::newRow("under a rounded view") << u"rounded"_s << false;
    QTest::newRow("scrolled out of its parent") << u"scrolled"_s << true;
    QTest::newRow("on a hidden page") << u"hidden"_s << true;
    QTest::newRow("in a window not shown yet") << u"unshown"_s << false;
}

// A view that cannot be seen asks for nothing until it is painted in sight: then it loads as
// any other. Views whose window is not up yet load at once, as they always did.
void ImageLoaderTest::picturesWaitUntilTheirViewIsSeen()
{
    QFETCH(QString, where);
    QFETCH(bool, waits);
    QWidget window;
    window.resize(320, 568);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 320, 300);
    ImageView *view = where.endsWith(u"own paint") ? new OwnPainting(page) : new ImageView(page);
    view->setGeometry(10, 10, 97, 130);
    View *cover = nullptr;
    if (where.startsWith(u"cover") || where == u"see-through" || where == u"rounded") {
        cover = new View(QRectF(0, 0, 320, 568), &window);
        ui::setBackgroundColor(cover, where == u"see-through" ? ui::rgb(255, 255, 255, 0.5) : QColor(Qt::white));
        if (where == u"rounded")
            cover->layer().cornerRadius = 8;
    } else if (where == u"scrolled") {
        view->move(10, 400); // below the page's bottom
    } else if (where == u"hidden") {
        page->hide();
    }
    if (where != u"unshown") {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    view->setImageWithUrl(server->url("/poster/red.png"), placeholder);
    QCOMPARE(view->image().cacheKey(), placeholder.cacheKey());
    // The next turn decides; a picture that goes out is pending until it is back.
    QVERIFY(ImageLoader::shared().pendingCount() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    window.repaint(); // whatever is in sight has been painted
    QCOMPARE(view->waitsToBeSeen(), waits);
    QCOMPARE(ImageLoader::shared().networkRequestCount(), waits ? 0 : 1);
    if (waits) {
        QCOMPARE(view->image().cacheKey(), placeholder.cacheKey());
        if (cover)
            cover->hide();
        else if (where == u"scrolled")
            view->move(10, 250); // partly in
        else
            page->show();
        QTRY_VERIFY_WITH_TIMEOUT(!view->waitsToBeSeen(), 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(view->image()), QColor(Qt::red), 5000);
    QCOMPARE(ImageLoader::shared().networkRequestCount(), 1);

    if (where == u"unshown")
        return;
    // A waiting view given another address before it was seen asks only for that one.
    auto *reused = new ImageView(page);
    reused->setGeometry(10, 400, 97, 130);
    reused->setImageWithUrl(server->url("/poster/slow-red.png"), placeholder);
    reused->setImageWithUrl(server->url("/poster/blue.png"), placeholder);
    reused->move(10, 150);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(reused->image()), QColor(Qt::blue), 5000);
    QCOMPARE(ImageLoader::shared().networkRequestCount(), 2);
}

// A state's picture and its background picture are two loads, and both show.
void ImageLoaderTest::buttonPictureAndBackgroundByAddressBothShow()
{
    QWidget window;
    window.resize(320, 568);
    auto *button = new Button(QRectF(10, 10, 60, 60), &window);
    auto *cover = new View(QRectF(0, 0, 320, 568), &window);
    ui::setBackgroundColor(cover, Qt::white);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setImageWithUrl(server->url("/poster/red.png"), Button::Normal, placeholder);
    button->setBackgroundImageWithUrl(server->url("/poster/blue.png"), Button::Normal, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    window.repaint();
    QCOMPARE(ImageLoader::shared().networkRequestCount(), 0);
    cover->hide();
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(button->currentImage()), QColor(Qt::red), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(button->currentBackgroundImage()), QColor(Qt::blue), 5000);
    QCOMPARE(ImageLoader::shared().networkRequestCount(), 2);
}

// A picture on its way when its only view goes is waited for by nobody: it no longer counts as
// pending (the tour and the tests would wait for it), and asked for again it still comes.
void ImageLoaderTest::pictureOfAViewThatWentIsNobodysWait()
{
    const QUrl url = server->url("/poster/slow-red.png");
    auto view = std::make_unique<ImageView>();
    view->setImageWithUrl(url, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().networkRequestCount(), 1, 5000);
    QCOMPARE(ImageLoader::shared().pendingCount(), 1);
    view.reset();
    QCOMPARE(ImageLoader::shared().pendingCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(server->requests().size(), 1, 5000);

    ImageView again;
    again.setImageWithUrl(url, placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(centreColour(again.image()), QColor(Qt::red), 5000);
    QCOMPARE(ImageLoader::shared().pendingCount(), 0);
}

QTEST_MAIN(ImageLoaderTest)
#include "tst_image_loader.moc"
