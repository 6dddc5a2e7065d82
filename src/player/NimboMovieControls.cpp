// The player's controls: how they are built per mode, laid out in the two orientations,
// shown and hidden by a tap, the screen lock and the two title updates.
#include "NimboMovieViewController.h"

#include "AppManager.h"
#include "BackgroundPattern.h"
#include "CollectionView.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "MediaPlayDefault.h"
#include "RouteButtonView.h"
#include "SharePanelView.h"
#include "TableView.h"
#include "UtilityFunc.h"

#include <typeinfo>

namespace {

// The screen's short and long side in points: the controls are built in portrait.
qreal shortSide()
{
    // Taking min and max makes both results independent of the current orientation: a 568×320 or
    // 320×568 screen gives short 320 and long 568.
    const QSize s = DeviceProfile::current().pointSize();
    return qMin(s.width(), s.height());
}

qreal longSide()
{
    const QSize s = DeviceProfile::current().pointSize();
    return qMax(s.width(), s.height());
}

// Under the status bar, whose strip the full-screen controls leave free.
constexpr qreal kTopInset = 20;

// Interaction is switched on because each bar holds buttons that must take taps.
ImageView *makeBar(const QRectF &frame)
{
    auto *bar = new ImageView;
    ui::setFrame(bar, frame);
    ui::setBackgroundColor(bar, NimboMovieViewController::barColor());
    ui::setUserInteractionEnabled(bar, true);
    return bar;
}

Label *makeLabel(const QRectF &frame, qreal fontSize, Qt::Alignment alignment, const QString &text, QWidget *parent)
{
    auto *label = new Label(frame, parent);
    label->setFont(ui::systemFont(fontSize));
    label->setTextColor(Qt::white);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

// The picture in the middle of the button, whatever the button's size.
void centreImage(Button *button)
{
    const QSizeF image = Images::pointSize(button->imageForState(Button::Normal));
    // Example: a 40×40 button with a 24×20 picture gets insets of 8 left and right and 10 top and
    // bottom.
    const qreal dx = (button->width() - image.width()) / 2, dy = (button->height() - image.height()) / 2;
    button->imageEdgeInsets = QMarginsF(dx, dy, dx, dy);
}

Button *makeButton(const QRectF &frame, const QString &normal, const QString &highlighted, QWidget *parent)
{
    auto *button = new Button(frame, parent);
    button->setImage(Images::named(normal), Button::Normal);
    if (!highlighted.isEmpty())
        button->setImage(Images::named(highlighted), Button::Highlighted);
    return button;
}

// A plain view holding the route button with its volume slider hidden.
View *makeRouteHolder(const QRectF &frame, QWidget *parent)
{
    auto *holder = new View(frame, parent);
    // The route button is the holder's child and sizes itself; the holder keeps the frame it was
    // given.
    auto *route = new RouteButtonView(holder);
    route->showsVolumeSlider = false;
    route->sizeToFit();
    return holder;
}

} // namespace

// ------------------------------------------------------------------ builders

View *NimboMovieViewController::createControlView()
{
    // The layer covers the whole view at its current size; its tap recognizer drives
    // viewTapGesture, and the delegate lets gestureRecognizerShouldReceiveTouch refuse touches
    // that belong to controls.
    auto *layer = new View(QRectF(QPointF(0, 0), QSizeF(view()->size())));
    ui::setBackgroundPattern(layer, Images::named(QStringLiteral("Movie_portrait")));
    m_tap = new TapGestureRecognizer(layer);
    m_tap->setDelegate(this);
    connect(m_tap, &TapGestureRecognizer::tapped, this, [this] { viewTapGesture(m_tap); });
    return layer;
}

ImageView *NimboMovieViewController::createTopBarView()
{
    // The view still has its portrait size: its height is the landscape width.
    const qreal width = view()->height();
    // The 60-point height includes the 20-point status strip; back, title and buttons all sit at y
    // 20.
    ImageView *bar = makeBar(QRectF(0, 0, width, 60));
    ui::setTag(bar, kTopBarTag);

    Button *back = makeButton(QRectF(0, kTopInset, 40, 40), QStringLiteral("NavBtn_Back"), {}, bar);
    centreImage(back);
    connect(back, &Button::clicked, this, [this, back] { viewBack(back); });

    // The title stays left of the three buttons: at width 568 it ends at 290 and the buttons start
    // at 313; at width 480 it ends at 210 and they start at 225.
    const qreal titleWidth = UtilityFunc::is4InchScreen() ? 250 : 170;
    Label *title = makeLabel(QRectF(40, kTopInset, titleWidth, 40), 16, Qt::AlignLeft, movieVideoName, bar);
    ui::setTag(title, kTitleTag);

    // A local file gets only the back button and the title.
    if (isLocal())
        return bar;
    const bool news = movieCateType == MovieType::kNews;
    const QStringList normal =
        news ? MediaPlayDefault::moviePlayTopNewsNormalType() : MediaPlayDefault::moviePlayTopNormalType();
    const QStringList pressed =
        news ? MediaPlayDefault::moviePlayTopNewsPressType() : MediaPlayDefault::moviePlayTopPressType();
    const QStringList titles = MediaPlayDefault::moviePlayTopTitleType();
    // Exactly three buttons, so each of the three image lists and the title list needs at least
    // three entries; tags run from kRecommendBtnTag to kRecommendBtnTag + 2, and the first starts
    // 255 points from the right edge.
    for (int i = 0; i < 3; ++i) {
        Button *button =
            makeButton(QRectF(width - (3 - i) * 80 - 15, kTopInset, 80, 40), normal.at(i), pressed.at(i), bar);
        button->setTitle(titles.at(i));
        button->setTitleFont(ui::systemFont(13));
        ui::setTag(button, kRecommendBtnTag + i);
        connect(button, &Button::clicked, this, [this, button] { topBtnClick(button); });
    }
    return bar;
}

ImageView *NimboMovieViewController::createBottomBarView()
{
    // Landscape bottom bar across the long side: on a 568×320 screen it spans y 280 to 320.
    return makeBar(QRectF(0, shortSide() - 40, longSide(), 40));
}

ImageView *NimboMovieViewController::createPortraitBarView()
{
    // Sits on the last 40 points of the portrait player area.
    return makeBar(QRectF(0, kPortraitHeight - 40, shortSide(), 40));
}

void NimboMovieViewController::setPortraitPlayBtn()
{
    Button *play = makeButton(QRectF(0, 0, 40, 40), QStringLiteral("Media_play_normal"), {}, m_portraitBarView);
    ui::setTag(play, kPortraitPlayBtnTag);
    // The play button takes the bar's leftmost 40 points and toggles through playOrPause.
    connect(play, &Button::clicked, this, [this, play] { playOrPause(play); });
}

namespace {

Slider *makeProgressSlider(const QRectF &frame, QWidget *parent)
{
    auto *slider = new Slider(parent);
    ui::setFrame(slider, frame);
    slider->setMinimumTrackImage(Images::named(QStringLiteral("Music_progress_greenLine")));
    slider->setMaximumTrackImage(Images::named(QStringLiteral("Media_progress_line")));
    slider->setThumbImage(Images::named(QStringLiteral("Media_thumb")));
    return slider;
}

} // namespace

void NimboMovieViewController::setPortraitProgressSlider()
{
    m_portraitSlider = makeProgressSlider(QRectF(40, 10, 238, 20), m_portraitBarView);
    Slider *slider = m_portraitSlider;
    connect(slider, &Slider::valueChanged, this, [this, slider] { progressSilderChanged(slider); });
    // Dragging reports through valueChanged and the release through touchUpInside; both share
    // their handlers with the landscape slider.
    connect(slider, &Slider::touchUpInside, this, [this, slider] { progressSilderChangedDone(slider); });
}

void NimboMovieViewController::createPortraitTimeLbl()
{
    // Ends 43 points from the right, just left of the full-screen button: at width 320 the label
    // spans 189 to 277 and the button starts at 278.
    m_portraitTimeLbl = makeLabel(QRectF(shortSide() - 131, 20, 88, 20), 10, Qt::AlignRight,
                                  QStringLiteral("00:00/00:00"), m_portraitBarView);
}

void NimboMovieViewController::createLivePortraitTVLbl()
{
    // The width leaves 90 points on the right for the full-screen button.
    Label *name = makeLabel(QRectF(10, 0, m_portraitBarView->width() - 90, 40), 15, Qt::AlignLeft, movieLiveTvName,
                            m_portraitBarView);
    ui::setTag(name, kLiveTvNameTag);
}

void NimboMovieViewController::setPortraitToLanscapeChangeBtn()
{
    Button *full = makeButton(QRectF(shortSide() - 42, 0, 40, 40), QStringLiteral("Media_fullScreen"),
                              QStringLiteral("Media_fullScreen_press"), m_portraitBarView);
    centreImage(full);
    ui::setTag(full, kFullScreenBtnTag);
    connect(full, &Button::clicked, this, [this, full] { lanscapeChange(full); });
}

void NimboMovieViewController::createCurrentTimeLbl()
{
    m_currentTimeLbl = makeLabel(QRectF(0, 0, 59, 40), 10, Qt::AlignHCenter, QStringLiteral("00:00:00"), m_bottomBar);
}

void NimboMovieViewController::createTotalTimeLbl()
{
    const qreal width = m_bottomBar->width();
    Label *total =
        makeLabel(QRectF(width - 92, 0, 59, 40), 10, Qt::AlignHCenter, QStringLiteral("00:00:00"), m_bottomBar);
    ui::setTag(total, kTotalTimeTag);
}

void NimboMovieViewController::createProgressSilder()
{
    // Landscape layout along the bar: current time 0 to 59, slider from 59 to width − 92, total
    // time from width − 92 to width − 33; at width 568 the slider spans 59 to 476.
    m_langscapeSlider = makeProgressSlider(QRectF(59, 10, m_bottomBar->width() - 151, 20), m_bottomBar);
    Slider *slider = m_langscapeSlider;
    connect(slider, &Slider::valueChanged, this, [this, slider] { progressSilderChanged(slider); });
    connect(slider, &Slider::touchUpInside, this, [this, slider] { progressSilderChangedDone(slider); });
}

void NimboMovieViewController::setLanscapeToPortraitChangeBtn()
{
    // The shrink button reuses the full-screen pictures and sits on the bar's last 42 points.
    Button *shrink = makeButton(QRectF(m_bottomBar->width() - 42, 0, 40, 40), QStringLiteral("Media_fullScreen"),
                                QStringLiteral("Media_fullScreen_press"), m_bottomBar);
    centreImage(shrink);
    connect(shrink, &Button::clicked, this, [this, shrink] { protraitChange(shrink); });
}

void NimboMovieViewController::createBottomAirPlayView()
{
    // The route holder is placed 56 points from the bar's right end.
    makeRouteHolder(QRectF(longSide() - 60 + 4, 5, 60, 40), m_bottomBar);
}

void NimboMovieViewController::createLiveBottomBarControls()
{
    const QStringList normal = MediaPlayDefault::movieLiveBottomNormalType();
    const QStringList pressed = MediaPlayDefault::movieLiveBottomPressType();
    // Buttons step 120 points from x 54 with tags kLiveBottomBtnTag + i; the pressed list must be
    // at least as long as the normal one.
    for (int i = 0; i < normal.size(); ++i) {
        Button *button = makeButton(QRectF(54 + 120 * i, 0, 40, 40), normal.at(i), pressed.at(i), m_bottomBar);
        ui::setTag(button, kLiveBottomBtnTag + i);
        connect(button, &Button::clicked, this, [this, button] { liveBottomBtnClick(button); });
    }
}

ImageView *NimboMovieViewController::createMeiddleBarView()
{
    const QPixmap background = Images::named(QStringLiteral("Media_playSet_bg"));
    const QSizeF size = Images::pointSize(background);
    const qreal w = size.width(), h = size.height();
    // A local file has no settings button: four of the five places, each tag keeping its meaning.
    const QStringList normal =
        isLocal() ? MediaPlayDefault::moviePlayLocalMiddleNormalType() : MediaPlayDefault::moviePlayMiddleNormalType();
    const QStringList pressed =
        isLocal() ? MediaPlayDefault::moviePlayLocalMiddlePressType() : MediaPlayDefault::moviePlayMiddlePressType();
    const int firstTag = isLocal() ? kRetreatBtnTag : kSetBtnTag;
    auto *bar = new ImageView;
    bar->setImage(background);
    // The background picture holds five places; with four (a local file) the bar is four fifths as
    // wide, and its centre sits at the middle of the long side, 5 points above the bottom bar:
    // with h 50 that is shortSide − 70.
    ui::setFrame(bar, QRectF(0, 0, w * normal.size() / 5, h));
    ui::setCenter(bar, QPointF(longSide() / 2, shortSide() - (h / 2 + 40 + 5)));
    ui::setUserInteractionEnabled(bar, true);
    ui::setTag(bar, kControlBarTag);
    for (int i = 0; i < normal.size(); ++i) {
        // The third place has no pressed picture (the play button, or a local file's forward).
        Button *button =
            makeButton(QRectF(i * w / 5, 0, w / 5, h), normal.at(i), i == 2 ? QString() : pressed.at(i), bar);
        ui::setTag(button, firstTag + i);
        connect(button, &Button::clicked, this, [this, button] { middleBtnClick(button); });
    }
    return bar;
}

ImageView *NimboMovieViewController::createLeftBarView()
{
    auto *bar = new ImageView;
    bar->setImage(Images::named(QStringLiteral("Media_leftBar_Bg")));
    ui::setFrame(bar, QRectF(0, 0, 48, 145));
    // Centred vertically on the left edge, split into three slots of 145 / 3 ≈ 48.3 points: lock,
    // route button, cast.
    ui::setCenter(bar, QPointF(24, shortSide() / 2));
    ui::setUserInteractionEnabled(bar, true);
    ui::setTag(bar, kLeftBarTag);
    const qreal h = 145.0 / 3;

    Button *lock = makeButton(QRectF(0, 0, 48, h), QStringLiteral("Media_screenUnLock"), {}, bar);
    lock->setImage(Images::named(QStringLiteral("Media_screenLock")), Button::Selected);
    const QSizeF image = Images::pointSize(lock->imageForState(Button::Normal));
    // The extra 2 points nudge the picture down and right: a 30×30 picture gets dx 10 and dy ≈
    // 10.2.
    const qreal dx = (48 - image.width() + 2) / 2, dy = (h - image.height() + 2) / 2;
    lock->imageEdgeInsets = QMarginsF(dx, dy, dx, dy);
    ui::setTag(lock, kLockBtnTag);
    connect(lock, &Button::clicked, this, [this, lock] { lockScreenClick(lock); });

    // The route holder fills the middle slot, shifted 9 left and 8 down.
    makeRouteHolder(QRectF(-9, h + 8, 48, h), bar);

    Button *cast = makeButton(QRectF(0, 2 * h, 48, h), QStringLiteral("Media_airPlay_normal"),
                              QStringLiteral("Media_airPlay_press"), bar);
    // Selected and highlighted share the pressed picture.
    cast->setImage(Images::named(QStringLiteral("Media_airPlay_press")), Button::Selected);
    connect(cast, &Button::clicked, this, [this, cast] { airPlayClick(cast); });
    return bar;
}

// ------------------------------------------------------------------ layout

void NimboMovieViewController::resetControlFrame()
{
    QWidget *root = view();
    // The player's own controls are turned off so that only these controls show over the picture.
    m_moviePlayer->setControlStyle(MoviePlayer::ControlStyle::None);
    setMoviePlaygroundView();
    if (activityView)
        activityView->hide();
    // Open settings and volume panels are closed on every relayout.
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kSettingPanelTag));
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kVolumePanelTag));

    const bool portrait = isPortrait;
    const qreal s = shortSide(), l = longSide();
    // Portrait places the root at kPortraitTop with the portrait height; landscape fills long side
    // by short side from the origin.
    if (portrait) {
        ui::setFrame(root, 0, kPortraitTop, s, kPortraitHeight);
        ui::setFrame(m_controlView, 0, 0, s, kPortraitHeight);
    } else {
        ui::setFrame(root, 0, 0, l, s);
        ui::setFrame(m_controlView, 0, 0, l, s);
    }
    // The side-panel holder and the right bar keep their frames, so a panel open on the way to
    // portrait is open again back in landscape.
    const QList<QWidget *> landscape{ui::viewWithTag(m_controlView, kTopBarTag),
                                     ui::viewWithTag(m_controlView, kControlBarTag),
                                     ui::viewWithTag(m_controlView, kLeftBarTag),
                                     m_bottomBar,
                                     m_rightBarView,
                                     ui::viewWithTag(m_controlView, kRightBarTag)};
    // In portrait every landscape control is hidden; entering landscape shows them all and hides
    // the portrait bar.
    for (QWidget *control : landscape)
        setControlVisible(control, portrait);
    setControlVisible(m_portraitBarView, !portrait);
}

