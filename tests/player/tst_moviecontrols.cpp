/*
 * Drives NimboMovieViewController through a subclass that logs every control action before running
 * the base handler, and a host delegate that logs every message it receives. Stage mounts the
 * player's view in a test window of a device profile, sets its mode and names, and lays it out for
 * an orientation; Stage::turn must follow any orientation change so resetControlFrame lays out
 * again. Tests look controls up by tag under the control view to check which controls each mode
 * builds, their frames and pictures, how taps on the picture toggle controls, what each button and
 * slider sends, the tap filter's class rule, and when the still picture shows. init refreshes
 * AppManager data before every test function and data row.
 */
#include "AppManager.h"
#include "BackgroundPattern.h"
#include "CollectionView.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "NimboMovieViewController.h"
#include "ProgressHUD.h"
#include "RouteButtonView.h"
#include "TableView.h"
#include "ViewTestHelpers.h"

#include <QTest>

#include <functional>

namespace {

// The video screen's part: it records what the player asks of it.
class RecordingHost : public QObject, public NimboMovieDelegate
{
public:
    // Kept in the order received; tests compare the whole list, so both order and count matter.
    QStringList calls;
    void changeViewOrientationToPortrait() override { calls << "changeViewOrientationToPortrait"; }
    void changeViewOrientationToLangscape() override { calls << "changeViewOrientationToLangscape"; }
    // arg on a bool prints 0 or 1, giving the strings "showStatusBar 0" and "showStatusBar 1" that
    // tests expect.
    void showStatusBar(bool show) override { calls << QStringLiteral("showStatusBar %1").arg(show); }
    void currentMoviePlayDidFinish() override { calls << "currentMoviePlayDidFinish"; }
    // The arguments are dropped: tests only check that the message came and in what order.
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &, int, int) override { calls << "series"; }
    void moviePlaySourceSelectWithIndex(int) override { calls << "source"; }
    void showAirPlayControlViewWithData(const QVariantMap &) override { calls << "airPlay"; }
};

// The player, noting which action each control sends before doing what the player does.
class RecordingPlayer : public NimboMovieViewController
{
public:
    // Each entry reads "<action> <who>", such as "topBtnClick 400" or "progressSilderChanged
    // portrait".
    QStringList actions;

    // Every override notes first and then runs the base handler, so behaviour is unchanged and an
    // action logs before anything it sets off.
    void lockScreenClick(Button *b) override
    {
        note("lockScreenClick", b);
        NimboMovieViewController::lockScreenClick(b);
    }
    void playOrPause(Button *b) override
    {
        note("playOrPause", b);
        NimboMovieViewController::playOrPause(b);
    }
    void progressSilderChanged(Slider *s) override
    {
        note("progressSilderChanged", s);
        NimboMovieViewController::progressSilderChanged(s);
    }
    void progressSilderChangedDone(Slider *s) override
    {
        note("progressSilderChangedDone", s);
        NimboMovieViewController::progressSilderChangedDone(s);
    }
    void topBtnClick(Button *b) override
    {
        note("topBtnClick", b);
        NimboMovieViewController::topBtnClick(b);
    }
    void middleBtnClick(Button *b) override
    {
        note("middleBtnClick", b);
        NimboMovieViewController::middleBtnClick(b);
    }
    void liveBottomBtnClick(Button *b) override
    {
        note("liveBottomBtnClick", b);
        NimboMovieViewController::liveBottomBtnClick(b);
    }
    void viewBack(Button *b) override
    {
        note("viewBack", b);
        NimboMovieViewController::viewBack(b);
    }
    void protraitChange(Button *b) override
    {
        note("protraitChange", b);
        NimboMovieViewController::protraitChange(b);
    }
    void lanscapeChange(Button *b) override
    {
        note("lanscapeChange", b);
        NimboMovieViewController::lanscapeChange(b);
    }
    void airPlayClick(Button *b) override
    {
        note("airPlayClick", b);
        NimboMovieViewController::airPlayClick(b);
    }
    void rightBarBtnClick(Button *b) override
    {
        note("rightBarBtnClick", b);
        NimboMovieViewController::rightBarBtnClick(b);
    }
    void liveRightBarClick(Button *b) override
    {
        note("liveRightBarClick", b);
        NimboMovieViewController::liveRightBarClick(b);
    }

private:
    void note(const char *action, QWidget *sender)
    {
        // The slider's own name, since it has no tag.
        const QString who = sender == langscapeSlider()  ? QStringLiteral("landscape")
                            : sender == portraitSlider() ? QStringLiteral("portrait")
                                                         : QString::number(ui::tag(sender));
        actions << QStringLiteral("%1 %2").arg(QLatin1String(action), who);
    }
};

