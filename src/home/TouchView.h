#pragma once

#include "Controls.h"
#include "CustomTagModel.h"

#include <QPointF>
#include <QPointer>

class OrderViewController;

// A tile of the tag order editor: one tag's title on a grey tile. It follows a finger
// dragged from it, and it moves the editor's tiles: a tap sends it to the end of the other
// area, a drag to the slot under it; the other tiles and the second heading glide.
class TouchView : public ImageView
{
    Q_OBJECT
public:
    explicit TouchView(const QRectF &frame, QWidget *parent = nullptr);

    Label *label() const { return m_label; }
    TouchViewModel touchViewModel() const { return m_touchViewModel; }
    void setTouchViewModel(const TouchViewModel &model) { m_touchViewModel = model; }
    // In, or on its way to, the second area: it decides the tile's colours when a touch ends.
    bool isArea2Item() const { return m_isArea2Item; }
    void setIsArea2Item(bool area2) { m_isArea2Item = area2; }
    Label *moreChannelsLabel() const { return m_moreChannelsLabel; }
    void setMoreChannelsLabel(Label *heading) { m_moreChannelsLabel = heading; }
    // The editor whose lists the tile is in, and moves itself and others in.
    void setEditor(OrderViewController *editor) { m_editor = editor; }

    // The label inside the tile, in the tag's colour unless the tile belongs to the second area.
    void layoutSubviews();
    // s for the current number of tiles in the first area.
    int array2StartY() const;

    // A tag's colour: its place in AppManager's tag list picks an entry of the colour table
    // (which repeats after its 18 entries); a title not in the list is dark grey.
    static QColor tagColor(const QString &title);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void touchesBegan(const QPointF &inTile);
    void touchesMoved(const QPointF &inEditor);
    void touchesEnded();
    void touchesCancelled();
    void settle();
    QWidget *editorView() const { return parentWidget(); }

    QPointer<Label> m_label;
    TouchViewModel m_touchViewModel;
    bool m_isArea2Item = false;
    QPointer<Label> m_moreChannelsLabel;
    QPointer<OrderViewController> m_editor;
    QPointF m_touchInTile; // where the finger went down on the tile
    bool m_touching = false;
    bool m_dragged = false; // set by any move of the touch, cleared when it ends
};
