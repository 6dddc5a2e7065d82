#pragma once

#include <QColor>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// Helpers that give every QWidget the few properties the screens rely on: numeric tags,
// frames in points, background colour, alpha, user interaction and sub-view order.
namespace ui {

// Tags find sub-views again. 0 means "no tag".
void setTag(QWidget *view, int tag);
int tag(const QWidget *view);
// Depth-first, the root included; null when none carries the tag.
QWidget *viewWithTag(QWidget *root, int tag);
template<class T>
T *viewWithTag(QWidget *root, int tagValue)
{
    return qobject_cast<T *>(viewWithTag(root, tagValue));
}

// Frames in points: 1 point is one device-independent pixel. Fractions are rounded.
void setFrame(QWidget *view, const QRectF &frame);
inline void setFrame(QWidget *view, qreal x, qreal y, qreal w, qreal h)
{
    setFrame(view, QRectF(x, y, w, h));
}
QRectF frame(const QWidget *view);
void setCenter(QWidget *view, const QPointF &center);

// Adds a child on top of its siblings, shown unless it was hidden explicitly.
void addSubview(QWidget *parent, QWidget *child);
void removeFromSuperview(QWidget *view); // deletes it later, as the last owner lets go
// Views of the platform made with a parent show with it, as added sub-views do; hide()
// one explicitly to keep it hidden.
void showInParent(QWidget *view);

void setBackgroundColor(QWidget *view, const QColor &color);
QColor backgroundColor(const QWidget *view);
// Alpha below 1 paints through an opacity effect; 0 keeps the view but shows nothing.
void setAlpha(QWidget *view, qreal alpha);
qreal alpha(const QWidget *view);
// Whether some of the view can be seen now: it is shown, part of it lies inside each parent up
// to its window, and no opaque view stacked above it hides that part whole. A view under a
// full-screen cover, scrolled out of its scroll view or on a hidden page is not seen.
bool isSeen(const QWidget *view);
// Views that do not take touches let them fall through to what lies below.
void setUserInteractionEnabled(QWidget *view, bool enabled);
bool isUserInteractionEnabled(const QWidget *view);

QColor rgb(int r, int g, int b, qreal a = 1.0);

// A view's layer look: border and rounded corners, painted by the views that support it.
struct Layer
{
    qreal borderWidth = 0;
    QColor borderColor = Qt::black;
    qreal cornerRadius = 0;
    // Pictures are cut to the rounded shape (buttons).
    bool masksToBounds = false;
};

} // namespace ui

// A plain view: background colour, border and corner radius, optional clipping of its
// children to the rounded shape is left to Qt's usual rectangle clipping.
class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    View(const QRectF &frame, QWidget *parent = nullptr);

    // Changing the layer through the reference is seen: the view stops hiding what lies below
    // at once, and takes it up again at the next turn of the event loop if it still may.
    ui::Layer &layer();
    const ui::Layer &layer() const { return m_layer; }
    void setLayer(const ui::Layer &layer);
    // Whether the view paints every pixel of its frame: an opaque background colour painted by
    // its layer, square corners. Qt then paints nothing that lies under it.
    bool coversFrame() const;
    // After a change of background colour or layer.
    void backgroundChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Paints background colour and border for subclasses that draw over them.
    void paintLayer(QPainter &p);
    // Whether paintEvent paints the layer; a view that draws only shapes of its own says no,
    // and never counts as covering its frame.
    virtual bool paintsLayer() const { return true; }

private:
    ui::Layer m_layer;
    bool m_coverCheckPosted = false;
};

// A delegate held weakly: it must be a QObject; once it is destroyed get() returns null.
template<class T>
class WeakDelegate
{
public:
    void set(T *delegate)
    {
        m_iface = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        if (delegate && !m_object)
            m_iface = nullptr; // a delegate that cannot tell us it died is not kept
    }
    T *get() const { return m_object ? m_iface : nullptr; }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> m_object;
    T *m_iface = nullptr;
};