// A player as the video screen holds it: its view inside the host's, in a window of the device,
// the band in portrait, the whole screen once turned to landscape.
struct Stage
{
    // Members are declared fakes, host, window, player, so the player is destroyed first and never
    // outlives the host it points at or the fake back ends.
    explicit Stage(const QString &mode, bool portrait = true,
                   const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        window->setRootViewController(std::make_unique<ViewController>());
        // The player exists only after the window has a root view controller whose view can hold
        // it.
        player = std::make_unique<RecordingPlayer>();
        // Mode and names are set before view() is first used, so the controls built for it show
        // them, such as label 503 with the video name.
        player->movieCateType = mode;
        player->movieVideoName = QStringLiteral("星光大道");
        player->movieLiveTvName = QStringLiteral("CCTV-1");
        player->setNimboMovieDelegate(&host);
        ui::addSubview(window->rootViewController()->view(), player->view());
        // Lays out for the starting orientation; without it the controls would keep the frames
        // they were built with.
        turn(portrait);
    }

    // The window turns first, then the flag is set, and only then does resetControlFrame run,
    // since it lays out for the flag.
    void turn(bool portrait)
    {
        window->rotateTo(portrait ? Orientation::Portrait : Orientation::LandscapeRight);
        player->isPortrait = portrait;
        player->resetControlFrame();
    }

    // The fake created most recently, which belongs to this stage's player.
    FakeMoviePlayer *backEnd() const { return fakes.last(); }
    // Returns null when no view under the control view has the tag, which the absent-tag checks
    // rely on.
    QWidget *tagged(int tag) const { return ui::viewWithTag(player->controlView(), tag); }

    FakeMoviePlayers fakes;
    RecordingHost host;
    ViewTest::TestWindow window;
    std::unique_ptr<RecordingPlayer> player;
};

QImage pictureOf(const QString &name)
{
    return Images::named(name).toImage();
}

bool shown(QWidget *view)
{
    // Both checks require a non-null view. A view hidden in one way but not the other, such as one
    // with alpha 0 that is not hidden, is neither shown nor hidden.
    return view && !view->isHidden() && ui::alpha(view) == 1.0;
}

bool hidden(QWidget *view)
{
    return view && view->isHidden() && ui::alpha(view) == 0.0;
}

template<class T>
QList<T *> directChildren(QWidget *parent)
{
    // Only direct children count, so buttons nested in holder views are not included; a null
    // parent gives an empty list.
    return parent ? parent->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly) : QList<T *>();
}

// A view of a subclass: the tap filter lets it through, unlike its base class.
class PosterImage : public ImageView
{
public:
    using ImageView::ImageView;
};

// Like PosterImage, its exact class is not Button, so the tap filter lets it through.
class PlainButtonSubclass : public Button
{
public:
    using Button::Button;
};

} // namespace

class MovieControlsTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before every test function and before every data row.
    void init() { AppManager::instance().prepareData(); }

    void controlsPerMode_data();
    void controlsPerMode();
    void topBarPicturesPerMode();
    void framesInBothOrientations();
    void titleWidthAndStillPictureFollowTheScreen_data();
    void titleWidthAndStillPictureFollowTheScreen();
    void portraitTapsToggleTheBarOnly();
    void landscapeTapsClosePanelThenToggleControls();
    void landscapeTapWithoutHost();
    void everyButtonSendsItsAction_data();
    void everyButtonSendsItsAction();
    void slidersSeekOnlyOnReleaseInside_data();
    void slidersSeekOnlyOnReleaseInside();
    void tapsOnControlsChangeNothing_data();
    void tapsOnControlsChangeNothing();
    void tapFilterByExactClass_data();
    void tapFilterByExactClass();
    void resetControlFrameKeepsTheTapFlags();
    void lockButtonTogglesTheRotationLock();
    void stillPictureUntilPlaying();
    void titleUpdates();
};

void MovieControlsTest::controlsPerMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("absent");
    QTest::addColumn<bool>("portraitProgress"); // portrait slider and time label
    QTest::addColumn<int>("bottomBarButtons");  // the to-portrait button, and the live ones
    QTest::addColumn<int>("topBarButtons");     // back, and the three action buttons
    QTest::addColumn<bool>("routeInBottomBar");
    QTest::addColumn<int>("positionTwo"); // the control bar's third button, which has no pressed picture

    // Tags 100, 101 and 103 are the top bar, control bar and left bar; 400–402 are the top bar's
    // action buttons; 300–304 sit in the control bar.
    const QList<int> vod{100, 101, 103, 300, 301, 302, 303, 304, 311, 400, 401, 402, 500, 503, 504};
    const QList<int> notVod{312, 700, 701, 702, 703};
    // NEWS builds the same tags as VOD and differs only in pictures. bottomBarButtons counts the
    // to-portrait button alone.
    QTest::newRow("VOD") << "VOD_TYPE" << vod << notVod << true << 1 << 4 << false << 302;
    QTest::newRow("NEWS") << "NEWS_TYPE" << vod << notVod << true << 1 << 4 << false << 302;
    // Live has no control bar and no portrait progress. Its bottom bar holds the to-portrait
    // button and the four live buttons 700–703, so 5; positionTwo 0 skips the picture checks.
    QTest::newRow("LIVE") << "LIVE_TYPE" << QList<int>{100, 103, 312, 400, 401, 402, 503, 504, 700, 701, 702, 703}
                          << QList<int>{101, 300, 301, 302, 303, 304, 311, 500} << false << 5 << 4 << false << 0;
    // Local has no settings button, so the bar's third button is 303, and its top bar holds only
    // the back button.
    QTest::newRow("LOCAL") << "LOCAL_TYPE" << QList<int>{100, 101, 301, 302, 303, 304, 500, 503}
                           << QList<int>{103, 300, 311, 312, 400, 401, 402, 504, 700} << false << 0 << 1 << true << 303;
}

