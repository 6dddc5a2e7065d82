#include "MovieRelateRecommendView.h"

// Empty until the related grid is built.
MovieRelateRecommendView::MovieRelateRecommendView(const QRectF &frame, const QString &, const QString &,
                                                   QWidget *parent)
    : View(frame, parent)
{
    ui::setBackgroundColor(this, Qt::transparent);
}
