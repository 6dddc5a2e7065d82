/*
 * A bottom sheet of share buttons laid over a reference view. ButtonView pairs an image button
 * with a caption; a click runs its handler and then hides the panel it was added to.
 * SharePanelView covers the whole reference view with a dimmed close button and a content sheet
 * (title, icon grid, cancel). It works out how many buttons fit per line and the gap between them,
 * places the buttons in prepareForShow, and slides and fades the sheet through m_raised in show
 * and hide. A resize of the reference view recomputes the grid. A downward drag, the dim area or
 * cancel hides the sheet and tells the delegate.
 */
#include "SharePanelView.h"

#include "Animation.h"
#include "CommonUtilsLog.h"
#include "Controls.h"
#include "Images.h"
#include "ShareKit.h"

#include <QEvent>

#include <algorithm>

// ---------------------------------------------------------------- ButtonView

ButtonView::ButtonView(const QString &text, const QPixmap &image, Handler handler, QWidget *parent)
    : View(QRectF(0, 0, kSize, kSize), parent)
    , m_text(text)
    , m_image(image)
    , m_handler(std::move(handler))
{
    setup();
}

void ButtonView::setup()
{
    // The 50-point image sits 10 in from the left; the caption below it starts at y 50 and spans
    // the full kSize width.
    m_imageButton = new Button(QRectF(10, 0, 50, 50), this);
    m_imageButton->setImage(m_image);
    connect(m_imageButton, &Button::clicked, this, &ButtonView::buttonClicked);

    m_textLabel = new Label(QRectF(0, 50, kSize, 20), this);
    m_textLabel->setText(m_text);
    m_textLabel->setFont(ui::systemFont(13));
    m_textLabel->setTextAlignment(Qt::AlignHCenter);
}

void ButtonView::buttonClicked()
{
    // The handler may destroy this button; the guard keeps m_activityView from being read through
    // a dead object.
    QPointer<ButtonView> self(this);
    if (m_handler)
        m_handler(this);
    // m_activityView is set only by addButtonView, so a button never added to a panel hides
    // nothing.
    if (self && m_activityView)
        m_activityView->hide();
}

// ---------------------------------------------------------------- SharePanelView

SharePanelView::SharePanelView(const QString &title, QWidget *referView)
    : View(referView)
    , m_title(title)
    , m_referView(referView)
{
    TouchRouter::ensureInstalled();
    setup();
    QWidget::setVisible(false);
    // The filter lets resizes of the covered view reach eventFilter.
    if (m_referView)
        m_referView->installEventFilter(this);
}

SharePanelView::~SharePanelView()
{
    // A pending animation is cancelled so its callbacks, which capture this, do not run after
    // destruction.
    if (m_animation)
        ui::cancelAnimation(m_animation);
}

void SharePanelView::setup()
{
    // The panel's own ground is the dim layer over the covered view; the sheet gets its own colour
    // in setBgColor.
    ui::setBackgroundColor(this, ui::rgb(0, 0, 0, 0.3));
    m_closeButton = new Button(this);
    connect(m_closeButton, &Button::clicked, this, &SharePanelView::closeButtonClicked);

    m_contentView = new View(this);
    m_titleLabel = new Label(m_contentView);
    m_titleLabel->setText(m_title);
    m_titleLabel->setFont(ui::systemFont(17));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);

    m_iconView = new View(m_contentView);

    m_cancelButton = new Button(m_contentView);
    m_cancelButton->setTitle(QStringLiteral("取 消"));
    m_cancelButton->setTitleColor(ui::rgb(255, 128, 0));
    connect(m_cancelButton, &Button::clicked, this, &SharePanelView::closeButtonClicked);

    setBgColor(ui::rgb(255, 255, 255, 0.95));
    setNumberOfButtonPerLine(4);
    layoutPanel();
}

void SharePanelView::setBgColor(const QColor &color)
{
    m_bgColor = color;
    ui::setBackgroundColor(m_contentView, color);
}

std::vector<ButtonView *> SharePanelView::buttonArray() const
{
    std::vector<ButtonView *> buttons;
    // Destroyed buttons are skipped here but stay in m_buttonArray.
    for (const QPointer<ButtonView> &b : m_buttonArray) {
        if (b)
            buttons.push_back(b);
    }
    return buttons;
}

