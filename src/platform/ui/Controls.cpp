/*
 * Draws and drives a set of hand-painted controls: a label, an image view, a button with per-state
 * tables, text inputs, a switch, a slider, a page control, a segmented control and a spinning
 * activity indicator. ImageView and Button share LoadsWhenSeen, which holds URL loads under an int
 * key and starts them once the view is seen. Each owner calls start when a URL is set and painted
 * from its event handler before each paint. Button looks up its title, colours and pictures by a
 * state bit set built in state(), falling back from the exact set to single bits and then Normal.
 * Most setters store the value and call update(), so the change shows on the next paint.
 */
#include "Controls.h"

#include "ImageLoader.h"
#include "Images.h"
#include "Scheduler.h"
#include "TouchRouter.h"
#include "Turn.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <utility>

namespace ui {
// The theme's family is used when set, else the default font; the size is set in pixels, rounded
// and kept at least 1, so 0.4 becomes 1.
QFont systemFont(qreal points, bool bold)
{
    const QString family = theme().fontFamily;
    QFont f = family.isEmpty() ? QFont() : QFont(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qMax(1, qRound(points)));
    f.setBold(bold);
    return f;
}
} // namespace ui

// ---------------------------------------------------------------- Label

Label::Label(QWidget *parent)
    : View(parent)
{
    QWidget::setFont(ui::systemFont(17));
    ui::setUserInteractionEnabled(this, false);
}

Label::Label(const QRectF &frame, QWidget *parent)
    : Label(parent)
{
    ui::setFrame(this, frame);
}

void Label::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
}

void Label::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Label::setFont(const QFont &font)
{
    QWidget::setFont(font);
    update();
}

void Label::setTextAlignment(Qt::Alignment horizontal)
{
    // Only the horizontal bits are kept; paintEvent always centres the text vertically.
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, and sizeThatFits puts no cap on wrapped height for 0.
    m_lines = qMax(0, lines);
    update();
}

// With one line the text is measured unwrapped and bounds are ignored. Otherwise it wraps to the
// bounds' width (no width means practically no wrapping) and the height is capped at lines times
// line spacing: 5 wrapped lines at 20 each with a limit of 3 give 60, not 100.
QSizeF Label::sizeThatFits(const QSizeF &bounds) const
{
    const QFontMetricsF fm(font());
    if (m_lines == 1)
        return {std::ceil(fm.horizontalAdvance(m_text)), std::ceil(fm.height())};
    const qreal width = bounds.width() > 0 ? bounds.width() : 1e6;
    QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, m_text);
    qreal h = r.height();
    if (m_lines > 1)
        h = qMin(h, fm.lineSpacing() * m_lines);
    return {std::ceil(r.width()), std::ceil(h)};
}

