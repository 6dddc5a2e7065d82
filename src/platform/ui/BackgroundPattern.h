#pragma once

#include <QPixmap>

class QWidget;

namespace ui {

// A picture repeated over a view's background from its top-left corner at the picture's
// natural size, as a pattern colour would fill it. It lies under whatever the view paints
// itself; a null picture removes it.
void setBackgroundPattern(QWidget *view, const QPixmap &picture);
QPixmap backgroundPattern(const QWidget *view);

} // namespace ui