void NimboMovieViewController::setMoviePlaygroundView()
{
    if (!m_controlView)
        return;
    const MoviePlayer::PlaybackState state = m_moviePlayer->playbackState();
    // Once the player is playing or paused, the still is cleared so the video shows through.
    if (state == MoviePlayer::PlaybackState::Playing || state == MoviePlayer::PlaybackState::Paused) {
        ui::setBackgroundPattern(m_controlView, {});
        return;
    }
    // The still is chosen by orientation and, in landscape, by screen size.
    const QString still = isPortrait                     ? QStringLiteral("Movie_portrait")
                          : UtilityFunc::is4InchScreen() ? QStringLiteral("Movie_langscape_5")
                                                         : QStringLiteral("Movie_langscape_4s");
    ui::setBackgroundPattern(m_controlView, Images::named(still));
}

void NimboMovieViewController::setControlVisible(QWidget *view, bool hidden)
{
    if (!view)
        return;
    // The hidden flag and alpha are set together: alpha 0 when hidden, 1 when shown.
    view->setHidden(hidden);
    ui::setAlpha(view, hidden ? 0 : 1);
}

void NimboMovieViewController::showPortraitControls(bool hidden)
{
    // The argument means hidden, not shown.
    setControlVisible(m_portraitBarView, hidden);
}

