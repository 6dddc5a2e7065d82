/*
 * Two episode-list cells that report taps through weakly held delegates. In
 * SeriesCollectionViewCell, one bordered button fills the cell. Each update restyles it as chosen
 * or not, and a tap sends the number parsed from its title together with its tag.
 * SeriesTableViewCell is a row of fixed height with a title label found by tag. For type "M" it
 * also has a cast button, whose tag minus kCastTagBase gives the row. Its layout comes once from
 * the width and type passed to the constructor.
 */
#include "SeriesCells.h"

#include "CustomControls.h"
#include "EpisodeSections.h"
#include "Images.h"

#include <QResizeEvent>

SeriesCollectionViewCell::SeriesCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    createCellContent();
}

void SeriesCollectionViewCell::createCellContent()
{
    // The button starts at the cell's construction size; resizeEvent keeps it matching whatever
    // size the grid gives later.
    m_seriesBtn = new Button(QRectF(0, 0, width(), height()), this);
    ui::setBackgroundColor(m_seriesBtn, Qt::transparent);
    m_seriesBtn->layer().masksToBounds = true;
    m_seriesBtn->layer().borderColor = SeriesColors::borderGrey();
    m_seriesBtn->layer().borderWidth = 0.5;
    m_seriesBtn->setTitleColor(SeriesColors::textDarkGrey(), Button::Normal);
    // White is the Selected title colour, so the title reads on the green fill that a chosen entry
    // gets.
    m_seriesBtn->setTitleColor(Qt::white, Button::Selected);
    connect(m_seriesBtn, &Button::clicked, this, &SeriesCollectionViewCell::btnClick);
    m_seriesBtn->show();
}

void SeriesCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The button covers the cell, whatever size the grid gives it.
    if (m_seriesBtn)
        ui::setFrame(m_seriesBtn, 0, 0, width(), height());
}

void SeriesCollectionViewCell::updataCellContentWithData(const QString &title, bool selected, const QColor &color)
{
    m_seriesBtn->setTitle(title, Button::Normal);
    m_seriesBtn->layer().masksToBounds = true;
    m_seriesBtn->layer().borderWidth = 0.5;
    // Chosen: green border and fill, and the title turns white through the Selected state.
    // Otherwise: grey border, clear fill and the caller's Normal title colour.
    if (selected) {
        m_seriesBtn->layer().borderColor = SeriesColors::markGreen();
        ui::setBackgroundColor(m_seriesBtn, SeriesColors::markGreen());
        m_seriesBtn->setSelected(true);
    } else {
        m_seriesBtn->layer().borderColor = SeriesColors::borderGrey();
        m_seriesBtn->setTitleColor(color, Button::Normal);
        ui::setBackgroundColor(m_seriesBtn, Qt::transparent);
        m_seriesBtn->setSelected(false);
    }
    m_seriesBtn->update();
}

void SeriesCollectionViewCell::btnClick()
{
    // The episode comes from parsing the button's title, not from its position. A button titled
    // "23" with tag 12 sends (23, 12).
    if (SeriesCellDelegate *delegate = m_delegate.get())
        delegate->selectWithSeriesIndex(EpisodeSections::integerValue(m_seriesBtn->titleForState(Button::Normal)),
                                        ui::tag(m_seriesBtn));
}

SeriesTableViewCell::SeriesTableViewCell(const QString &reuseIdentifier, qreal cellWidth, const QString &cellType,
                                         QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_cellWidth(cellWidth)
    , m_cellType(cellType)
{
    // The row is sized to cellWidth × 44 at once; createCellContent lays out from the same two
    // numbers, not from later sizes.
    ui::setFrame(this, 0, 0, cellWidth, kDefaultHeight);
    createCellContent();
}

void SeriesTableViewCell::createCellContent()
{
    const qreal h = kDefaultHeight;
    QRectF titleFrame(5, 0, m_cellWidth - 10, h);
    // A 320-wide "M" row gets a 44×44 cast button at x 256 (320 − 20 − 44), and its title frame
    // narrows to 256 wide starting at x 10. Other rows keep a title from x 5 to 5 short of the
    // edge.
    if (m_cellType == QLatin1String("M")) {
        const QPixmap normal = Images::named(QStringLiteral("Video_cast_normal"));
        const QSizeF image = Images::pointSize(normal);
        m_beamoBtn = new Button(QRectF(m_cellWidth - 20 - h, 0, h, h), contentView());
        ui::setBackgroundColor(m_beamoBtn, Qt::transparent);
        m_beamoBtn->setImage(normal, Button::Normal);
        const QPixmap press = Images::named(QStringLiteral("Video_cast_press"));
        m_beamoBtn->setImage(press, Button::Selected);
        m_beamoBtn->setImage(press, Button::Highlighted);
        // These insets centre the image in the square button. A 24×24 image in a 44-point button
        // gets 10 on every side.
        const qreal v = (h - image.height()) / 2, s = (h - image.width()) / 2;
        m_beamoBtn->imageEdgeInsets = QMarginsF(s, v, s, v);
        connect(m_beamoBtn, &Button::clicked, this, &SeriesTableViewCell::airPlayClick);
        m_beamoBtn->show();
        titleFrame = QRectF(10, 0, m_cellWidth - 20 - h, h);
    }
    // The label is found later by kTitleTag rather than kept in a member, so
    // updataCellContentWithTitle works on any row built here.
    Label *title =
        CustomControls::createLabelWithFrame(titleFrame, ui::systemFont(15), SeriesColors::systemGrey(), kTitleTag);
    title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(contentView(), title);
}

void SeriesTableViewCell::updataCellContentWithTitle(const QString &title, bool isPlay)
{
    // A row without that label ignores the update.
    if (auto *label = ui::viewWithTag<Label>(this, kTitleTag)) {
        label->setText(title);
        label->setTextColor(isPlay ? SeriesColors::markGreen() : SeriesColors::systemGrey());
    }
}

void SeriesTableViewCell::airPlayClick()
{
    // The owner sets the tag to 10000 + row, so tag 10003 reports row 3.
    if (SeriesAirPlayDelegate *delegate = m_delegate.get())
        delegate->videoPlayOnAirPlayWithIndex(ui::tag(m_beamoBtn) - kCastTagBase);
}
