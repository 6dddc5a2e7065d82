/*
 * Lays out a profile row. The title's width is measured from its text when updataCellWithTips
 * fills the cell. layoutRow runs after each update and each resize; it places the value 23 points
 * after the title's end and puts the arrow's right edge 10 points from the screen's right edge.
 */
#include "IntroTableViewCell.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "Images.h"

#include <cmath>

IntroTableViewCell::IntroTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    m_title = new Label;
    m_title->setFont(ui::systemFont(16));
    m_title->setTextColor(Qt::black);
    ui::setBackgroundColor(m_title, Qt::transparent);
    ui::setTag(m_title, kTitleTag);
    ui::addSubview(contentView(), m_title);

    m_message = new Label;
    m_message->setFont(ui::systemFont(16));
    m_message->setTextColor(Qt::gray);
    m_message->setTextAlignment(Qt::AlignLeft);
    ui::setTag(m_message, kMessageTag);
    ui::addSubview(contentView(), m_message);

    m_arrow = new ImageView(Images::named(QStringLiteral("Parsonal_arrow")));
    ui::setTag(m_arrow, kArrowTag);
    ui::addSubview(contentView(), m_arrow);
    // Hidden until an update sets its visibility from isTipsShow, so a freshly built cell has no
    // arrow.
    m_arrow->hide();
}

void IntroTableViewCell::updataCellWithTips(const QString &tips, const QString &msg)
{
    // Whole points: a label a fraction narrower than its text would cut it short.
    m_titleWidth = std::ceil(CommonMethod::sizeWithText(tips, ui::systemFont(16)).width());
    m_title->setText(tips);
    m_message->setText(msg);
    // isTipsShow must be set before this call; changing it afterwards has no effect until the next
    // update.
    m_arrow->setVisible(isTipsShow);
    layoutRow();
}

void IntroTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutRow();
}

void IntroTableViewCell::layoutRow()
{
    const qreal h = height();
    const qreal screenWidth = DeviceProfile::current().width;
    ui::setFrame(m_title, QRectF(20, 0, m_titleWidth, h));
    // The value label starts at title width + 43, i.e. 23 points after the title, which begins at
    // x 20. It is two thirds of the screen wide wherever it starts, e.g. 250 on a 375 screen.
    ui::setFrame(m_message, QRectF(m_titleWidth + 43, 0, screenWidth * 2.0 / 3.0, h));
    const qreal arrowWidth = m_arrow->width();
    ui::setCenter(m_arrow, QPointF(screenWidth - (10 + arrowWidth / 2.0), h / 2.0));
}