void NimboMovieViewController::showLangscapeControls(bool hidden)
{
    setControlVisible(ui::viewWithTag(m_controlView, kTopBarTag), hidden);
    setControlVisible(ui::viewWithTag(m_controlView, kControlBarTag), hidden);
    setControlVisible(ui::viewWithTag(m_controlView, kLeftBarTag), hidden);
    setControlVisible(m_bottomBar, hidden);
    setControlVisible(m_rightBarView, hidden);
    setControlVisible(ui::viewWithTag(m_controlView, kRightBarTag), hidden);
}

// ------------------------------------------------------------------ taps

bool NimboMovieViewController::gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *, QWidget *touchedView,
                                                                   const QPointF &)
{
    if (!touchedView)
        return false;
    // typeid compares the exact dynamic type, so subclasses of these controls are not matched and
    // their touches still reach the tap.
    const std::type_info &type = typeid(*touchedView);
    if (type == typeid(Button) || type == typeid(Slider) || type == typeid(ImageView) ||
        type == typeid(CollectionView) || type == typeid(CollectionViewCell))
        return false;
    // A list cell's own content area (not what lies in it) belongs to the list.
    auto *cell = qobject_cast<TableViewCell *>(touchedView->parentWidget());
    // Only a touch on the cell's content view itself is refused; a touch on a child inside it
    // passes to the tap.
    return !(cell && cell->contentView() == touchedView);
}