void MovieControlsTest::controlsPerMode()
{
    QFETCH(QString, mode);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, absent);
    QFETCH(bool, portraitProgress);
    QFETCH(int, bottomBarButtons);
    QFETCH(int, topBarButtons);
    QFETCH(bool, routeInBottomBar);
    QFETCH(int, positionTwo);

    Stage stage(mode);
    for (int tag : present)
        QVERIFY2(stage.tagged(tag), qPrintable(QStringLiteral("tag %1 is missing").arg(tag)));
    for (int tag : absent)
        QVERIFY2(!stage.tagged(tag), qPrintable(QStringLiteral("tag %1 should not exist").arg(tag)));
    QCOMPARE(stage.player->portraitSlider() != nullptr, portraitProgress);
    QCOMPARE(stage.player->portraitTimeLbl() != nullptr, portraitProgress);
    QCOMPARE(directChildren<Button>(stage.player->bottomBar()).size(), bottomBarButtons);
    // Back plus the three action buttons make 4; the local top bar has back only.
    QCOMPARE(directChildren<Button>(stage.tagged(100)).size(), topBarButtons);

    // The control bar's buttons keep their pictures by tag; the third one has no pressed picture.
    if (positionTwo) {
        auto *third = qobject_cast<Button *>(stage.tagged(positionTwo));
        QVERIFY(third);
        // The bar's buttons share one width and start at x 0, so the third starts two widths in,
        // at position 2 of the bar.
        QCOMPARE(third->x(), 2 * stage.tagged(101)->findChild<Button *>()->width());
        QVERIFY(third->imageForState(Button::Highlighted).isNull());
        auto *play = qobject_cast<Button *>(stage.tagged(302));
        // Pictures follow the tag rather than the position, so 302 keeps its play picture even in
        // the local bar, where it is second.
        QCOMPARE(play->imageForState(Button::Normal).toImage(), pictureOf("Media_vPlay_normal"));
        auto *volume = qobject_cast<Button *>(stage.tagged(304));
        QCOMPARE(volume->imageForState(Button::Highlighted).toImage(), pictureOf("Media_voice_press"));
    }

    // A local file's route button sits at the right end of its bottom bar.
    const QList<RouteButtonView *> routes = stage.player->bottomBar()->findChildren<RouteButtonView *>();
    // The route button is looked up anywhere under the bottom bar, not only among its direct
    // children.
    QCOMPARE(routes.size(), routeInBottomBar ? 1 : 0);
    if (routeInBottomBar) {
        // The frame checked is that of the route button's holder, not the button itself; it is
        // built without its volume slider.
        QCOMPARE(routes.first()->parentWidget()->geometry(), QRect(512, 5, 60, 40));
        QVERIFY(!routes.first()->showsVolumeSlider);
    }
}

void MovieControlsTest::topBarPicturesPerMode()
{
    struct Expect
    {
        const char *mode;
        QStringList normal, highlighted;
    };
    const Expect rows[] = {
        {"VOD_TYPE",
         {"Media_playRecommend_normal", "Media_playCollect_normal", "Media_playShare_normal"},
         {"Media_playRecommend_press", "Media_playCollect_press", "Media_playShare_press"}},
        // News cannot be recommended or kept: both states keep the grey pictures.
        {"NEWS_TYPE",
         {"Media_playunRecommend_normal", "Media_playunCollect_normal", "Media_playShare_normal"},
         {"Media_playunRecommend_normal", "Media_playunCollect_normal", "Media_playShare_press"}},
    };
    const QStringList titles{"推荐", "收藏", "分享"};
    for (const Expect &row : rows) {
        // The stage starts in landscape, where the top bar is shown.
        Stage stage(row.mode, false);
        for (int i = 0; i < 3; ++i) {
            // Tags 400, 401 and 402 pair with positions 0, 1 and 2 of the picture and title lists.
            auto *button = qobject_cast<Button *>(stage.tagged(400 + i));
            QVERIFY(button);
            QCOMPARE(button->imageForState(Button::Normal).toImage(), pictureOf(row.normal.at(i)));
            QCOMPARE(button->imageForState(Button::Highlighted).toImage(), pictureOf(row.highlighted.at(i)));
            QCOMPARE(button->titleForState(Button::Normal), titles.at(i));
        }
    }
}

