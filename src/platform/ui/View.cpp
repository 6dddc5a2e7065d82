/*
 * Gives any QWidget a tag, alpha and background colour by storing them as dynamic Qt properties,
 * and implements View, which paints its background and border from a Layer. The getters fall back
 * to defaults when a property was never set: tag 0, alpha 1, an invalid colour. isSeen walks from
 * a view up to its window, clipping its rectangle to each parent and checking later siblings for
 * one that covers it opaquely; hidesWhatIsBelow asks View::coversFrame for plain views. View keeps
 * WA_OpaquePaintEvent in step with coversFrame through backgroundChanged, which clears the flag at
 * once and may set it again through a queued call.
 */
#include "View.h"

#include "UiLog.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

Q_LOGGING_CATEGORY(lcUi, "tolva.platform.ui")

namespace {
constexpr char kTag[] = "tolvaTag";
constexpr char kAlpha[] = "tolvaAlpha";
constexpr char kBackground[] = "tolvaBackground";
} // namespace

namespace ui {

void setTag(QWidget *view, int tag)
{
    if (view)
        view->setProperty(kTag, tag);
}

int tag(const QWidget *view)
{
    return view ? view->property(kTag).toInt() : 0;
}

QWidget *viewWithTag(QWidget *root, int tagValue)
{
    if (!root)
        return nullptr;
    // The root is checked first, so a search for 0 matches any untagged root at once, since every
    // untagged view reads as 0.
    if (tag(root) == tagValue)
        return root;
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child)) {
            // The first match found down the first branch wins over matches in later siblings.
            if (QWidget *found = viewWithTag(w, tagValue))
                return found;
        }
    }
    return nullptr;
}

void setFrame(QWidget *view, const QRectF &frame)
{
    if (view)
        view->setGeometry(frame.toRect());
}

QRectF frame(const QWidget *view)
{
    return view ? QRectF(view->geometry()) : QRectF();
}

void setCenter(QWidget *view, const QPointF &center)
{
    if (!view)
        return;
    const QRectF f = frame(view);
    // The size is kept and only the origin moves; setFrame then rounds it, so a 51-point-wide view
    // centred on x = 100 gets its left edge at 74.5 before rounding.
    setFrame(view, QRectF(center.x() - f.width() / 2, center.y() - f.height() / 2, f.width(), f.height()));
}

void addSubview(QWidget *parent, QWidget *child)
{
    if (!parent || !child)
        return;
    // Read before reparenting, because setParent hides the widget. Only a child hidden by an
    // explicit hide() stays hidden; one that was simply never shown is shown.
    const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (child->parentWidget() != parent)
        child->setParent(parent);
    // Raising makes it the last child, which both Qt painting and isSeen treat as topmost.
    child->raise();
    if (!hidden)
        child->show();
}

void showInParent(QWidget *view)
{
    // Qt leaves a child made inside a visible parent hidden; screens expect it to show,
    // as when it is added as a sub-view. Before the parent shows this only marks it.
    if (view && view->parentWidget())
        view->setVisible(true);
}

void removeFromSuperview(QWidget *view)
{
    if (!view)
        return;
    // Parked under a hidden holder until the event loop deletes it: out of every view
    // tree at once, never a stray top-level window, never deleted under its own signal.
    static QWidget *holder = new QWidget;
    view->hide();
    view->setParent(holder);
    view->deleteLater();
}

void setBackgroundColor(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    view->setProperty(kBackground, color);
    // Plain Views paint the colour themselves in paintLayer, so the palette is left alone for
    // them.
    if (auto *plain = qobject_cast<View *>(view)) {
        plain->backgroundChanged();
        plain->update();
        return;
    }
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, color);
    view->setPalette(pal);
    // Other widgets fill from their palette only when the colour is valid and not fully
    // transparent.
    view->setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

QColor backgroundColor(const QWidget *view)
{
    return view ? view->property(kBackground).value<QColor>() : QColor();
}

namespace {

// A view stacked above others that paints every pixel of its frame: an opaque background
// colour, square corners, no transparency.
bool hidesWhatIsBelow(const QWidget *view)
{
    // An effect (such as the opacity effect from setAlpha), a translucent background or a mask can
    // each let pixels below show through.
    if (!view->isVisible() || view->graphicsEffect() || view->testAttribute(Qt::WA_TranslucentBackground) ||
        !view->mask().isEmpty())
        return false;
    if (const auto *plain = qobject_cast<const View *>(view))
        return plain->coversFrame();
    return view->autoFillBackground() && view->palette().brush(view->backgroundRole()).isOpaque();
}

} // namespace