void NimboMovieViewController::viewTapGesture(TapGestureRecognizer *)
{
    // Portrait toggles only the bar; the status bar is left alone.
    if (isPortrait) {
        showPortraitControls(!m_isPortraitControlShow);
        m_isPortraitControlShow = !m_isPortraitControlShow;
        return;
    }
    // In landscape a tap that closes an open panel leaves the controls as they are.
    if (checkAndRemoveSubView())
        return;
    const bool show = m_isLangscapeControlShow;
    showLangscapeControls(!show);
    m_isLangscapeControlShow = !show;
    // The host gets the state from before the toggle: true when the controls are being hidden.
    if (NimboMovieDelegate *host = m_delegate.get())
        host->showStatusBar(show);
}

bool NimboMovieViewController::checkAndRemoveSubView()
{
    if (QWidget *settings = ui::viewWithTag(m_controlView, kSettingPanelTag)) {
        ui::removeFromSuperview(settings);
        return true;
    }
    if (QWidget *volume = ui::viewWithTag(m_controlView, kVolumePanelTag)) {
        ui::removeFromSuperview(volume);
        return true;
    }
    auto *liveTab = ui::viewWithTag<Button>(m_controlView, kLiveRightBarBtnTag);
    // A nonzero right-bar index or a selected live tab means a side panel is open.
    if (m_currentRightBarIndex != 0 || (liveTab && liveTab->isSelected())) {
        hideVisibleRightBarView();
        return true;
    }
    return false;
}

void NimboMovieViewController::lockScreenClick(Button *lock)
{
    if (!lock)
        return;
    // The selected state shows the locked picture and is the flag the app reads.
    lock->setSelected(!lock->isSelected());
    // While set, the app's rotation rule keeps the full-screen picture where it is.
    AppManager::instance().isScreenPortrait = lock->isSelected();
}

// ------------------------------------------------------------------ titles

void NimboMovieViewController::updateMovieNameWithTitle(const QString &title)
{
    QWidget *topBar = ui::viewWithTag(m_controlView, kTopBarTag);
    // Only the label changes; movieVideoName keeps its old value.
    if (auto *label = ui::viewWithTag<Label>(topBar, kTitleTag))
        label->setText(title);
}

void NimboMovieViewController::updateLiveTvNameWithTitle(const QString &title)
{
    // Stored so that a portrait bar built later shows the latest name.
    movieLiveTvName = title;
    if (auto *label = ui::viewWithTag<Label>(m_portraitBarView, kLiveTvNameTag))
        label->setText(title);
}