void Label::sizeToFit()
{
    // The current width is the wrap bound, so a label of width 0 grows to its text's unwrapped
    // width.
    const QSizeF s = sizeThatFits(QSizeF(width(), 0));
    resize(s.toSize());
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
    if (m_text.isEmpty())
        return;
    p.setPen(m_textColor);
    p.setFont(font());
    const QFontMetricsF fm(font());
    const QRectF r = rect();
    // A single line is cut with an ellipsis at the right; more lines wrap within the rect, and
    // text past its bottom is cut off by the widget's bounds rather than by m_lines.
    if (m_lines == 1) {
        const QString shown = fm.elidedText(m_text, Qt::ElideRight, r.width());
        p.drawText(r, int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        return;
    }
    p.drawText(r, int(m_alignment | Qt::AlignVCenter) | Qt::TextWordWrap, m_text);
}

// ---------------------------------------------------------------- LoadsWhenSeen

void LoadsWhenSeen::start(QWidget *view, int key, const QUrl &url, std::function<void()> load)
{
    // A newer request for the same key replaces one still waiting.
    m_waiting.erase(key);
    // A picture already in the cache is loaded at once, without waiting to be seen.
    if (!ImageLoader::shared().cachedImage(url).isNull()) {
        load();
        return;
    }
    m_waiting[key] = std::move(load);
    // One pending decision covers every key queued before it runs.
    if (m_deciding)
        return;
    setDeciding(true);
    // The decision waits for the event loop so the view can be placed and shown first; with the
    // view as context, the call is dropped if the view is destroyed.
    QTimer::singleShot(0, view, [this, view] { decide(view); });
}

void LoadsWhenSeen::decide(const QWidget *view)
{
    setDeciding(false);
    // Loads wait for a paint only while the window is visible and the view is not seen; a hidden
    // window starts them right away.
    if (view->window()->isVisible() && !ui::isSeen(view))
        return; // painted() starts them
    startWaiting();
}

void LoadsWhenSeen::painted(const QWidget *view)
{
    // Runs just before each paint, so waiting loads start on the first paint in which the view is
    // seen.
    if (!m_waiting.empty() && ui::isSeen(view))
        startWaiting();
}

void LoadsWhenSeen::startWaiting()
{
    // A paint can start the loads before the queued decide runs; that decide then finds an empty
    // map.
    setDeciding(false);
    // A load may answer at once and set another picture, which changes what waits.
    auto waiting = std::exchange(m_waiting, {});
    for (auto &[key, load] : waiting)
        load();
}

// The loader's undecided count moves only when the flag changes, so each object adds at most 1 and
// takes it back once.
void LoadsWhenSeen::setDeciding(bool deciding)
{
    if (deciding == m_deciding)
        return;
    m_deciding = deciding;
    ImageLoader::countUndecided(deciding ? 1 : -1);
}

// ---------------------------------------------------------------- ImageView

ImageView::ImageView(QWidget *parent)
    : View(parent)
{
    ui::setUserInteractionEnabled(this, false);
}

ImageView::ImageView(const QPixmap &image, QWidget *parent)
    : ImageView(parent)
{
    setImage(image);
    sizeToFit();
}

void ImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::sizeToFit()
{
    // Sized to the picture's size in points rather than its pixels.
    resize(Images::pointSize(m_image).toSize());
}

void ImageView::setImageWithUrl(const QUrl &url, const QPixmap &placeholder, ImageLoader::Options options)
{
    // Set before anything else so callbacks from earlier addresses see a different URL and drop
    // their picture.
    m_url = url;
    // The view keeps its single load under key 0.
    m_loads.cancel(0);
    if (url.isEmpty() || !url.isValid()) {
        setImage(placeholder);
        return;
    }
    const QPixmap cached = ImageLoader::shared().cachedImage(url);
    // With RefreshCached the placeholder is shown and start finds the cache filled, so the fresh
    // load runs at once instead of waiting to be seen.
    if (!cached.isNull() && !options.testFlag(ImageLoader::RefreshCached)) {
        setImage(cached);
        return;
    }
    setImage(placeholder);
    m_loads.start(this, 0, url, [this, url, options] { load(url, options); });
}

void ImageView::load(const QUrl &url, ImageLoader::Options options)
{
    ImageLoader::shared().load(
        url, this,
        [this, url](const QPixmap &pix) {
            // A view reused for another address since then keeps what it shows now.
            if (m_url == url && !pix.isNull())
                setImage(pix);
        },
        options);
}

bool ImageView::event(QEvent *event)
{
    // Before the paint itself: a picture in memory comes at once, so this paint shows it.
    if (event->type() == QEvent::Paint)
        m_loads.painted(this);
    return View::event(event);
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    ui::applyTurn(p, this);
    const QRectF bounds = rect();
    // The target uses the picture's point size while the source is the whole pixmap in pixels, so
    // a dense picture is drawn scaled into its point size.
    const QSizeF natural = Images::pointSize(m_image);
    QRectF target;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        target = bounds;
        break;
    // Fit scales to the largest size inside the bounds, fill to the smallest covering them, both
    // centred: a 200x100 picture in 100x100 becomes 100x50 at y 25 for fit, or 200x100 at x -50
    // for fill.
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const QSizeF s =
            natural.scaled(bounds.size(), m_mode == ContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                                : Qt::KeepAspectRatioByExpanding);
        target =
            QRectF(bounds.center().x() - s.width() / 2, bounds.center().y() - s.height() / 2, s.width(), s.height());
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF(bounds.center().x() - natural.width() / 2, bounds.center().y() - natural.height() / 2),
                        natural);
        break;
    case ContentMode::Top:
        target = QRectF(QPointF(bounds.center().x() - natural.width() / 2, 0), natural);
        break;
    case ContentMode::Bottom:
        target =
            QRectF(QPointF(bounds.center().x() - natural.width() / 2, bounds.height() - natural.height()), natural);
        break;
    case ContentMode::Left:
        target = QRectF(QPointF(0, bounds.center().y() - natural.height() / 2), natural);
        break;
    case ContentMode::Right:
        target = QRectF(QPointF(bounds.width() - natural.width(), bounds.center().y() - natural.height() / 2), natural);
        break;
    }
    const ui::Layer &look = std::as_const(*this).layer();
    if (look.masksToBounds && look.cornerRadius > 0) {
        // A round portrait: the picture is cut to the layer's shape and its border drawn over it.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(bounds, look.cornerRadius, look.cornerRadius);
        p.setClipPath(clip);
        p.drawPixmap(target, m_image, QRectF(QPointF(0, 0), m_image.size()));
        p.setClipping(false);
        // The stroke is inset by half its width so it stays inside the bounds: width 2 is drawn on
        // a rect 1 in from each edge.
        if (look.borderWidth > 0) {
            const qreal inset = look.borderWidth / 2;
            p.setPen(QPen(look.borderColor, look.borderWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), look.cornerRadius, look.cornerRadius);
        }
        return;
    }
    // Centre, fill and edge modes can reach past the bounds; the clip cuts the overflow off.
    p.setClipRect(bounds);
    p.drawPixmap(target, m_image, QRectF(QPointF(0, 0), m_image.size()));
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    // Without a tap handler the touch goes on to the view below (a cell, a scroll view).
    if (isSignalConnected(QMetaMethod::fromSignal(&ImageView::tapped)))
        event->accept();
    else
        event->ignore();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImageView::tapped))) {
        event->ignore();
        return;
    }
    // A tap counts only when the release lands inside the view; a release outside emits nothing.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