void SharePanelView::setNumberOfButtonPerLine(int count)
{
    // No line holds fewer than one button.
    m_numberOfButtonPerLine = std::max(1, count);
    calculateButtonSpaceWithNumberOfButtonPerLine(m_numberOfButtonPerLine);
}

// n buttons leave n+1 equal gaps, edges included: gap = (width − kSize·n)/(n+1). If the asked
// count does not fit, four is tried. Below four buttons' width the count becomes
// floor(width/kSize), at least 1, and the gap is clamped at 0. With no covered view the width is
// 0, giving one per line and a gap of 0.
void SharePanelView::calculateButtonSpaceWithNumberOfButtonPerLine(int count)
{
    const qreal width = m_referView ? m_referView->rect().width() : 0;
    const auto spaceFor = [width](int n) { return (width - ButtonView::kSize * n) / (n + 1); };
    m_buttonSpace = spaceFor(count);
    if (m_buttonSpace >= 0) {
        // An asked count that fits is kept, even one above four.
        m_workingNumberOfButtonPerLine = count;
        return;
    }
    m_buttonSpace = spaceFor(4);
    if (m_buttonSpace >= 0) {
        m_workingNumberOfButtonPerLine = 4;
        return;
    }
    // Narrower than four buttons: as many as fit, at least one, never a negative gap.
    m_workingNumberOfButtonPerLine = std::max(1, int(width / ButtonView::kSize));
    m_buttonSpace = std::max<qreal>(0, spaceFor(m_workingNumberOfButtonPerLine));
}

void SharePanelView::addButtonView(ButtonView *button)
{
    if (!button)
        return;
    m_buttonArray.emplace_back(button);
    button->setActivityView(this);
    // Nothing is placed until prepareForShow.
    ui::addSubview(m_iconView, button);
}

qreal SharePanelView::sheetHeight() const
{
    // layoutPanel ends the cancel button at kLineHeight·lines + 92 (title 8+30, icons from 46 with
    // 8 extra, 8 gap, cancel 30), so 108 leaves 16 below it.
    return kLineHeight * m_lines + 108;
}

void SharePanelView::prepareForShow()
{
    const std::vector<ButtonView *> buttons = buttonArray();
    const int p = m_workingNumberOfButtonPerLine;
    const int b = int(buttons.size());
    // Ceiling division: 5 buttons at 4 per line give 2 lines, 4 give 1. The working count is at
    // least 1, so p is never 0.
    m_lines = b / p + (b % p ? 1 : 0);
    for (int i = 0; i < b; ++i) {
        const int row = i / p, column = i % p;
        // Each column is preceded by one gap; rows start 8 down inside the icon view.
        ui::setFrame(buttons[size_t(i)], ButtonView::kSize * column + (column + 1) * m_buttonSpace,
                     kLineHeight * row + 8, ButtonView::kSize, ButtonView::kSize);
    }
    layoutPanel();
}

void SharePanelView::layoutPanel()
{
    if (!m_referView)
        return;
    const qreal w = m_referView->width(), h = m_referView->height();
    setGeometry(0, 0, int(w), int(h));
    const qreal sheet = sheetHeight();
    // m_raised runs from 0 to 1: at 0 the sheet's top is at the bottom edge, out of sight; at 1 it
    // is fully up. The close button fills the area above it.
    const qreal sheetY = h - sheet * m_raised;
    ui::setFrame(m_closeButton, 0, 0, w, sheetY);
    ui::setFrame(m_contentView, 0, sheetY, w, sheet);
    const qreal iconHeight = kLineHeight * m_lines + 8;
    ui::setFrame(m_titleLabel, 0, 8, w, 30);
    ui::setFrame(m_iconView, 0, 46, w, iconHeight);
    ui::setFrame(m_cancelButton, 0, 46 + iconHeight + 8, w, 30);
}

