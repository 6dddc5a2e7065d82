/*
 * Builds a watch-history section header: a transparent view with a grey one-point line on its
 * bottom edge, and a title button at the left that updataHeadViewWithImage refills each time the
 * header is reused.
 */
#include "HistoryCollectionReusableView.h"

#include "Controls.h"
#include "DeviceProfile.h"

HistoryCollectionReusableView::HistoryCollectionReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    ui::setBackgroundColor(this, Qt::transparent);
    const qreal w = DeviceProfile::current().width, h = frame.height();
    // The line is inset 7 from both screen edges. On a 375-wide screen it spans x 7 to 368.
    auto *line = new View(QRectF(7, h - 1, w - 14, 1), this);
    ui::setBackgroundColor(line, QColor::fromRgbF(0.5, 0.5, 0.5));

    // Only a label: it has no action.
    m_button = new Button(QRectF(13, 0, 48, h), this);
    ui::setBackgroundColor(m_button, Qt::transparent);
    m_button->setAdjustsImageWhenHighlighted(false);
    ui::setTag(m_button, kTitleButtonTag);
}

void HistoryCollectionReusableView::updataHeadViewWithImage(const QPixmap &image, const QString &title)
{
    m_button->setImage(image, Button::Normal);
    m_button->setTitle(title, Button::Normal);
    m_button->setTitleColor(Qt::black, Button::Normal);
}