// ---------------------------------------------------------------- Button

Button::Button(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(ui::systemFont(15));
    // No focus, so a click does not take focus from a text field.
    setFocusPolicy(Qt::NoFocus);
    ui::showInParent(this);
}

Button::Button(const QRectF &frame, QWidget *parent)
    : Button(parent)
{
    ui::setFrame(this, frame);
}

template<class T>
T Button::lookUp(const QMap<int, T> &table, int st) const
{
    // Tried in order: the exact bit set, then Highlighted, Selected and Disabled when present in
    // it, then Normal; -1 marks a bit that is absent. For Highlighted with Selected the order is
    // that pair, Highlighted, Selected, Normal.
    const int candidates[] = {st, st & Highlighted ? int(Highlighted) : -1, st & Selected ? int(Selected) : -1,
                              st & Disabled ? int(Disabled) : -1, Normal};
    for (int c : candidates) {
        if (c >= 0 && table.contains(c))
            return table.value(c);
    }
    // No match gives the type's empty value: an empty title, an invalid colour or a null pixmap.
    return T();
}

int Button::state() const
{
    int st = Normal;
    // A disabled button is never Highlighted, even while held down; Selected can join either.
    if (!isEnabled())
        st |= Disabled;
    else if (isDown())
        st |= Highlighted;
    if (m_selected)
        st |= Selected;
    return st;
}

