/*
 * Puts a box over a parent widget holding a spinner or a custom view, a one-line label and a
 * wrapped details text stacked at its centre, and fades the box in and out. Each setter stores its
 * value and calls layoutParts, which works out the box through boxRect and the size helpers,
 * places the spinner or custom view and asks for a repaint. paintEvent works out the same sizes
 * again to draw the box and the texts. show and hide first cancel any pending delayed hide and
 * running fade. done, reached at once or at the end of the fade-out, finishes the hide, emits
 * wasHidden and can take the HUD off its view.
 */
#include "ProgressHUD.h"

#include "Animation.h"
#include "Controls.h"
#include "Scheduler.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// Gap in pixels between two stacked parts (indicator, label, details), added only when there is a
// part above.
constexpr qreal kPadding = 4;
}

ProgressHUD::ProgressHUD(QWidget *view)
    : View(view)
    , m_labelFont(ui::systemFont(16, true))
    , m_detailsFont(ui::systemFont(12, true))
{
    m_spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    // The HUD covers the whole parent from the start, but m_shown stays false until show, so
    // allHUDsForView does not count it yet.
    if (view)
        setGeometry(view->rect());
    QWidget::hide();
}

ProgressHUD::~ProgressHUD() = default;

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *view, bool animated)
{
    // A null view gives no HUD; otherwise the HUD is a child of the view and is deleted with it.
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    hud->show(animated);
    return hud;
}

QList<ProgressHUD *> ProgressHUD::allHUDsForView(QWidget *view)
{
    QList<ProgressHUD *> huds;
    if (!view)
        return huds;
    // Only direct children are searched, and HUDs that are not shown (including one that is fading
    // out) are skipped.
    for (QObject *child : view->children()) {
        if (auto *hud = qobject_cast<ProgressHUD *>(child); hud && hud->m_shown)
            huds << hud;
    }
    return huds;
}

ProgressHUD *ProgressHUD::HUDForView(QWidget *view)
{
    const auto huds = allHUDsForView(view);
    // The last shown HUD in the view's child order is the answer.
    return huds.isEmpty() ? nullptr : huds.last();
}

int ProgressHUD::hideAllHUDsForView(QWidget *view, bool animated)
{
    const auto huds = allHUDsForView(view);
    for (ProgressHUD *hud : huds) {
        // Each HUD removes itself from the view once its hide finishes.
        hud->removeFromSuperViewOnHide = true;
        hud->hide(animated);
    }
    return int(huds.size());
}

void ProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    layoutParts();
}

void ProgressHUD::setLabelText(const QString &text)
{
    m_label = text;
    layoutParts();
}

void ProgressHUD::setDetailsLabelText(const QString &text)
{
    m_details = text;
    layoutParts();
}

void ProgressHUD::setLabelFont(const QFont &font)
{
    m_labelFont = font;
    layoutParts();
}

void ProgressHUD::setDetailsLabelFont(const QFont &font)
{
    m_detailsFont = font;
    layoutParts();
}

void ProgressHUD::setCustomView(QWidget *view)
{
    // The old custom view is deleted only when a different one replaces it; setting the same view
    // again keeps it.
    if (m_custom && m_custom != view)
        delete m_custom.data();
    m_custom = view;
    if (view)
        view->setParent(this);
    layoutParts();
}

QSizeF ProgressHUD::indicatorSize() const
{
    switch (m_mode) {
    case Mode::Indeterminate:
        return QSizeF(m_spinner->size());
    case Mode::CustomView:
        return m_custom ? QSizeF(m_custom->size()) : QSizeF();
    case Mode::Text:
        break;
    }
    return {};
}

QSizeF ProgressHUD::labelSize() const
{
    if (m_label.isEmpty())
        return {};
    const QFontMetricsF fm(m_labelFont);
    // The label is one line, capped so the box keeps a margin outside it on each side: width 320
    // and margin 20 cap the label at 240, giving a 280 box with 20 to spare on either side.
    const qreal maxWidth = qMax(0.0, width() - 4 * margin);
    return {qMin(std::ceil(fm.horizontalAdvance(m_label)) + 2, maxWidth), std::ceil(fm.height())};
}

QSizeF ProgressHUD::detailsSize() const
{
    if (m_details.isEmpty())
        return {};
    const QFontMetricsF fm(m_detailsFont);
    // At least 1 so wrapping always has a width; the 1e5 height leaves the wrapped text room to
    // grow.
    const qreal maxWidth = qMax(1.0, width() - 4 * margin);
    const QRectF r = fm.boundingRect(QRectF(0, 0, maxWidth, 1e5), Qt::TextWordWrap, m_details);
    return {std::ceil(r.width()), std::ceil(r.height())};
}

qreal ProgressHUD::contentHeight() const
{
    // Example: indicator 40, label 20, details 30 gives 40 + 4 + 20 + 4 + 30 = 98; with no
    // indicator the label gets no padding above it.
    qreal h = indicatorSize().height();
    for (const QSizeF &part : {labelSize(), detailsSize()}) {
        if (!part.isEmpty())
            h += (h > 0 ? kPadding : 0) + part.height();
    }
    return h;
}

