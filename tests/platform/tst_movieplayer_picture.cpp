// The movie player's picture through OpenGL. Needs a display: TOLVA_TEST_NEEDS_DISPLAY runs it
// on a virtual one with the xcb platform. Set TOLVA_TEST_PICTURES to a folder to keep the grabs.

#include "MovieModuleAccess.h"
#include "SampleService.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

constexpr int kWait = 15000;
const QColor kOverlay(0, 160, 60);

// Share of the pixels of a rectangle that are not (nearly) black.
double litShare(const QImage &image, const QRect &area)
{
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 24)
                ++lit;
    return double(lit) / (area.width() * area.height());
}

void keep(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("TOLVA_TEST_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A host window as the player screen has it: the picture, and a plain widget over its left part.
struct Host
{
    QWidget window;
    QWidget *overlay = nullptr;

    explicit Host(QWidget *picture)
    {
        window.resize(320, 180);
        picture->setParent(&window);
        picture->setGeometry(0, 0, 320, 180);
        overlay = new QWidget(&window);
        QPalette palette = overlay->palette();
        palette.setColor(QPalette::Window, kOverlay);
        overlay->setPalette(palette);
        overlay->setAutoFillBackground(true);
        overlay->setGeometry(0, 0, 80, 180);
        window.show();
    }
};

} // namespace

class MoviePictureTest : public QObject
{
    Q_OBJECT

    SampleService service;

    std::unique_ptr<MoviePlayer> playing(const QString &path)
    {
        auto player = MpvModule::player();
        player->setContentUrl(service.baseUrl().toString() + path);
        return player;
    }

private slots:
    void initTestCase();
    void pictureShowsUnderAPlainWidget();
    void pictureFollowsTheViewToAnotherWindow();
    void viewReleasedFirstLeavesPlaybackGoing();
};

void MoviePictureTest::initTestCase()
{
    MpvModule::setAudioOutput(QStringLiteral("null"));
    QVERIFY(service.start());
    QVERIFY(service.mediaReady());
    QVERIFY2(MpvModule::openGLAvailable(), "no OpenGL on this display");
}

void MoviePictureTest::pictureShowsUnderAPlainWidget()
{
    auto player = playing(QStringLiteral("/media/clip-b.mp4"));
    Host host(player->view());
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    player->prepareToPlay();
    player->play();

    QImage grab;
    QTRY_VERIFY_WITH_TIMEOUT((grab = host.window.grab().toImage(), litShare(grab, {100, 10, 200, 160}) > 0.5), kWait);
    keep(grab, QStringLiteral("movie-picture"));
    // The plain widget is drawn over the picture, untouched by it.
    QCOMPARE(grab.pixelColor(40, 90), kOverlay);
    QCOMPARE(grab.pixelColor(5, 5), kOverlay);
    QPointer<QWidget> view = player->view();
    player.reset();
    QVERIFY(view.isNull());
}

// A move to another window replaces the GL context: the renderer goes with the old one and
// comes back with the new one.
void MoviePictureTest::pictureFollowsTheViewToAnotherWindow()
{
    auto player = playing(QStringLiteral("/media/clip-b.mp4"));
    auto first = std::make_unique<Host>(player->view());
    QVERIFY(QTest::qWaitForWindowExposed(&first->window));
    player->prepareToPlay();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(litShare(first->window.grab().toImage(), {100, 10, 200, 160}) > 0.5, kWait);

    player->pause();
    Host second(player->view());
    first.reset();
    QVERIFY(QTest::qWaitForWindowExposed(&second.window));
    player->play();
    QImage grab;
    QTRY_VERIFY_WITH_TIMEOUT((grab = second.window.grab().toImage(), litShare(grab, {100, 10, 200, 160}) > 0.5), kWait);
    keep(grab, QStringLiteral("movie-picture-moved"));
}

void MoviePictureTest::viewReleasedFirstLeavesPlaybackGoing()
{
    auto player = playing(QStringLiteral("/media/clip-a.mp4"));
    auto host = std::make_unique<Host>(player->view());
    QVERIFY(QTest::qWaitForWindowExposed(&host->window));
    player->prepareToPlay();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > 0.5, kWait);
    host.reset(); // the picture goes with its window
    const double at = player->currentPlaybackTime();
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > at + 1, kWait);
    QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Playing);
}

QTEST_MAIN(MoviePictureTest)
#include "tst_movieplayer_picture.moc"
