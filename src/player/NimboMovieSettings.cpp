// The player's full-screen panels: settings (play source, definition, picture size) and volume;
// the switch of a live channel to its next line when its stream dies; the swipes over the
// picture; and the player's own episode request for a source chosen after a change in full
// screen.
#include "NimboMovieViewController.h"

#include "AppManager.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "Images.h"
#include "MediaPlayDefault.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "ScrollView.h"
#include "TimerAddition.h"
#include "TouchRouter.h"

#include <QJsonArray>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr qreal kPanelWidth = 306;
constexpr qreal kPanelHeight = 130;     // three rows
constexpr qreal kShortPanelHeight = 88; // live and news: two rows
// The volume slider stands upright, kSliderThickness wide and kSliderLength tall.
constexpr qreal kSliderLength = 106;
constexpr qreal kSliderThickness = 25;
// A swipe applies a step once the finger is this far from where the last one was applied.
constexpr qreal kPositionStep = 20;
// The vertical threshold for a volume step is larger than the horizontal one for a position step.
constexpr qreal kVolumeStep = 30;
// Volume per point of vertical travel (a point of horizontal travel is a second).
constexpr double kVolumePerPoint = 0.003;

// Truncates toward zero and turns NaN or infinity into 0. For example, 754.6 gives 754.
qint64 wholeSeconds(double seconds)
{
    return std::isfinite(seconds) ? qint64(seconds) : 0;
}

} // namespace

// ------------------------------------------------------------------ settings panel

void NimboMovieViewController::createMovieSetView()
{
    // Without control views there is nowhere to put a panel.
    if (!m_controlView)
        return;
    // A second press on the same button closes the open panel.
    if (QWidget *open = ui::viewWithTag(m_controlView, kSettingPanelTag)) {
        ui::removeFromSuperview(open);
        return;
    }
    // Only one panel shows at a time, so the volume panel closes first.
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kVolumePanelTag));

    // Live and news have two rows and get a panel 88 tall; on-demand video has three rows and 130.
    const bool twoRows = isLive() || movieCateType == MovieType::kNews;
    auto *panel = new View(QRectF(0, 0, kPanelWidth, twoRows ? kShortPanelHeight : kPanelHeight));
    ui::setTag(panel, kSettingPanelTag);
    ui::setBackgroundColor(panel, barColor());
    // Rounded corners, with the contents clipped to them.
    ui::Layer layer = panel->layer();
    layer.cornerRadius = 5;
    layer.masksToBounds = true;
    panel->setLayer(layer);
    ui::setUserInteractionEnabled(panel, true);
    ui::setCenter(panel, QPointF(view()->width() / 2.0, view()->height() / 2.0 - 10));
    // The panel must be in m_controlView before the next two calls, because fillChoiceStrip finds
    // it there by tag.
    ui::addSubview(m_controlView, panel);
    createSettingControlInView(panel);
    updateSettingViewDate();
}

void NimboMovieViewController::createSettingControlInView(View *panel)
{
    const QStringList rows = isLive()                            ? MediaPlayDefault::playLiveSettingType()
                             : movieCateType == MovieType::kNews ? MediaPlayDefault::playNewsSettingType()
                                                                 : MediaPlayDefault::playSettingType();
    const int n = int(rows.size());
    // With no row titles the panel stays empty.
    if (n == 0)
        return;
    // The row height is the panel height over the row count: 130 / 3 ≈ 43.33, or 88 / 2 = 44.
    const qreal r = panel->height() / qreal(n);
    const QFont font = ui::systemFont(15);
    for (int i = 0; i < n; ++i) {
        // The last row is always the picture-size row; its label is wider because buttons sit
        // beside it instead of a strip.
        const bool last = i == n - 1;
        Label *label = CustomControls::createLabelWithFrame(QRectF(10, r * i, last ? 74 : 58, r), font, Qt::white,
                                                            uint(kSettingLabelTag + i));
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setText(rows.at(i));
        ui::addSubview(panel, label);
        if (i > 0) {
            // A hairline: frames are whole points, and half a point could round away to nothing.
            auto *line = new View(QRectF(10, std::round(r * i), 286, 1), panel);
            ui::setBackgroundColor(line, Qt::white);
        }
        // Each other row gets an empty strip tagged kSettingStripTag + row. On-demand uses strip 0
        // for sources and strip 1 for definitions; live uses strip 0 for lines; news uses strip 0
        // for definitions.
        if (!last) {
            auto *strip = new ScrollView(panel);
            ui::setFrame(strip, QRectF(68, r * i, 228, r));
            ui::setTag(strip, kSettingStripTag + i);
            strip->showsHorizontalScrollIndicator = false;
            strip->showsVerticalScrollIndicator = false;
            continue;
        }
        // The picture size: the panel keeps no record, so it always offers the own ratio first.
        const QStringList scales = MediaPlayDefault::playImageScaleType();
        // Fit sits at x 84, 80 wide, and fill at 164, 40 wide; value(k) gives an empty title if
        // the list is short.
        const QList<QRectF> frames{QRectF(84, r * i, 80, r), QRectF(164, r * i, 40, r)};
        for (int k = 0; k < 2; ++k) {
            auto *button = new Button(panel);
            ui::setFrame(button, frames.at(k));
            ui::setTag(button, kScaleFitBtnTag + k);
            button->setTitle(scales.value(k));
            button->setTitleFont(font);
            button->setTitleColor(Qt::white, Button::Normal);
            button->setTitleColor(markGreen(), Button::Selected);
            button->setSelected(k == 0);
            // The button is captured so the handler can read its tag.
            connect(button, &Button::clicked, this, [this, button] { screenScaleSelect(button); });
        }
    }
}