void Button::setTitle(const QString &title, int st)
{
    m_titles.insert(st, title);
    update();
}

void Button::setTitleColor(const QColor &color, int st)
{
    m_titleColors.insert(st, color);
    update();
}

void Button::setImage(const QPixmap &image, int st)
{
    // Clearing the URL for this state makes a download still under way drop its picture instead of
    // replacing this one.
    m_urls.remove(st);
    m_loads.cancel(st);
    m_images.insert(st, image);
    update();
}

void Button::setBackgroundImage(const QPixmap &image, int st)
{
    // Background URLs and loads use the state with kBackgroundKey added so they share m_urls and
    // m_loads with the foreground keys without clashing, while m_backgrounds itself is keyed by
    // the plain state.
    m_urls.remove(st | kBackgroundKey);
    m_loads.cancel(st | kBackgroundKey);
    m_backgrounds.insert(st, image);
    update();
}

void Button::setImageWithUrl(const QUrl &url, int st, const QPixmap &placeholder)
{
    // setImage clears this state's URL, so the URL has to be recorded after it.
    setImage(placeholder, st);
    if (url.isEmpty() || !url.isValid())
        return;
    m_urls.insert(st, url);
    m_loads.start(this, st, url, [this, url, st] {
        ImageLoader::shared().load(url, this, [this, url, st](const QPixmap &pix) {
            // The picture is kept only if this state still waits for the same address.
            if (m_urls.value(st) == url && !pix.isNull()) {
                m_images.insert(st, pix);
                update();
            }
        });
    });
}

void Button::setBackgroundImageWithUrl(const QUrl &url, int st, const QPixmap &placeholder,
                                       ImageLoader::Options options)
{
    setBackgroundImage(placeholder, st);
    if (url.isEmpty() || !url.isValid())
        return;
    const int key = st | kBackgroundKey;
    m_urls.insert(key, url);
    m_loads.start(this, key, url, [this, url, st, key, options] {
        ImageLoader::shared().load(
            url, this,
            [this, url, st, key](const QPixmap &pix) {
                if (m_urls.value(key) == url && !pix.isNull()) {
                    m_backgrounds.insert(st, pix);
                    update();
                }
            },
            options);
    });
}

QString Button::titleForState(int st) const
{
    // The exact state only, without the fallback the current* getters use.
    return m_titles.value(st);
}
QColor Button::titleColorForState(int st) const
{
    return m_titleColors.value(st);
}
QPixmap Button::imageForState(int st) const
{
    return m_images.value(st);
}
QPixmap Button::backgroundImageForState(int st) const
{
    return m_backgrounds.value(st);
}
QString Button::currentTitle() const
{
    return lookUp(m_titles, state());
}
QColor Button::currentTitleColor() const
{
    const QColor c = lookUp(m_titleColors, state());
    // A button with no title colour for any matching state draws white text.
    return c.isValid() ? c : QColor(Qt::white);
}
QPixmap Button::currentImage() const
{
    return lookUp(m_images, state());
}
QPixmap Button::currentBackgroundImage() const
{
    return lookUp(m_backgrounds, state());
}

void Button::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// The image and title sit side by side, as tall as the taller, plus content insets, and at least
// the background picture's size: a 20x20 image, a 40x18 title and insets of 5 give 70x30, which a
// 100x44 background raises to 100x44. Image and title insets are not counted.
QSizeF Button::sizeThatFits() const
{
    const QSizeF img = Images::pointSize(currentImage());
    const QSizeF bg = Images::pointSize(currentBackgroundImage());
    const QFontMetricsF fm(font());
    const QString title = currentTitle();
    const qreal titleW = title.isEmpty() ? 0 : std::ceil(fm.horizontalAdvance(title));
    const qreal titleH = title.isEmpty() ? 0 : std::ceil(fm.height());
    QSizeF content(img.width() + titleW, qMax(img.height(), titleH));
    content += QSizeF(contentEdgeInsets.left() + contentEdgeInsets.right(),
                      contentEdgeInsets.top() + contentEdgeInsets.bottom());
    return content.expandedTo(bg);
}