void SharePanelView::show()
{
    if (!m_referView)
        qCWarning(lcCommonUtils) << "share panel" << m_title << "has no view to cover";
    // m_show stays true until hiding finishes, so a show during the hide animation is ignored.
    if (m_show || !m_referView)
        return;
    // The panel starts below and transparent before it becomes visible, so it never appears at its
    // final place for a frame.
    m_raised = 0;
    ui::setAlpha(this, 0);
    QWidget::setVisible(true);
    raise();
    prepareForShow();
    // Set before the animation so hide can start while the sheet is still rising.
    m_show = true;
    if (m_animation)
        ui::cancelAnimation(m_animation);
    m_animation = ui::animate(
        this, kAnimationSeconds,
        [this](double t) {
            m_raised = ui::easeInOut(t);
            ui::setAlpha(this, t);
            layoutPanel();
        },
        [this] { m_animation = 0; });
}

void SharePanelView::hide()
{
    if (!m_show || m_hiding)
        return;
    m_hiding = true;
    if (m_animation)
        ui::cancelAnimation(m_animation);
    // Hiding starts from the current height and alpha: a hide at m_raised 0.6 lowers from 0.6, not
    // from 1.
    const qreal fromRaised = m_raised, fromAlpha = ui::alpha(this);
    m_animation = ui::animate(
        this, kAnimationSeconds,
        [this, fromRaised, fromAlpha](double t) {
            m_raised = fromRaised * (1 - ui::easeInOut(t));
            ui::setAlpha(this, fromAlpha * (1 - t));
            layoutPanel();
        },
        [this] {
            m_animation = 0;
            m_hiding = false;
            m_show = false;
            QWidget::setVisible(false);
        });
}

void SharePanelView::tellReduction()
{
    if (SharePanelDelegate *d = m_activityDelegate.get())
        d->reductionMovieState();
}

void SharePanelView::closeButtonClicked()
{
    // The delegate is told at once, not when the animation ends.
    hide();
    tellReduction();
}

void SharePanelView::swipeHandler()
{
    hide();
    tellReduction();
}

void SharePanelView::deviceRotate()
{
    // The asked count, not the working one, is recomputed, so a wider view can return to it. The
    // grid is re-laid even while hidden.
    calculateButtonSpaceWithNumberOfButtonPerLine(m_numberOfButtonPerLine);
    prepareForShow();
}

bool SharePanelView::eventFilter(QObject *watched, QEvent *event)
{
    // A turn of the device reaches the panel as a new size of the view it covers.
    if (watched == m_referView && event->type() == QEvent::Resize)
        deviceRotate();
    // The resize is not consumed; the base filter still decides.
    return View::eventFilter(watched, event);
}

bool SharePanelView::canBeginDrag(const QPointF &, const QPointF &delta)
{
    // Only a mainly downward drag (y grows more than |x|) begins, and only while shown and not
    // hiding.
    return useGesturer && m_show && !m_hiding && delta.y() > qAbs(delta.x());
}

void SharePanelView::dragEnded(const QPointF &, const QPointF &)
{
    // Any drag that began hides the panel, however short.
    swipeHandler();
}

SharePanelView *SharePanelView::withShareServices(QWidget *referView, int firstTag, std::function<void(qint64)> chosen)
{
    struct Service
    {
        const char16_t *name;
        qint64 platform;
        const char *icon; // under Icon_7 of the bundle "Resource"
    };
    // One button per platform in this order, tagged firstTag, firstTag+1 and so on.
    static constexpr Service kServices[] = {
        {u"新浪微博", ShareKit::SinaWeibo, "sns_icon_1"},
        {u"QQ空间", ShareKit::QZone, "sns_icon_6"},
        {u"微信", ShareKit::WeChatSession, "sns_icon_22"},
        {u"微信朋友圈", ShareKit::WeChatTimeline, "sns_icon_23"},
    };
    auto *panel = new SharePanelView(QStringLiteral("分享平台"), referView);
    panel->setNumberOfButtonPerLine(4);
    int tag = firstTag;
    for (const Service &service : kServices) {
        // Copied per button so each click reports its own platform.
        const qint64 platform = service.platform;
        auto *button = new ButtonView(
            QString::fromUtf16(service.name),
            Images::named(QStringLiteral("Resource.bundle/Icon_7/%1.png").arg(QLatin1String(service.icon))),
            [chosen, platform](ButtonView *) { chosen(platform); });
        ui::setTag(button, tag++);
        panel->addButtonView(button);
    }
    // The panel comes back hidden; the caller shows it.
    return panel;
}