void NimboMovieViewController::updateSettingViewDate()
{
    // Any category other than these three leaves the strips empty.
    if (movieCateType == MovieType::kVod) {
        updateSourceScrollData(movieSourceArr);
        updateClearScrollData(movieUrlArr);
    } else if (isLive()) {
        updateLivePlaySourceWithData(movieLiveSourceArr);
    } else if (movieCateType == MovieType::kNews) {
        updateClearScrollData(movieUrlArr);
    }
}

void NimboMovieViewController::updateSourceScrollData(const QList<MoviePlayDetailModel> &sources)
{
    QStringList titles;
    for (const MoviePlayDetailModel &source : sources)
        titles << RecordJson::keyText(source.key);
    // The button at movieSourceIndex starts green.
    fillChoiceStrip(kSettingStripTag, titles, kSourceBtnTag, movieSourceIndex,
                    &NimboMovieViewController::playSourceChoose);
}

void NimboMovieViewController::updateClearScrollData(const QList<MoviePlayUrlListModel> &definitions)
{
    QStringList titles;
    for (const MoviePlayUrlListModel &definition : definitions)
        titles << RecordJson::keyText(definition.high);
    // News has no source row: its definitions take the first strip.
    const int strip = movieCateType == MovieType::kNews ? kSettingStripTag : kSettingStripTag + 1;
    fillChoiceStrip(strip, titles, kClearBtnTag, movieClearIndex, &NimboMovieViewController::playClearChoose);
}

void NimboMovieViewController::updateLivePlaySourceWithData(const QStringList &addresses)
{
    QStringList titles;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        titles << QStringLiteral("源%1").arg(i + 1);
    fillChoiceStrip(kSettingStripTag, titles, kLiveSourceBtnTag, movieSourceIndex,
                    &NimboMovieViewController::livePlaySourceChoose);
}

void NimboMovieViewController::fillChoiceStrip(int stripTag, const QStringList &titles, int firstTag, int current,
                                               void (NimboMovieViewController::*action)(Button *))
{
    // Both look-ups happen again on each call; with no open panel or no such strip nothing is
    // added.
    QWidget *panel = ui::viewWithTag(m_controlView, kSettingPanelTag);
    auto *strip = ui::viewWithTag<ScrollView>(panel, stripTag);
    if (!strip)
        return;
    const qreal r = strip->height();
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new Button(strip->contentView());
        // Buttons sit side by side, so button i starts at kChoiceWidth * i.
        ui::setFrame(button, QRectF(kChoiceWidth * i, 0, kChoiceWidth, r));
        ui::setTag(button, firstTag + i);
        button->setTitle(titles.at(i));
        button->setTitleFont(ui::systemFont(15));
        button->setTitleColor(i == current ? markGreen() : QColor(Qt::white));
        // The member pointer lets one loop serve sources, definitions and live lines.
        connect(button, &Button::clicked, this, [this, button, action] { (this->*action)(button); });
    }
    // The content is as wide as all the buttons, so the strip scrolls once they exceed its 228
    // width.
    strip->setContentSize(QSizeF(kChoiceWidth * titles.size(), r));
}