void MovieControlsTest::framesInBothOrientations()
{
    Stage stage("VOD_TYPE");
    NimboMovieViewController &player = *stage.player;
    // In portrait the player is a 320 × 180 band starting 20 points down. The portrait bar is its
    // bottom 40 points: 180 − 40 = 140.
    QCOMPARE(player.view()->geometry(), QRect(0, 20, 320, 180));
    QCOMPARE(player.controlView()->geometry(), QRect(0, 0, 320, 180));
    QCOMPARE(player.portraitBarView()->geometry(), QRect(0, 140, 320, 40));
    // The time label ends at 189 + 88 = 277, one point left of the slider's right end at 40 + 238
    // = 278.
    QCOMPARE(player.portraitTimeLbl()->geometry(), QRect(189, 20, 88, 20));
    QCOMPARE(player.portraitTimeLbl()->text(), QString("00:00/00:00"));
    QCOMPARE(player.portraitSlider()->geometry(), QRect(40, 10, 238, 20));
    QVERIFY(shown(player.portraitBarView()));
    for (int tag : {100, 101, 103})
        QVERIFY2(hidden(stage.tagged(tag)), qPrintable(QString::number(tag)));
    QVERIFY(hidden(player.bottomBar()));

    stage.turn(false);
    // In landscape the view and the control view fill the whole 568 × 320 screen.
    QCOMPARE(player.view()->geometry(), QRect(0, 0, 568, 320));
    QCOMPARE(player.controlView()->geometry(), QRect(0, 0, 568, 320));
    // The bottom bar is the bottom 40 points: 320 − 40 = 280.
    QCOMPARE(player.bottomBar()->geometry(), QRect(0, 280, 568, 40));
    // The slider ends at 59 + 417 = 476, where control 500 begins; that control ends at 476 + 59 =
    // 535.
    QCOMPARE(player.langscapeSlider()->geometry(), QRect(59, 10, 417, 20));
    QCOMPARE(stage.tagged(500)->geometry(), QRect(476, 0, 59, 40));
    const QRect controlBar = stage.tagged(101)->geometry();
    // bottom() is the last row inside the rect, so bottom() + 1 is its lower edge, 5 points above
    // the bottom bar's top at 280.
    QCOMPARE(controlBar.bottom() + 1, 280 - 5);
    // Centred across the screen at 568 / 2 = 284, at the point size of its background picture.
    QCOMPARE(QRectF(controlBar).center().x(), 284.0);
    QCOMPARE(controlBar.size(), Images::pointSize(Images::named("Media_playSet_bg")).toSize());
    const QRect leftBar = stage.tagged(103)->geometry();
    QCOMPARE(leftBar.size(), QSize(48, 145));
    // 145 is odd, so centring on 160 can miss by half a point, which is why the check allows 0.5.
    QVERIFY(qAbs(QRectF(leftBar).center().y() - 160) <= 0.5);
    // A centre at 24 for a bar 48 wide puts it flush against the left edge.
    QCOMPARE(QRectF(leftBar).center().x(), 24.0);
    QCOMPARE(stage.tagged(100)->geometry(), QRect(0, 0, 568, 60));
    // The action buttons are 80 wide side by side from 313; the last ends at 473 + 80 = 553, 15
    // points short of 568.
    QCOMPARE(stage.tagged(400)->geometry(), QRect(313, 20, 80, 40));
    QCOMPARE(stage.tagged(401)->geometry(), QRect(393, 20, 80, 40));
    QCOMPARE(stage.tagged(402)->geometry(), QRect(473, 20, 80, 40));
    for (int tag : {100, 101, 103})
        QVERIFY2(shown(stage.tagged(tag)), qPrintable(QString::number(tag)));
    QVERIFY(shown(player.bottomBar()));
    QVERIFY(hidden(player.portraitBarView()));
}

void MovieControlsTest::titleWidthAndStillPictureFollowTheScreen_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::addColumn<int>("titleWidth");
    QTest::addColumn<QString>("still");
    QTest::addColumn<QRect>("topBar");
    // Each screen size has its own title width and still picture; the top bar follows the
    // landscape width of the screen.
    QTest::newRow("320 x 568") << DeviceProfile::iPhone4Inch() << 250 << "Movie_langscape_5" << QRect(0, 0, 568, 60);
    QTest::newRow("375 x 667") << DeviceProfile::iPhone47Inch() << 170 << "Movie_langscape_4s" << QRect(0, 0, 667, 60);
}

