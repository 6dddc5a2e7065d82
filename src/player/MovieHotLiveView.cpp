#include "MovieHotLiveView.h"

// Empty until the list of programmes on air is built.
MovieHotLiveView::MovieHotLiveView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
{
    ui::setBackgroundColor(this, Qt::transparent);
}