void Button::sizeToFit()
{
    resize(sizeThatFits().toSize());
}

QSize Button::sizeHint() const
{
    return sizeThatFits().toSize();
}

QRectF Button::imageRect() const
{
    const QRectF content = QRectF(rect()).marginsRemoved(contentEdgeInsets);
    const QSizeF img = Images::pointSize(currentImage());
    const QString title = currentTitle();
    const qreal titleW = title.isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(title);
    // Image and title form one block centred in the content rect, the image on its left.
    const qreal x = content.center().x() - (img.width() + titleW) / 2;
    QRectF r(x, content.center().y() - img.height() / 2, img.width(), img.height());
    // Edge insets move the rect by half their difference, so a left inset of 10 with a right of 0
    // shifts it 5 to the right without resizing it.
    return r.translated((imageEdgeInsets.left() - imageEdgeInsets.right()) / 2,
                        (imageEdgeInsets.top() - imageEdgeInsets.bottom()) / 2);
}

QRectF Button::titleRect() const
{
    const QRectF content = QRectF(rect()).marginsRemoved(contentEdgeInsets);
    const QSizeF img = Images::pointSize(currentImage());
    const QFontMetricsF fm(font());
    // The title keeps the content width the image leaves, so a long title is shortened rather than
    // running past the insets.
    const qreal titleW = qMin(fm.horizontalAdvance(currentTitle()), qMax(0.0, content.width() - img.width()));
    // Same block as imageRect: with content 0 to 100, an image of 20 and a title of 40, the block
    // spans 20 to 80, the image 20 to 40 and the title 40 to 80.
    const qreal x = content.center().x() - (img.width() + titleW) / 2 + img.width();
    QRectF r(x, content.center().y() - fm.height() / 2, titleW, fm.height());
    return r.translated((titleEdgeInsets.left() - titleEdgeInsets.right()) / 2,
                        (titleEdgeInsets.top() - titleEdgeInsets.bottom()) / 2);
}

bool Button::event(QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_loads.painted(this);
    return QAbstractButton::event(event);
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    ui::applyTurn(p, this);
    const QColor bg = ui::backgroundColor(this);
    // The background colour is filled with the corner radius even when masksToBounds is off.
    if (bg.isValid() && bg.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_layer.cornerRadius, m_layer.cornerRadius);
        p.fillPath(path, bg);
    }
    const int st = state();
    // The rounded clip then applies to the background picture, image, title and border drawn after
    // it.
    if (m_layer.masksToBounds && m_layer.cornerRadius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_layer.cornerRadius, m_layer.cornerRadius);
        p.setClipPath(clip);
    }
    const QPixmap background = currentBackgroundImage();
    if (!background.isNull())
        p.drawPixmap(QRectF(rect()), background, QRectF(QPointF(0, 0), background.size()));
    const QPixmap image = currentImage();
    if (!image.isNull()) {
        p.drawPixmap(imageRect(), image, QRectF(QPointF(0, 0), image.size()));
        // Without a picture of its own for the pressed state, the normal one darkens.
        if ((st & Highlighted) && m_adjustsImage && !m_images.contains(Highlighted))
            p.fillRect(imageRect(), QColor(0, 0, 0, 80));
    }
    const QString title = currentTitle();
    if (!title.isEmpty()) {
        p.setFont(font());
        p.setPen(currentTitleColor());
        const QRectF tr = titleRect();
        // Middle elision keeps both ends of the title; the extra point in width and rect lets text
        // measuring exactly the rect's width be drawn whole.
        const QString shown = QFontMetricsF(font()).elidedText(title, Qt::ElideMiddle, tr.width() + 1);
        p.drawText(tr.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    if (m_layer.borderWidth > 0) {
        p.setPen(QPen(m_layer.borderColor, m_layer.borderWidth));
        p.setBrush(Qt::NoBrush);
        const qreal h = m_layer.borderWidth / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(h, h, -h, -h), m_layer.cornerRadius, m_layer.cornerRadius);
    }
}