void MovieControlsTest::titleWidthAndStillPictureFollowTheScreen()
{
    QFETCH(DeviceProfile, profile);
    QFETCH(int, titleWidth);
    QFETCH(QString, still);
    QFETCH(QRect, topBar);
    Stage stage("VOD_TYPE", false, profile);
    QCOMPARE(stage.tagged(503)->width(), titleWidth);
    QCOMPARE(qobject_cast<Label *>(stage.tagged(503))->text(), QString("星光大道"));
    QCOMPARE(stage.tagged(100)->geometry(), topBar);
    // The still picture is drawn as the control view's background pattern.
    QCOMPARE(ui::backgroundPattern(stage.player->controlView()).toImage(), pictureOf(still));
}

void MovieControlsTest::portraitTapsToggleTheBarOnly()
{
    Stage stage("VOD_TYPE");
    NimboMovieViewController &player = *stage.player;
    // The first tap hides the portrait bar and sets isPortraitControlShow to true, so the flag is
    // true while the bar is hidden.
    TAP(player.controlView());
    QVERIFY(hidden(player.portraitBarView()));
    QVERIFY(player.isPortraitControlShow());
    TAP(player.controlView());
    QVERIFY(shown(player.portraitBarView()));
    QVERIFY(!player.isPortraitControlShow());
    QVERIFY(hidden(stage.tagged(100)));        // the landscape controls stay hidden
    // Nothing reaches the host in portrait; only landscape taps ask for the status bar.
    QCOMPARE(stage.host.calls, QStringList()); // the status bar is left alone
}

void MovieControlsTest::landscapeTapsClosePanelThenToggleControls()
{
    Stage stage("VOD_TYPE", false);
    NimboMovieViewController &player = *stage.player;
    // A settings panel over the picture's centre, as the settings button opens it.
    auto *panel = new View(QRectF(131, 95, 306, 130), player.controlView());
    ui::setTag(panel, NimboMovieViewController::kSettingPanelTag);
    panel->show();

    // The first tap only removes the panel; the controls stay shown and the host hears nothing.
    TAP(player.controlView());
    QVERIFY(!stage.tagged(501));
    QVERIFY(shown(stage.tagged(100)));
    QCOMPARE(stage.host.calls, QStringList());

    const QList<QWidget *> landscape{stage.tagged(100), stage.tagged(101), stage.tagged(103), player.bottomBar()};
    // The second tap hides all four landscape parts and asks the host to hide the status bar,
    // logged as 0.
    TAP(player.controlView());
    for (QWidget *control : landscape)
        QVERIFY(hidden(control));
    QVERIFY(player.isLangscapeControlShow());
    QCOMPARE(stage.host.calls, QStringList({"showStatusBar 0"}));

    // The third tap brings them back and asks for the status bar again, logged as 1.
    TAP(player.controlView());
    for (QWidget *control : landscape)
        QVERIFY(shown(control));
    QVERIFY(!player.isLangscapeControlShow());
    QCOMPARE(stage.host.calls, QStringList({"showStatusBar 0", "showStatusBar 1"}));
    QVERIFY(hidden(player.portraitBarView()));
}

void MovieControlsTest::landscapeTapWithoutHost()
{
    // A local file's player has no host: the tap still toggles, and nothing is sent.
    Stage stage("LOCAL_TYPE", false);
    // Clearing the delegate after the stage has set it leaves the host's log empty whatever the
    // tap sends.
    stage.player->setNimboMovieDelegate(nullptr);
    TAP(stage.player->controlView());
    QVERIFY(hidden(stage.tagged(101)));
    QCOMPARE(stage.host.calls, QStringList());
}