QRectF ProgressHUD::boxRect() const
{
    const QSizeF indicator = indicatorSize();
    const qreal contentW = qMax(indicator.width(), qMax(labelSize().width(), detailsSize().width()));
    QSizeF box(contentW + 2 * margin, contentHeight() + 2 * margin);
    // minSize can enlarge the box, but the width is then clamped to the HUD's width, so a narrow
    // view wins over minSize; the height is not clamped.
    box = box.expandedTo(minSize);
    box.setWidth(qMin(box.width(), qreal(width())));
    // Example: a 320 by 480 view with yOffset -40 centres the box at (160, 200).
    const QPointF c(width() / 2.0 + xOffset, height() / 2.0 + yOffset);
    return {c.x() - box.width() / 2, c.y() - box.height() / 2, box.width(), box.height()};
}

void ProgressHUD::layoutParts()
{
    const QRectF box = boxRect();
    const QSizeF indicator = indicatorSize();
    const qreal top = box.center().y() - contentHeight() / 2;
    const QRectF indicatorRect(box.center().x() - indicator.width() / 2, top, indicator.width(), indicator.height());
    // The spinner runs only while shown in Indeterminate mode, so a hidden HUD or another mode
    // stops it.
    const bool spinning = m_mode == Mode::Indeterminate && m_shown;
    if (spinning) {
        ui::setFrame(m_spinner, indicatorRect);
        if (!m_spinner->isAnimating())
            m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
    }
    // A custom view is kept in every mode but is visible only in CustomView mode; it always takes
    // the indicator's frame.
    if (m_custom) {
        m_custom->setVisible(m_mode == Mode::CustomView);
        ui::setFrame(m_custom, indicatorRect);
    }
    update();
}

void ProgressHUD::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutParts();
}

void ProgressHUD::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps clicks from reaching the widgets the HUD covers.
    event->accept(); // held back from the views below
}

void ProgressHUD::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // A valid color replaces the default fill, and opacity then has no effect.
    QColor fill = color;
    if (!fill.isValid()) {
        fill = Qt::black;
        fill.setAlphaF(opacity);
    }
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius, cornerRadius);
    p.fillPath(path, fill);
    const QSizeF indicator = indicatorSize();
    const QSizeF label = labelSize(), details = detailsSize();
    // Starts below the indicator from the same top as layoutParts, so the texts line up under the
    // spinner or custom view.
    qreal y = box.center().y() - contentHeight() / 2 + indicator.height();
    p.setPen(Qt::white);
    if (!label.isEmpty()) {
        y += indicator.height() > 0 ? kPadding : 0;
        p.setFont(m_labelFont);
        // labelSize added 2 to the measured width, so text is elided only when the width was
        // capped; the drawn rect is widened by 1 on each side to match.
        const QString shown = QFontMetricsF(m_labelFont).elidedText(m_label, Qt::ElideRight, label.width() + 1);
        p.drawText(QRectF(box.center().x() - label.width() / 2 - 1, y, label.width() + 2, label.height()),
                   Qt::AlignCenter, shown);
        y += label.height();
    }
    if (!details.isEmpty()) {
        // Padding goes before the details only when an indicator or a label sits above them.
        y += (indicator.height() > 0 || !label.isEmpty()) ? kPadding : 0;
        p.setFont(m_detailsFont);
        p.drawText(QRectF(box.center().x() - details.width() / 2, y, details.width(), details.height()),
                   Qt::AlignHCenter | Qt::TextWordWrap, m_details);
    }
}

void ProgressHUD::show(bool animated)
{
    // Clearing a pending hide and a running fade keeps an earlier fade-out from reaching done
    // after the HUD is shown again.
    if (m_delayedHide)
        Scheduler::cancel(m_delayedHide);
    m_delayedHide = 0;
    if (m_fade)
        ui::cancelAnimation(m_fade);
    m_fade = 0;
    // The parent may have been resized while the HUD was hidden.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    m_shown = true;
    QWidget::show();
    raise();
    layoutParts();
    // m_fade is cleared when the fade-in completes, so later cancels do not target a finished
    // animation.
    if (animated)
        m_fade = ui::animate(
            this, kFadeSeconds, [this](double t) { ui::setAlpha(this, t); }, [this] { m_fade = 0; });
    else
        ui::setAlpha(this, 1);
}

void ProgressHUD::hide(bool animated)
{
    // A second hide does nothing, so done runs once per show.
    if (!m_shown)
        return;
    m_shown = false;
    if (m_delayedHide)
        Scheduler::cancel(m_delayedHide);
    m_delayedHide = 0;
    if (m_fade)
        ui::cancelAnimation(m_fade);
    m_fade = 0;
    if (!animated) {
        done();
        return;
    }
    // The fade-out starts from the present alpha, so hiding during a fade-in does not jump back to
    // full.
    const qreal from = ui::alpha(this);
    m_fade = ui::animate(
        this, kFadeSeconds, [this, from](double t) { ui::setAlpha(this, from * (1 - t)); },
        [this] {
            m_fade = 0;
            done();
        });
}

void ProgressHUD::hide(bool animated, double afterDelay)
{
    // Only the latest delayed hide stays pending; show also cancels it.
    if (m_delayedHide)
        Scheduler::cancel(m_delayedHide);
    m_delayedHide = Scheduler::after(afterDelay, this, [this, animated] {
        m_delayedHide = 0;
        hide(animated);
    });
}

void ProgressHUD::done()
{
    m_spinner->stopAnimating();
    QWidget::hide();
    ui::setAlpha(this, 1);
    // wasHidden is emitted while the HUD is still in its view; removal, when asked for, comes
    // after.
    emit wasHidden();
    if (removeFromSuperViewOnHide)
        ui::removeFromSuperview(this);
}
