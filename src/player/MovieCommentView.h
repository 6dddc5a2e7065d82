#pragma once

#include "View.h"

#include <QString>

// The side bar's comment panel of a video (read-only, no delegate).
class MovieCommentView : public View
{
    Q_OBJECT
public:
    // initWithFrame:withClassType:withVideoId:
    MovieCommentView(const QRectF &frame, const QString &classType, const QString &videoId, QWidget *parent = nullptr);
};