void NimboMovieViewController::markChoice(int stripTag, int firstTag, int count, int chosen)
{
    QWidget *panel = ui::viewWithTag(m_controlView, kSettingPanelTag);
    QWidget *strip = ui::viewWithTag(panel, stripTag);
    for (int i = 0; i < count; ++i) {
        // Only the first count tags are recoloured; the chosen one turns green and the rest white.
        if (auto *button = ui::viewWithTag<Button>(strip, firstTag + i))
            button->setTitleColor(i == chosen ? markGreen() : QColor(Qt::white));
    }
}

// ------------------------------------------------------------------ the panel's choices

void NimboMovieViewController::screenScaleSelect(Button *sender)
{
    const int tag = ui::tag(sender);
    // Any other tag is ignored.
    if (tag != kScaleFitBtnTag && tag != kScaleFillBtnTag)
        return;
    QWidget *panel = ui::viewWithTag(m_controlView, kSettingPanelTag);
    for (int other : {kScaleFitBtnTag, kScaleFillBtnTag}) {
        if (auto *button = ui::viewWithTag<Button>(panel, other))
            button->setSelected(other == tag);
    }
    m_moviePlayer->setScalingMode(tag == kScaleFitBtnTag ? MoviePlayer::ScalingMode::AspectFit
                                                         : MoviePlayer::ScalingMode::AspectFill);
}

void NimboMovieViewController::playSourceChoose(Button *sender)
{
    const int index = ui::tag(sender) - kSourceBtnTag;
    // An out-of-range tag leaves both the choice and the marks unchanged.
    if (index < 0 || index >= movieSourceArr.size())
        return;
    movieSourceIndex = index;
    markChoice(kSettingStripTag, kSourceBtnTag, int(movieSourceArr.size()), index);
    // After a change of video in full screen the episodes module still shows the old one, so
    // the player fetches the new source's episodes itself. The position does not carry over.
    if (AppManager::instance().isPlayVideoChange) {
        // The source is named by key_en, and the reply is tagged with kSeriesIdentity.
        requestSeriesWithType(movieClassIds, movieVideoIds, RecordJson::keyText(movieSourceArr.at(index).key_en),
                              QString::fromLatin1(kSeriesIdentity));
        return;
    }
    // Without a change of video, the host switches the source itself.
    if (NimboMovieDelegate *host = m_delegate.get())
        host->moviePlaySourceSelectWithIndex(index);
}

void NimboMovieViewController::playClearChoose(Button *sender)
{
    const int index = ui::tag(sender) - kClearBtnTag;
    if (index < 0 || index >= movieUrlArr.size())
        return;
    movieClearIndex = index;
    // The same strip choice as updateClearScrollData, so the marks land where the buttons are.
    const int strip = movieCateType == MovieType::kNews ? kSettingStripTag : kSettingStripTag + 1;
    markChoice(strip, kClearBtnTag, int(movieUrlArr.size()), index);
    // The new address starts at the whole second the old one had reached; the first load
    // keeps a second given with the address.
    const qint64 second = wholeSeconds(m_moviePlayer->currentPlaybackTime());
    const QString address = RecordJson::keyText(movieUrlArr.at(index).iphone);
    // The order matters: the address, then the second, then prepare, so the second is in place
    // before loading starts.
    m_moviePlayer->stop();
    m_moviePlayer->setContentUrl(address);
    m_moviePlayer->setCurrentPlaybackTime(double(second));
    m_moviePlayer->prepareToPlay();
    m_moviePlayer->play();
}

void NimboMovieViewController::livePlaySourceChoose(Button *sender)
{
    // The shared movieSourceIndex holds the live line, as updateLivePlaySourceWithData reads it.
    const int index = ui::tag(sender) - kLiveSourceBtnTag;
    if (index < 0 || index >= movieLiveSourceArr.size())
        return;
    movieSourceIndex = index;
    markChoice(kSettingStripTag, kLiveSourceBtnTag, int(movieLiveSourceArr.size()), index);
    playLiveAddress(index);
}

