/*
 * Builds the cells used by the local media screens. The grid cell shows a poster inside an album
 * frame with a caption beneath it. The table cell shows a picture, a title and a grey second line,
 * and the video variant uses a wider picture frame. Each cell builds its subviews once in its
 * constructor and keeps pointers to them, so the update methods only set the image and the text.
 */
#include "LocalMediaCells.h"

#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"

LocalCollectionViewCell::LocalCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    // The cell's size comes from kSize; the caption takes its bottom 21 points and the frame image
    // the rest.
    ui::setFrame(this, 0, 0, kSize.width(), kSize.height());
    createCellContent();
}

void LocalCollectionViewCell::createCellContent()
{
    const qreal w = kSize.width(), h = kSize.height();
    m_frame = new ImageView(Images::named(QStringLiteral("Parsonal_album_default")));
    ui::setFrame(m_frame, 0, 0, w, h - 21);
    ui::setTag(m_frame, kFrameTag);
    ui::addSubview(this, m_frame);
    m_poster = new ImageView;
    // The 68-square poster sits inside the frame image at 17.5, 15.5 and moves with it.
    ui::setFrame(m_poster, 17.5, 15.5, 68, 68);
    ui::setTag(m_poster, kPosterTag);
    ui::addSubview(m_frame, m_poster);
    m_name = new Label(QRectF(0, h - 21, w, 21));
    ui::setTag(m_name, kNameTag);
    m_name->setFont(ui::systemFont(12));
    m_name->setTextColor(Qt::black);
    m_name->setTextAlignment(Qt::AlignHCenter);
    ui::addSubview(this, m_name);
}

void LocalCollectionViewCell::setCollectionCellDataWithImage(const QPixmap &poster, const QString &title)
{
    m_poster->setImage(poster);
    m_name->setText(title);
}

// The default picture is 66 square at 5, 2.
LocalTableViewCell::LocalTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : LocalTableViewCell(reuseIdentifier, QRectF(5, 2, 66, 66), parent)
{}

LocalTableViewCell::LocalTableViewCell(const QString &reuseIdentifier, const QRectF &pictureFrame, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    createCellContent(pictureFrame);
}

void LocalTableViewCell::createCellContent(const QRectF &pictureFrame)
{
    const qreal half = DeviceProfile::current().width / 2;
    // Text starts 8 past the picture: x 79 with the default frame, 125 with the video one (2 + 115
    // + 8).
    const qreal x = pictureFrame.right() + 8;
    m_picture = new ImageView;
    ui::setFrame(m_picture, pictureFrame);
    ui::setTag(m_picture, kPictureTag);
    ui::setBackgroundColor(m_picture, Qt::transparent);
    ui::addSubview(contentView(), m_picture);
    // Both text lines are half the screen width, whatever the picture's width.
    m_title = new Label(QRectF(x, 15, half, 15));
    ui::setTag(m_title, kTitleTag);
    m_title->setFont(ui::systemFont(15));
    m_title->setTextColor(Qt::black);
    ui::addSubview(contentView(), m_title);
    m_name = new Label(QRectF(x, 38, half, 15));
    ui::setTag(m_name, kNameTag);
    m_name->setFont(ui::systemFont(12));
    m_name->setTextColor(Qt::gray);
    ui::addSubview(contentView(), m_name);
    for (Label *label : {m_title, m_name}) {
        label->setTextAlignment(Qt::AlignLeft);
        ui::setBackgroundColor(label, Qt::transparent);
    }
}

void LocalTableViewCell::updataCellWithImage(const QPixmap &image, const QString &title, const QString &name)
{
    m_picture->setImage(image);
    m_title->setText(title);
    m_name->setText(name);
}

LocalVideoTableViewCell::LocalVideoTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : LocalTableViewCell(reuseIdentifier, QRectF(2, 2, 115, 66), parent)
{
    // An album video's thumbnail is square: it fills the wide picture cropped, not stretched.
    picture()->setContentMode(ImageView::ContentMode::ScaleAspectFill);
}