bool isSeen(const QWidget *view)
{
    if (!view || !view->isVisible())
        return false;
    QRect area = view->rect();
    // Each step moves the area into the parent's coordinates and clips it: a 100 × 50 view at (10,
    // 400) in a 320 × 420 parent leaves the area (10, 400, 100, 20), which is still seen.
    for (const QWidget *w = view; !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        area.translate(w->pos());
        area &= parent->rect();
        if (area.isEmpty())
            return false;
        // Later children are stacked above the earlier ones.
        const QObjectList &siblings = parent->children();
        // Only siblings after w in the child list lie above it, and one hides the view only if it
        // contains the whole remaining area; partial overlaps never count.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
            if (above && !above->isWindow() && above->geometry().contains(area) && hidesWhatIsBelow(above))
                return false;
        }
    }
    return true;
}

void setAlpha(QWidget *view, qreal alpha)
{
    if (!view)
        return;
    // At 1 the effect is removed entirely, so an opaque view carries no effect and can still count
    // as hiding what lies below.
    alpha = std::clamp(alpha, 0.0, 1.0);
    view->setProperty(kAlpha, alpha);
    if (alpha >= 1.0) {
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

qreal alpha(const QWidget *view)
{
    if (!view)
        return 0;
    const QVariant v = view->property(kAlpha);
    // A view whose alpha was never set reads as fully opaque.
    return v.isValid() ? v.toReal() : 1.0;
}

void setUserInteractionEnabled(QWidget *view, bool enabled)
{
    if (view)
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool isUserInteractionEnabled(const QWidget *view)
{
    return view && !view->testAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor rgb(int r, int g, int b, qreal a)
{
    QColor c(r, g, b);
    c.setAlphaF(a);
    return c;
}

} // namespace ui

View::View(QWidget *parent)
    : QWidget(parent)
{
    // Both constructors show the view in its parent, so a View built with a parent appears like an
    // added sub-view.
    ui::showInParent(this);
}

View::View(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    ui::setFrame(this, frame);
    ui::showInParent(this);
}

ui::Layer &View::layer()
{
    // The caller may change the corner radius through the reference, so the view stops claiming to
    // cover its frame before handing it out; the queued check sees the final values.
    backgroundChanged();
    return m_layer;
}

void View::setLayer(const ui::Layer &layer)
{
    m_layer = layer;
    backgroundChanged();
    update();
}

bool View::coversFrame() const
{
    const QColor bg = ui::backgroundColor(this);
    // The colour must be exactly opaque, the corners square, and the subclass must paint the layer
    // at all.
    return bg.isValid() && bg.alpha() == 255 && m_layer.cornerRadius <= 0 && paintsLayer();
}

void View::backgroundChanged()
{
    // Not covering is always drawn right, so that holds at once. Covering is decided later,
    // once the change is complete and the view is whole (a subclass's constructor may be the
    // one changing it).
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QColor bg = ui::backgroundColor(this);
    // Only an opaque colour can ever cover, and at most one check is queued however many changes
    // come in one turn.
    if (m_coverCheckPosted || !bg.isValid() || bg.alpha() != 255)
        return;
    m_coverCheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_coverCheckPosted = false;
            // Decided from the values at that moment, after the constructor or caller has finished
            // changing them.
            setAttribute(Qt::WA_OpaquePaintEvent, coversFrame());
        },
        Qt::QueuedConnection);
}

void View::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
}

void View::paintLayer(QPainter &p)
{
    const QColor bg = ui::backgroundColor(this);
    // The stroke is centred on its path, so insetting by half the border width keeps it inside: a
    // width of 4 on a 100 × 40 view strokes the rectangle (2, 2, 96, 36).
    const QRectF r = QRectF(rect()).adjusted(m_layer.borderWidth / 2, m_layer.borderWidth / 2, -m_layer.borderWidth / 2,
                                             -m_layer.borderWidth / 2);
    // Antialiasing is only needed when the corners are rounded.
    p.setRenderHint(QPainter::Antialiasing, m_layer.cornerRadius > 0);
    if (bg.isValid() && bg.alpha() > 0) {
        if (m_layer.cornerRadius > 0) {
            QPainterPath path;
            // The fill uses the full rectangle, not the inset one, so the border is drawn over its
            // edge.
            path.addRoundedRect(QRectF(rect()), m_layer.cornerRadius, m_layer.cornerRadius);
            p.fillPath(path, bg);
        } else {
            p.fillRect(rect(), bg);
        }
    }
    if (m_layer.borderWidth > 0) {
        p.setPen(QPen(m_layer.borderColor, m_layer.borderWidth));
        p.setBrush(Qt::NoBrush);
        // With a corner radius of 0 this draws a square-cornered rectangle.
        p.drawRoundedRect(r, m_layer.cornerRadius, m_layer.cornerRadius);
    }
}
