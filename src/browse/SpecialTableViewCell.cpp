/*
 * Builds a topic row's picture and name once, at construction, then fills them per row from an
 * address and a title.
 */
#include "SpecialTableViewCell.h"

#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"

#include <QUrl>

SpecialTableViewCell::SpecialTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    createCellContent();
}

void SpecialTableViewCell::createCellContent()
{
    // The subviews span the screen less 15, leaving 7.5 on each side; the name starts at 165, just
    // under the picture's 5 + 160.
    const qreal width = DeviceProfile::current().width - 15;
    m_picture = CustomControls::createImgView(QRectF(7.5, 5, width, 160), QPixmap(), kPictureTag);
    ui::addSubview(this, m_picture);
    m_name = CustomControls::createLabelWithFrame(QRectF(7.5, 165, width, 22), ui::systemFont(13), Qt::black, kNameTag);
    m_name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::addSubview(this, m_name);
}

void SpecialTableViewCell::updataCellWithImageString(const QString &address, const QString &title)
{
    if (m_picture)
        m_picture->setImageWithUrl(QUrl(address), Images::named(QStringLiteral("Tolva_Default_Big")));
    if (m_name)
        m_name->setText(title);
}