void Button::changeEvent(QEvent *event)
{
    // Disabled is part of state(), so enabling or disabling changes which look is drawn.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

// ---------------------------------------------------------------- TextField, TextView

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFont(ui::systemFont(15));
    setFrame(false);
    ui::showInParent(this);
}

TextField::TextField(const QRectF &frame, QWidget *parent)
    : TextField(parent)
{
    ui::setFrame(this, frame);
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setTextColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

void TextField::setPattern(const QString &regularExpression)
{
    // The validator is a child of the field; input that cannot match the expression is refused as
    // it is typed.
    setValidator(new QRegularExpressionValidator(QRegularExpression(regularExpression), this));
}

void TextField::setBorderVisible(bool visible)
{
    setFrame(visible);
}

TextView::TextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFont(ui::systemFont(15));
    setFrameShape(QFrame::NoFrame);
    ui::showInParent(this);
}

// ---------------------------------------------------------------- Switch

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    // Checkable, so each click flips isOn.
    setCheckable(true);
    resize(51, 31);
    ui::showInParent(this);
    // Forwarded from toggled, so a change made in code emits valueChanged as well as a tap.
    connect(this, &QAbstractButton::toggled, this, &Switch::valueChanged);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(220, 220, 220), 1));
    p.setBrush(isOn() ? onTintColor : QColor(Qt::white));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The knob is the track's height less 2 and sits at the right end when on: at the default
    // 51x31 the track is 49x29 from (1,1) and the knob of 27 starts at 22 when on, at 2 when off.
    const qreal d = r.height() - 2;
    const qreal x = isOn() ? r.right() - d - 1 : r.left() + 1;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(200, 200, 200), 0.5));
    p.drawEllipse(QRectF(x, r.top() + 1, d, d));
}

// ---------------------------------------------------------------- Slider

Slider::Slider(QWidget *parent)
    : View(parent)
{
    setProperty(TouchRouter::kKeepsDrag, true);
}

void Slider::setValue(float value)
{
    // A maximum below the minimum is raised to it so the clamp's bounds stay ordered, and the
    // value then equals the minimum.
    m_value = std::clamp(value, minimumValue, qMax(minimumValue, maximumValue));
    update();
}

void Slider::setThumbImage(const QPixmap &image)
{
    m_thumb = image;
    update();
}

void Slider::setMinimumTrackImage(const QPixmap &image)
{
    m_minimumTrack = image;
    update();
}

void Slider::setMaximumTrackImage(const QPixmap &image)
{
    m_maximumTrack = image;
    update();
}

void Slider::setUpright(bool upright)
{
    m_upright = upright;
    update();
}

qreal Slider::trackLength() const
{
    return m_upright ? height() : width();
}

qreal Slider::trackThickness() const
{
    return m_upright ? width() : height();
}

qreal Slider::along(const QPointF &point) const
{
    // Upright sliders measure from the bottom, so the value grows upward.
    return m_upright ? height() - point.y() : point.x();
}

qreal Slider::thumbWidth() const
{
    if (!m_thumb.isNull())
        return Images::pointSize(m_thumb).width();
    // Without a thumb picture the knob is the track's thickness less 2, at most 28.
    return qMin<qreal>(trackThickness() - 2, 28);
}

