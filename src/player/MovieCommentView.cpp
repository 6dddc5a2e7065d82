#include "MovieCommentView.h"

// Empty until the comment list is built.
MovieCommentView::MovieCommentView(const QRectF &frame, const QString &, const QString &, QWidget *parent)
    : View(frame, parent)
{
    ui::setBackgroundColor(this, Qt::transparent);
}
