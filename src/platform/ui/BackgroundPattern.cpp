#include "BackgroundPattern.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Paints the tiles as the view's paint event begins, before the view's own painting.
class PatternPainter : public QObject
{
public:
    PatternPainter(QWidget *view, const QPixmap &picture)
        : QObject(view)
        , m_view(view)
        , picture(picture)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint && !picture.isNull()) {
            QPainter p(m_view);
            // Tiles keep the picture's device-independent size at any screen scale.
            p.drawTiledPixmap(m_view->rect(), picture);
        }
        return false;
    }

    QPointer<QWidget> m_view;
    QPixmap picture;
};

PatternPainter *painterOf(const QWidget *view)
{
    if (!view)
        return nullptr;
    for (QObject *child : view->children()) {
        if (auto *painter = dynamic_cast<PatternPainter *>(child))
            return painter;
    }
    return nullptr;
}

} // namespace

namespace ui {

void setBackgroundPattern(QWidget *view, const QPixmap &picture)
{
    if (!view)
        return;
    PatternPainter *painter = painterOf(view);
    if (picture.isNull())
        delete painter;
    else if (painter)
        painter->picture = picture;
    else
        new PatternPainter(view, picture); // the view owns it
    view->update();
}

QPixmap backgroundPattern(const QWidget *view)
{
    PatternPainter *painter = painterOf(view);
    return painter ? painter->picture : QPixmap();
}

} // namespace ui