float Slider::valueAt(qreal x) const
{
    // The finger holds the thumb's centre, which never leaves the slider.
    const qreal inset = qMin(thumbWidth(), trackLength()) / 2;
    // With a length of 200 and a thumb of 28 the inset is 14 and the travel 172, so x = 100 gives
    // t = 86/172 = 0.5, halfway between minimum and maximum. No travel gives the minimum.
    const qreal travel = trackLength() - 2 * inset;
    const qreal t = travel > 0 ? std::clamp((x - inset) / travel, 0.0, 1.0) : 0;
    return float(minimumValue + (maximumValue - minimumValue) * t);
}

qreal Slider::thumbCenterX() const
{
    const qreal inset = qMin(thumbWidth(), trackLength()) / 2;
    const qreal span = maximumValue - minimumValue;
    // The inverse of valueAt; a range of zero or less puts the thumb at the start.
    const qreal t = span > 0 ? (m_value - minimumValue) / span : 0;
    return inset + t * (trackLength() - 2 * inset);
}

void Slider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_upright) {
        // Drawn as lying down, then turned: its left end comes to the bottom.
        p.translate(0, height());
        p.rotate(-90);
    }
    const qreal cy = trackThickness() / 2.0;
    const qreal x = thumbCenterX();
    // Without a picture a track is a 2-point line in its tint; with one, the picture is stretched
    // along the track at its own height.
    const auto track = [&](const QPixmap &picture, const QColor &tint, qreal from, qreal to) {
        if (to <= from)
            return;
        if (picture.isNull()) {
            p.fillRect(QRectF(from, cy - 1, to - from, 2), tint);
            return;
        }
        const qreal h = Images::pointSize(picture).height();
        p.drawPixmap(QRectF(from, cy - h / 2, to - from, h), picture, QRectF(QPointF(0, 0), picture.size()));
    };
    // The minimum track runs from the start to the thumb's centre, the maximum track from there to
    // the end.
    track(m_minimumTrack, minimumTrackTintColor, 0, x);
    track(m_maximumTrack, maximumTrackTintColor, x, trackLength());
    if (!m_thumb.isNull()) {
        const QSizeF s = Images::pointSize(m_thumb);
        p.drawPixmap(QRectF(x - s.width() / 2, cy - s.height() / 2, s.width(), s.height()), m_thumb,
                     QRectF(QPointF(0, 0), m_thumb.size()));
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(200, 200, 200), 0.5));
        const qreal d = thumbWidth();
        p.drawEllipse(QRectF(x - d / 2, cy - d / 2, d, d));
    }
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    m_tracking = true;
    // The thumb jumps to the pressed point at once, not only when dragged.
    setValue(valueAt(along(event->position())));
    if (continuous)
        emit valueChanged(m_value);
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    setValue(valueAt(along(event->position())));
    if (continuous)
        emit valueChanged(m_value);
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    // The release sets the final value; a slider that is not continuous emits valueChanged only
    // here.
    setValue(valueAt(along(event->position())));
    if (!continuous)
        emit valueChanged(m_value);
    // The release counts as inside within kTouchInsideMargin of the bounds; touchUp follows either
    // way.
    const QRectF inside =
        QRectF(rect()).adjusted(-kTouchInsideMargin, -kTouchInsideMargin, kTouchInsideMargin, kTouchInsideMargin);
    if (inside.contains(event->position()))
        emit touchUpInside();
    else
        emit touchUpOutside();
    emit touchUp();
}

void Slider::hideEvent(QHideEvent *event)
{
    // A slider taken off screen under the finger gets no release: its touch is over.
    m_tracking = false;
    View::hideEvent(event);
}

// ---------------------------------------------------------------- PageControl

PageControl::PageControl(QWidget *parent)
    : View(parent)
{}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Shrinking the page count pulls the current page back into range.
    m_current = std::clamp(m_current, 0, qMax(0, m_pages - 1));
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, qMax(0, m_pages - 1));
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const
{
    // Each page takes 16 points: a dot of 7 and a gap of 9.
    return {qMax(0, pages) * 16.0, 36.0};
}

