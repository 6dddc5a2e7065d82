/*
 * Builds a menu row's icon and title views once, when the cell is made, and later swaps the
 * picture and the title text without moving either view's centre.
 */
#include "ParsonalTableCell.h"

#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "View.h"

ParsonalTableCell::ParsonalTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const qreal width = DeviceProfile::current().width;
    const qreal height = kCreationHeight;

    auto *icon = new ImageView;
    ui::setBackgroundColor(icon, Qt::transparent);
    ui::setCenter(icon, QPointF(33, height / 2));
    ui::setTag(icon, kIconTag);
    ui::addSubview(this, icon);
    m_icon = icon;

    auto *title = new Label(QRectF(0, 0, width / 2, height));
    ui::setBackgroundColor(title, Qt::transparent);
    // The title is half the width and centred at a quarter of the width plus 64, so its left edge
    // sits at 64; at a width of 320 it runs from 64 to 224.
    ui::setCenter(title, QPointF(width / 4 + 64, height / 2));
    ui::setTag(title, kTitleTag);
    ui::addSubview(this, title);
    m_title = title;
}

void ParsonalTableCell::setCellContentWithImage(const QPixmap &image, const QString &title)
{
    // The centre is read before the resize, so a picture of any size stays centred where the icon
    // was placed.
    const QPointF centre = ui::frame(m_icon).center();
    m_icon->setImage(image);
    ui::setFrame(m_icon, QRectF(QPointF(0, 0), Images::pointSize(image)));
    ui::setCenter(m_icon, centre);
    m_title->setText(title);
}