void NimboMovieViewController::playLiveAddress(int index)
{
    // An index outside the list leaves the current line playing.
    if (index < 0 || index >= movieLiveSourceArr.size())
        return;
    // Clearing the address is a stop the app asked for: the switch below ignores it.
    m_moviePlayer->pause();
    m_moviePlayer->setContentUrl(QString());
    m_moviePlayer->setContentUrl(movieLiveSourceArr.at(index));
    m_moviePlayer->prepareToPlay();
    m_moviePlayer->play();
}

void NimboMovieViewController::autoChangeLivePlayUrl(MoviePlayer::StopCause cause)
{
    // Only a line that died by itself moves on: a choice, a channel change, a definition
    // switch or a release stops the back-end too, and must not jump to another address.
    if (cause != MoviePlayer::StopCause::Stream)
        return;
    const int count = int(movieLiveSourceArr.size());
    // With no lines there is nothing to switch to or report.
    if (count == 0)
        return;
    if (count == 1) {
        // A single line has nowhere to go, so the user is told no play source is available.
        CustomControls::showProgressMessageInView(view(), QStringLiteral("没有可用的播放源"));
        return;
    }
    // The last line does not wrap to the first. Example: with three lines, index 0 moves to 1 and
    // the message names source 2, while index 2 stays.
    if (movieSourceIndex < 0 || movieSourceIndex >= count - 1)
        return;
    ++movieSourceIndex;
    CustomControls::showProgressMessageInView(view(), QStringLiteral("已为您切换到源%1").arg(movieSourceIndex + 1));
    playLiveAddress(movieSourceIndex);
}

// ------------------------------------------------------------------ volume panel

void NimboMovieViewController::createVolumeSlider()
{
    if (!m_controlView)
        return;
    // A second press closes the open volume panel.
    if (QWidget *open = ui::viewWithTag(m_controlView, kVolumePanelTag)) {
        ui::removeFromSuperview(open);
        return;
    }
    // Only one panel shows at a time, so the settings panel closes first.
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kSettingPanelTag));

    auto *panel = new ImageView(Images::named(QStringLiteral("Media_playVoice_bg")));
    ui::setTag(panel, kVolumePanelTag);
    ui::setBackgroundColor(panel, Qt::transparent);
    ui::setUserInteractionEnabled(panel, true);
    // The panel takes its size from its image, and the slider is centred within it.
    const qreal w = panel->width(), h = panel->height();
    const qreal W = view()->width(), H = view()->height();
    // The centre differs for live, local and other players.
    const QPointF centre = isLive()    ? QPointF(W - 135, H / 2 + 30)
                           : isLocal() ? QPointF(W - 200, H / 2 - 5)
                                       : QPointF(W - 178, H / 2 - 5);
    ui::setCenter(panel, centre);

    auto *slider = new Slider(panel);
    slider->setUpright(true);
    ui::setFrame(slider, QRectF(0, 0, kSliderThickness, kSliderLength));
    ui::setCenter(slider, QPointF(w / 2, h / 2));
    slider->setMinimumTrackImage(Images::named(QStringLiteral("Music_progress_greenLine")));
    slider->setMaximumTrackImage(Images::named(QStringLiteral("Music_progress_line")));
    slider->setThumbImage(Images::named(QStringLiteral("Music_progress_dot")));
    slider->minimumValue = 0;
    slider->maximumValue = 1;
    // The range is 0 to 1, the same as the application volume, which the slider starts at.
    slider->setValue(float(MoviePlayer::applicationVolume()));
    connect(slider, &Slider::valueChanged, this, [this, slider] { voiceSliderChanged(slider); });
    ui::addSubview(m_controlView, panel);
}

void NimboMovieViewController::voiceSliderChanged(Slider *slider)
{
    if (slider)
        MoviePlayer::setApplicationVolume(std::clamp(double(slider->value()), 0.0, 1.0));
}

// ------------------------------------------------------------------ swipes over the picture

bool NimboMovieViewController::handlePictureTouch(QEvent *event)
{
    const auto type = event->type();
    // Only left-button press, move and release drive the swipe; any other event passes untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    // The press reaches the player's view only when no control under the finger took it.
    const QPointF point = view()->mapFromGlobal(me->globalPosition());
    if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        // The screen around the player must not take a swipe that starts on the picture.
        view()->setProperty(TouchRouter::kKeepsDrag, true);
        touchesBegan(point);
    } else if (type == QEvent::MouseMove && (me->buttons() & Qt::LeftButton)) {
        touchesMoved(point);
    } else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        touchesEnded(point);
    }
    // The handler only watches, so every event still reaches its receiver.
    return false;
}