void MovieControlsTest::everyButtonSendsItsAction_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QStringList>("actions"); // of every button on screen, top to bottom, left to right
    QTest::addColumn<QStringList>("host");    // what reached the host
    // The back button goes last: a local file's turns the window back to portrait.
    // The share button goes last: its panel covers the player.
    const QStringList top{"topBtnClick 400", "topBtnClick 401"};
    // The untagged route button logs tag 0.
    const QStringList left{"lockScreenClick 504", "airPlayClick 0"};
    QStringList middle;
    // Button 302 sends two actions per tap: middleBtnClick first, then playOrPause.
    for (int tag = 300; tag <= 304; ++tag) {
        middle << QStringLiteral("middleBtnClick %1").arg(tag);
        if (tag == 302)
            middle << "playOrPause 302";
    }
    const QString portrait = "changeViewOrientationToPortrait";
    // In portrait only the play button 311 and the to-landscape button 313 are visible, and the
    // latter asks the host to turn to landscape.
    QTest::newRow("VOD portrait") << "VOD_TYPE" << true << QStringList{"playOrPause 311", "lanscapeChange 313"}
                                  << QStringList{"changeViewOrientationToLangscape"};
    // The right bar's tabs lie between the left bar's buttons, top to bottom.
    const QStringList leftAndRight{"rightBarBtnClick 550", "lockScreenClick 504", "rightBarBtnClick 551",
                                   "airPlayClick 0", "rightBarBtnClick 552"};
    // The to-portrait button and the back button each send the host a turn to portrait, hence two
    // entries.
    QTest::newRow("VOD landscape") << "VOD_TYPE" << false
                                   << top + leftAndRight + middle +
                                          QStringList{"protraitChange 0", "viewBack 0", "topBtnClick 402"}
                                   << QStringList{portrait, portrait};
    QTest::newRow("NEWS landscape") << "NEWS_TYPE" << false
                                    << top + left + middle +
                                           QStringList{"protraitChange 0", "viewBack 0", "topBtnClick 402"}
                                    << QStringList{portrait, portrait};
    QTest::newRow("LIVE portrait") << "LIVE_TYPE" << true << QStringList{"lanscapeChange 313"}
                                   << QStringList{"changeViewOrientationToLangscape"};
    // The live buttons' messages are optional ones this host does not take.
    QTest::newRow("LIVE landscape") << "LIVE_TYPE" << false
                                    << top +
                                           QStringList{"lockScreenClick 504", "liveRightBarClick 553",
                                                       "airPlayClick 0"} +
                                           QStringList{"liveBottomBtnClick 700", "liveBottomBtnClick 701",
                                                       "liveBottomBtnClick 702", "liveBottomBtnClick 703",
                                                       "protraitChange 0",       "viewBack 0",
                                                       "topBtnClick 402"}
                                    << QStringList{portrait, portrait};
    // mid(1) drops middleBtnClick 300, since the local bar has no settings button; nothing reaches
    // the host in this mode.
    QTest::newRow("LOCAL landscape") << "LOCAL_TYPE" << false << middle.mid(1) + QStringList{"viewBack 0"}
                                     << QStringList();
}

void MovieControlsTest::everyButtonSendsItsAction()
{
    QFETCH(QString, mode);
    QFETCH(bool, portrait);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, host);
    Stage stage(mode, portrait);
    QWidget *window = stage.window.get();
    QList<Button *> buttons;
    // Only buttons visible within the window are tapped, so the other orientation's hidden
    // controls are skipped.
    for (Button *button : stage.player->controlView()->findChildren<Button *>()) {
        if (button->isVisibleTo(window))
            buttons << button;
    }
    const auto place = [window](QWidget *w) { return w->mapTo(window, QPoint(0, 0)); };
    // Buttons are ordered by their position in the window, by y first and by x for buttons in the
    // same row.
    std::sort(buttons.begin(), buttons.end(), [&](Button *a, Button *b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    // value(0) is null when the top bar has no button, and removeOne on null then finds nothing
    // and moves nothing.
    auto *back = stage.tagged(NimboMovieViewController::kTopBarTag)->findChildren<Button *>().value(0);
    // The share button is searched under the whole player view, not only under the control view.
    auto *share = qobject_cast<Button *>(ui::viewWithTag(stage.player->view(), NimboMovieViewController::kShareBtnTag));
    if (buttons.removeOne(back))
        buttons << back;
    if (buttons.removeOne(share))
        buttons << share;
    for (Button *button : buttons) {
        TAP(button);
        // The signed-out toast of recommend and favourite would cover the next buttons.
        ProgressHUD::hideAllHUDsForView(stage.player->view(), false);
    }
    QCOMPARE(stage.player->actions, actions);
    QCOMPARE(stage.host.calls, host);
}

void MovieControlsTest::slidersSeekOnlyOnReleaseInside_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("releaseY"); // in the slider
    QTest::addColumn<bool>("done");
    // The slider is 20 high, so a release at y 10 is inside it, while 200 and −200 lie far
    // outside.
    QTest::newRow("portrait, released on the slider") << true << 10 << true;
    QTest::newRow("portrait, released far away") << true << 200 << false;
    QTest::newRow("landscape, released on the slider") << false << 10 << true;
    QTest::newRow("landscape, released far away") << false << -200 << false;
}

void MovieControlsTest::slidersSeekOnlyOnReleaseInside()
{
    QFETCH(bool, portrait);
    QFETCH(int, releaseY);
    QFETCH(bool, done);
    Stage stage("VOD_TYPE", portrait);
    Slider *slider = portrait ? stage.player->portraitSlider() : stage.player->langscapeSlider();
    const QString name = portrait ? "portrait" : "landscape";
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseMove(slider, QPoint(60, releaseY));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(60, releaseY));
    // The press and the drag each log a change; the done action comes only for a release inside
    // the slider.
    QStringList expected{"progressSilderChanged " + name, "progressSilderChanged " + name};
    if (done)
        expected << "progressSilderChangedDone " + name;
    QCOMPARE(stage.player->actions, expected);
}

