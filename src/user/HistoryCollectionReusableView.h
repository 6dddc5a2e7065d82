#pragma once

#include "CollectionView.h"

#include <QPixmap>
#include <QPointer>

class Button;

// A section header of the watch history: the section's mark and title on a button at the
// left, over a grey line along the bottom edge.
class HistoryCollectionReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kTitleButtonTag = 10;

    explicit HistoryCollectionReusableView(const QRectF &frame, QWidget *parent = nullptr);

    void updataHeadViewWithImage(const QPixmap &image, const QString &title);
    Button *titleButton() const { return m_button; }

private:
    QPointer<Button> m_button;
};