void NimboMovieViewController::touchesBegan(const QPointF &point)
{
    m_touching = false;
    // Air-play output, live streams and an unknown or zero duration take no swipe.
    if (m_moviePlayer->isAirPlayVideoActive() || isLive() || m_moviePlayer->duration() <= 0)
        return;
    // Later moves and the release act only for a touch that got this far.
    m_touching = true;
    isTouchControl = true;
    // The timer is paused for the swipe, and isTouchControl keeps the load-state handler from
    // resuming it.
    TimerAddition::pauseTimer(m_progressTimer.get());
    m_startLocation = point;
    m_lastX = point.x();
    m_lastY = point.y();
    m_dx = 0;
    m_dy = 0;
}

void NimboMovieViewController::touchesMoved(const QPointF &point)
{
    if (!m_touching || m_moviePlayer->isAirPlayVideoActive() || isLive() || m_moviePlayer->duration() <= 0)
        return;
    // Horizontal steps apply the whole travel since the last step as seconds. Example: from 100 to
    // 125 moves the position 25 s on, while 115 does nothing yet.
    if (qAbs(point.x() - m_lastX) > kPositionStep && m_langscapeSlider) {
        m_dx = point.x() - m_lastX;
        m_lastX = point.x();
        const float value =
            std::clamp(m_langscapeSlider->value() + float(m_dx), 0.0f, qMax(0.0f, m_langscapeSlider->maximumValue));
        setSlidersValue(value);
        m_moviePlayer->setCurrentPlaybackTime(double(value));
        showTimeLabels(wholeSeconds(value), wholeSeconds(m_moviePlayer->duration()));
    }
    // A touch that moved the position leaves the volume alone, whichever way it went.
    const bool movedPosition = !qFuzzyCompare(m_lastX + 1, m_startLocation.x() + 1);
    if (!movedPosition && qAbs(point.y() - m_lastY) > kVolumeStep) {
        m_dy = point.y() - m_lastY;
        m_lastY = point.y();
        // Upward travel gives a negative dy and raises the volume. Example: a dy of -40 adds 0.12,
        // clamped to 0 to 1.
        MoviePlayer::setApplicationVolume(
            std::clamp(MoviePlayer::applicationVolume() - kVolumePerPoint * m_dy, 0.0, 1.0));
    }
}

void NimboMovieViewController::touchesEnded(const QPointF &)
{
    // A touch that began ends the same way wherever it ends: the timer runs again.
    if (!m_touching)
        return;
    m_touching = false;
    // A final seek to the slider's value happens only if some horizontal step was applied.
    if (!qFuzzyCompare(m_lastX + 1, m_startLocation.x() + 1) && m_langscapeSlider)
        m_moviePlayer->setCurrentPlaybackTime(double(m_langscapeSlider->value()));
    // The timer runs again and isTouchControl drops, undoing touchesBegan.
    TimerAddition::resumeTimer(m_progressTimer.get());
    isTouchControl = false;
    m_dx = 0;
    m_dy = 0;
}

// ------------------------------------------------------------------ the player's episode request

void NimboMovieViewController::requestSeriesWithType(const QString &classType, const QString &videoId,
                                                     const QString &sourceKey, const QString &identity)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The query carries the column type, the video id and the source's key_en.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.drama")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), classType)
                            .add(QStringLiteral("id"), videoId)
                            .add(QStringLiteral("key_en"), sourceKey)
                            .url();
    // This player is made the manager's delegate just before sending, and identity names the
    // request.
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
}

void NimboMovieViewController::takeSeries(const QJsonValue &reply)
{
    // The reply is validated under the key "tolva" before it is read as episodes.
    const SeriesModel series(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    movieSeriesArr = series.seriesArr;
    // A new episode list always starts at its first section and episode.
    movieSeriesIndex = 0;
    movieSectionIndex = 0;
    // With no episodes the host is not told.
    if (movieSeriesArr.isEmpty())
        return;
    const MoviePlayDetailModel first = movieSeriesArr.constFirst();
    // Only a host implementing MoviePlaySourceData gets the first episode.
    tellDelegate<NimboMovieDelegate::MoviePlaySourceData>([&first](auto *host) { host->moviePlaySourceData(first); });
}