void MovieControlsTest::tapsOnControlsChangeNothing_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QString>("target");
    QTest::newRow("portrait play button") << true << "311";
    QTest::newRow("portrait slider") << true << "portraitSlider";
    QTest::newRow("portrait bar (under its time label)") << true << "portraitTime";
    QTest::newRow("settings button") << false << "300";
    QTest::newRow("share button") << false << "402";
    QTest::newRow("landscape slider") << false << "langscapeSlider";
    QTest::newRow("top bar (under the title)") << false << "503";
    QTest::newRow("bottom bar (under the time)") << false << "currentTime";
}

void MovieControlsTest::tapsOnControlsChangeNothing()
{
    QFETCH(bool, portrait);
    QFETCH(QString, target);
    Stage stage("VOD_TYPE", portrait);
    NimboMovieViewController &player = *stage.player;
    const QHash<QString, QWidget *> byName{{"portraitSlider", player.portraitSlider()},
                                           {"portraitTime", player.portraitTimeLbl()},
                                           {"langscapeSlider", player.langscapeSlider()},
                                           {"currentTime", player.currentTimeLbl()}};
    // Named targets come from the table; any other name is read as a tag. The fallback is
    // evaluated even for named targets, but its result is then discarded.
    QWidget *view = byName.value(target, stage.tagged(target.toInt()));
    QVERIFY(view);
    TAP(view);
    // Neither flag changes, and each orientation's bar stays as it was built.
    QVERIFY(!player.isPortraitControlShow());
    QVERIFY(!player.isLangscapeControlShow());
    QCOMPARE(shown(player.portraitBarView()), portrait);
    QCOMPARE(shown(player.bottomBar()), !portrait);
    QCOMPARE(stage.host.calls, QStringList());
}

using MakeView = std::function<QWidget *(QWidget *parent)>;
// The declaration lets the view factories be a QTest column type.
Q_DECLARE_METATYPE(MakeView)

void MovieControlsTest::tapFilterByExactClass_data()
{
    QTest::addColumn<MakeView>("make");
    QTest::addColumn<bool>("reachesTheLayer");
    auto row = [](const char *name, MakeView make, bool reaches) { QTest::newRow(name) << make << reaches; };
    // The filter matches the exact class: Button, Slider, ImageView, CollectionView,
    // CollectionViewCell and a list cell's content view stop the tap, while the list cell itself
    // and subclasses of the stopped classes let it through.
    row(
        "Button", [](QWidget *p) { return new Button(p); }, false);
    row(
        "Slider", [](QWidget *p) { return new Slider(p); }, false);
    row(
        "ImageView", [](QWidget *p) { return new ImageView(p); }, false);
    row(
        "CollectionView", [](QWidget *p) { return new CollectionView(FlowLayout(), p); }, false);
    row(
        "CollectionViewCell", [](QWidget *p) { return new CollectionViewCell(p); }, false);
    row(
        "a list cell's content view", [](QWidget *p) { return (new TableViewCell({}, p))->contentView(); }, false);
    row(
        "the list cell itself", [](QWidget *p) { return new TableViewCell({}, p); }, true);
    row(
        "View", [](QWidget *p) { return new View(p); }, true);
    row(
        "Label", [](QWidget *p) { return new Label(p); }, true);
    row(
        "a subclass of ImageView", [](QWidget *p) { return new PosterImage(p); }, true);
    row(
        "a subclass of Button", [](QWidget *p) { return new PlainButtonSubclass(p); }, true);
}

void MovieControlsTest::tapFilterByExactClass()
{
    QFETCH(MakeView, make);
    QFETCH(bool, reachesTheLayer);
    Stage stage("VOD_TYPE");
    QWidget *view = make(stage.player->controlView());
    // The filter is asked directly, with the player's own tap recognizer and the newly made view.
    QCOMPARE(stage.player->gestureRecognizerShouldReceiveTouch(stage.player->tapRecognizer(), view), reachesTheLayer);
}

void MovieControlsTest::resetControlFrameKeepsTheTapFlags()
{
    Stage stage("VOD_TYPE", false);
    NimboMovieViewController &player = *stage.player;
    // In landscape the tap hides the controls and sets the flag.
    TAP(player.controlView());
    QVERIFY(player.isLangscapeControlShow());

    // A volume panel open when the phone turns goes; the flag stays as the tap left it.
    auto *volume = new View(QRectF(300, 80, 40, 150), player.controlView());
    ui::setTag(volume, NimboMovieViewController::kVolumePanelTag);
    // Turning removes the volume panel and shows the portrait bar, but neither tap flag changes.
    stage.turn(true);
    QVERIFY(!stage.tagged(502));
    QVERIFY(shown(player.portraitBarView()));
    QVERIFY(hidden(stage.tagged(100)));
    QVERIFY(player.isLangscapeControlShow());
    QVERIFY(!player.isPortraitControlShow());

    // Back in landscape the controls show again although the flag still says hidden.
    stage.turn(false);
    QVERIFY(shown(stage.tagged(100)));
    QVERIFY(shown(player.bottomBar()));
    QVERIFY(player.isLangscapeControlShow());
}