void PageControl::paintEvent(QPaintEvent *)
{
    if (m_pages == 0 || (hidesForSinglePage && m_pages == 1))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The last dot has no gap after it, so 3 pages span 39 points, centred in the view.
    const qreal total = m_pages * 16.0 - 9;
    qreal x = width() / 2.0 - total / 2;
    for (int i = 0; i < m_pages; ++i, x += 16) {
        p.setBrush(i == m_current ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        p.drawEllipse(QRectF(x, height() / 2.0 - 3.5, 7, 7));
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pages < 2)
        return;
    const int before = m_current;
    // A tap on the left half goes back a page and the right half forward; at either end the clamp
    // leaves the page unchanged and no signal is sent.
    setCurrentPage(m_current + (event->position().x() < width() / 2.0 ? -1 : 1));
    if (m_current != before)
        emit valueChanged(m_current);
}

// ---------------------------------------------------------------- SegmentedControl

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : View(parent)
    , m_items(items)
{
    setFont(ui::systemFont(13));
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range leaves no segment selected.
    m_selected = (index >= 0 && index < m_items.size()) ? index : -1;
    update();
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At least 1 so the width never divides by zero; with no items only the outline is drawn.
    const int n = qMax(1, int(m_items.size()));
    const qreal w = width() / qreal(n);
    p.setFont(font());
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF seg(i * w, 0, w, height());
        if (i == m_selected)
            p.fillRect(seg, tintColor);
        p.setPen(i == m_selected ? QColor(Qt::white) : tintColor);
        p.drawText(seg, Qt::AlignCenter, m_items[i]);
    }
    p.setPen(QPen(tintColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    for (int i = 1; i < n; ++i)
        p.drawLine(QPointF(i * w, 0), QPointF(i * w, height()));
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_items.isEmpty() || !rect().contains(event->position().toPoint()))
        return;
    // Segment from x: at width 300 with 3 items, x = 250 gives 2; the clamp keeps x at the right
    // edge on the last segment.
    const int index =
        std::clamp(int(event->position().x() / (width() / qreal(m_items.size()))), 0, int(m_items.size()) - 1);
    // Tapping the selected segment sends no signal.
    if (index == m_selected)
        return;
    m_selected = index;
    update();
    emit valueChanged(index);
}

// ---------------------------------------------------------------- ActivityIndicatorView

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : View(parent)
    , color(style == Style::Gray ? QColor(Qt::gray) : QColor(Qt::white))
{
    // The large style is 37 square, the others 20.
    const int side = style == Style::WhiteLarge ? 37 : 20;
    resize(side, side);
    ui::setUserInteractionEnabled(this, false);
    // Hidden until startAnimating.
    hide();
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::startAnimating()
{
    show();
    // Repeated starts keep the one timer; it ticks at intervals of 1/12 and moves the phase
    // through 12 steps.
    if (!m_timer) {
        m_timer = std::make_unique<RepeatingTimer>(1.0 / 12, this, [this] {
            m_phase = (m_phase + 1) % 12;
            update();
        });
        m_timer->start();
    }
}

void ActivityIndicatorView::stopAnimating()
{
    // Destroying the timer stops it, and isAnimating reads its absence.
    m_timer.reset();
    if (hidesWhenStopped)
        hide();
}

bool ActivityIndicatorView::isAnimating() const
{
    return m_timer != nullptr;
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const qreal r = qMin(width(), height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
        QColor c = color;
        // The spoke at the phase gets 0.25 alpha and the one before it 1.0, the others evenly
        // between, so the brightest spoke moves a step each tick.
        c.setAlphaF(0.25 + 0.75 * (((i - m_phase + 12) % 12) / 11.0));
        p.setPen(QPen(c, qMax(2.0, r / 6), Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from half the radius to 0.92 of it, turned 30 degrees from the last.
        p.drawLine(QPointF(0, -r * 0.5), QPointF(0, -r * 0.92));
        p.rotate(30);
    }
}
