#include "TouchView.h"

#include "AppManager.h"
#include "CategoryDefault.h"
#include "ColorUtil.h"
#include "OrderViewController.h"
#include "TouchRouter.h"

#include <QMouseEvent>

namespace {

const QColor kTileGrey = ui::rgb(227, 227, 227);
const QColor kReleasedGrey = ui::rgb(239, 239, 239);
const QColor kUnknownTagGrey = ui::rgb(43, 43, 43);

} // namespace

TouchView::TouchView(const QRectF &frame, QWidget *parent)
    : ImageView(parent)
{
    ui::setFrame(this, frame);
    ui::setUserInteractionEnabled(this, true);
    // The tile follows the finger itself: a scroll view around the editor must not take it.
    setProperty(TouchRouter::kKeepsDrag, true);
    ui::setBackgroundColor(this, kTileGrey);
    // Its colour comes with layoutSubviews, once the tile knows its tag and area.
    m_label = new Label(QRectF(1, 1, 88, 36), this);
    m_label->setTextAlignment(Qt::AlignHCenter);
}

QColor TouchView::tagColor(const QString &title)
{
    const qsizetype position = AppManager::instance().tagsArray.indexOf(title);
    const QStringList table = CategoryDefault::designColorType();
    if (position < 0 || table.isEmpty())
        return kUnknownTagGrey;
    return ColorUtil::colorWithHexString(table.at(position % table.size()));
}

void TouchView::layoutSubviews()
{
    if (!m_label)
        return;
    ui::setFrame(m_label, 1, 1, 88, 36);
    if (!m_isArea2Item)
        ui::setBackgroundColor(m_label, tagColor(m_touchViewModel.title));
}

int TouchView::array2StartY() const
{
    return OrderLayout::startRow(m_editor ? int(m_editor->m_firstTiles.size()) : 0);
}

bool TouchView::event(QEvent *event)
{
    // Losing the mouse in mid-touch is the finger's touch being cancelled.
    if (event->type() == QEvent::UngrabMouse && m_touching)
        touchesCancelled();
    return ImageView::event(event);
}

void TouchView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !editorView()) {
        event->ignore();
        return;
    }
    event->accept();
    touchesBegan(event->position());
}

void TouchView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_touching || !(event->buttons() & Qt::LeftButton) || !editorView()) {
        event->ignore();
        return;
    }
    event->accept();
    touchesMoved(editorView()->mapFromGlobal(event->globalPosition()));
}

void TouchView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_touching || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    touchesEnded();
}

void TouchView::resizeEvent(QResizeEvent *event)
{
    ImageView::resizeEvent(event);
    layoutSubviews();
}

void TouchView::touchesBegan(const QPointF &inTile)
{
    m_touching = true;
    m_dragged = false;
    m_touchInTile = inTile;
    if (m_editor) {
        // A tap sends a tile to the other area: it counts as on its way to the second area
        // unless it lies over that area's tiles (or is gliding to a place there).
        const int firstCount = int(m_editor->m_firstTiles.size());
        const QPointF reference = OrderLayout::referencePoint(OrderViewController::restingFrame(this).topLeft());
        m_isArea2Item = !OrderLayout::overOccupiedPart(OrderLayout::secondTop(firstCount),
                                                       int(m_editor->m_secondTiles.size()), reference);
    }
    OrderViewController::stopGlide(this); // the tile is under the finger now, not on its way
    raise();
}

void TouchView::touchesMoved(const QPointF &inEditor)
{
    m_dragged = true;
    ui::setBackgroundColor(m_label, tagColor(m_touchViewModel.title));
    const QPointF topLeft = inEditor - m_touchInTile;
    ui::setFrame(this, QRectF(topLeft, size()));
    if (!m_editor)
        return;
    OrderViewController &editor = *m_editor;
    const OrderLayout::Area from = editor.areaOf(this);
    QList<TouchView *> &own = editor.tiles(from);
    const qsizetype index = own.indexOf(this);
    if (index < 0)
        return;
    const OrderLayout::Move move =
        OrderLayout::moveFor(int(editor.m_firstTiles.size()), int(editor.m_secondTiles.size()), from, int(index),
                             OrderLayout::referencePoint(topLeft));
    using Rule = OrderLayout::Move::Rule;
    if (move.rule == Rule::OnSecondTop)
        return;
    own.removeAt(index);
    editor.tiles(move.area).insert(move.slot, this);
    m_isArea2Item = move.area == OrderLayout::Area::Second;
    if (move.rule == Rule::OverSecondArea) {
        ui::setBackgroundColor(m_label, kTileGrey);
        m_label->setTextColor(Qt::black);
    }
    // Into the second area only the second area moves; the first closes up on release.
    const bool intoFirst = move.rule == Rule::OverFirstArea || move.rule == Rule::AboveSecondTop;
    editor.glideAreas(intoFirst, true, this);
}

void TouchView::touchesEnded()
{
    const bool tap = !m_dragged;
    settle();
    if (tap && m_editor) {
        const OrderLayout::Area from = m_editor->areaOf(this);
        m_editor->tiles(from).removeAll(this);
        m_editor->tiles(from == OrderLayout::Area::First ? OrderLayout::Area::Second : OrderLayout::Area::First)
            .append(this);
    }
    if (m_editor)
        m_editor->glideAreas(true, true, nullptr);
}

void TouchView::touchesCancelled()
{
    // Ends as a release does, without the tap: every tile, this one included, goes back to a
    // slot, and the tile looks like the area it is listed in.
    if (m_editor)
        m_isArea2Item = m_editor->areaOf(this) == OrderLayout::Area::Second;
    settle();
    if (m_editor)
        m_editor->glideAreas(true, true, nullptr);
}

void TouchView::settle()
{
    m_touching = false;
    m_dragged = false;
    ui::setBackgroundColor(m_label, m_isArea2Item ? kReleasedGrey : tagColor(m_touchViewModel.title));
    m_label->setTextColor(m_isArea2Item ? Qt::black : Qt::white);
}