void MovieControlsTest::lockButtonTogglesTheRotationLock()
{
    Stage stage("VOD_TYPE", false);
    // The rotation lock flag starts false, so the first tap has something to turn on.
    AppManager::instance().isScreenPortrait = false; // as the video screen leaves it
    auto *lock = qobject_cast<Button *>(stage.tagged(504));
    QVERIFY(lock);
    QCOMPARE(lock->imageForState(Button::Selected).toImage(), pictureOf("Media_screenLock"));
    // Selecting the lock sets isScreenPortrait; the second tap clears both again.
    TAP(lock);
    QVERIFY(lock->isSelected());
    QVERIFY(AppManager::instance().isScreenPortrait);
    TAP(lock);
    QVERIFY(!lock->isSelected());
    QVERIFY(!AppManager::instance().isScreenPortrait);
    // The lock's taps do not toggle the controls or reach the host.
    QVERIFY(shown(stage.tagged(100))); // the lock's taps are not the picture's
    QCOMPARE(stage.host.calls, QStringList());
}

void MovieControlsTest::stillPictureUntilPlaying()
{
    Stage stage("VOD_TYPE");
    NimboMovieViewController &player = *stage.player;
    FakeMoviePlayer *backEnd = stage.backEnd();
    QVERIFY(backEnd);
    QCOMPARE(player.moviePlayer(), backEnd);
    // The back end draws no controls of its own, so the player's layer is the only control
    // surface.
    QCOMPARE(backEnd->controlStyle(), MoviePlayer::ControlStyle::None);
    // What the user sees in the middle of the band: the still picture's play mark.
    const auto middle = [&] { return player.view()->grab().toImage().pixelColor(159, 68); };
    QCOMPARE(ui::backgroundPattern(player.controlView()).toImage(), pictureOf("Movie_portrait"));
    QVERIFY2(middle().lightness() > 200, qPrintable(middle().name()));

    using State = MoviePlayer::PlaybackState;
    // The still picture shows only while the back end is stopped or interrupted.
    // setMoviePlaygroundView must run after each state change, since the pattern is updated only
    // when it is called.
    const struct
    {
        State state;
        bool still;
    } steps[] = {{State::Playing, false},
                 {State::Paused, false},
                 {State::Stopped, true},
                 {State::Interrupted, true},
                 {State::Playing, false}};
    for (const auto &step : steps) {
        backEnd->state = step.state;
        player.setMoviePlaygroundView();
        QCOMPARE(!ui::backgroundPattern(player.controlView()).isNull(), step.still);
    }
    // Playing: the picture itself (the fake's is black) shows through the control layer.
    QCOMPARE(middle(), QColor(Qt::black));

    // Turning while stopped swaps in the landscape still picture for this screen size.
    backEnd->state = State::Stopped;
    stage.turn(false);
    QCOMPARE(ui::backgroundPattern(player.controlView()).toImage(), pictureOf("Movie_langscape_5"));
}

void MovieControlsTest::titleUpdates()
{
    {
        // Before the view is built there is no label: only the name is kept.
        FakeMoviePlayers fakes;
        NimboMovieViewController player;
        player.movieCateType = "LIVE_TYPE";
        // Before the view is built the updates only store the names; asking for the view state
        // does not build it.
        player.updateMovieNameWithTitle("新闻联播");
        player.updateLiveTvNameWithTitle("CCTV-13");
        QCOMPARE(player.movieLiveTvName, QString("CCTV-13"));
        QVERIFY(!player.isViewLoaded());
    }
    {
        Stage stage("LIVE_TYPE");
        QCOMPARE(qobject_cast<Label *>(stage.tagged(312))->text(), QString("CCTV-1"));
        stage.player->updateLiveTvNameWithTitle("CCTV-5");
        QCOMPARE(qobject_cast<Label *>(stage.tagged(312))->text(), QString("CCTV-5"));
        QCOMPARE(stage.player->movieLiveTvName, QString("CCTV-5"));
        // The new title reaches label 503, but movieVideoName keeps the name the stage set.
        stage.player->updateMovieNameWithTitle("体育新闻");
        QCOMPARE(qobject_cast<Label *>(stage.tagged(503))->text(), QString("体育新闻"));
        QCOMPARE(stage.player->movieVideoName, QString("星光大道"));
    }
    {
        Stage stage("VOD_TYPE");
        // Without a channel label the name is still stored, and no label is created for it.
        stage.player->updateLiveTvNameWithTitle("CCTV-5"); // no channel label in this mode
        QCOMPARE(stage.player->movieLiveTvName, QString("CCTV-5"));
        QVERIFY(!stage.tagged(312));
    }
}

QTEST_MAIN(MovieControlsTest)
#include "tst_moviecontrols.moc"
