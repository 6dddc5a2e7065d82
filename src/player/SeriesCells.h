#pragma once

#include "AppTheme.h"
#include "CollectionView.h"
#include "Controls.h"
#include "TableView.h"
#include "View.h"

#include <QColor>
#include <QPointer>
#include <QString>

// The colours of the episode lists: the chosen entry, borders, an unchosen button's title,
// and the platform's grey of plain strip and row texts.
namespace SeriesColors {
inline QColor markGreen()
{
    return AppTheme::selectionGreen();
}
inline QColor borderGrey()
{
    return ui::rgb(200, 199, 204);
}
inline QColor textDarkGrey()
{
    return ui::rgb(79, 79, 79);
}
inline QColor systemGrey()
{
    return ui::rgb(128, 128, 128);
}
} // namespace SeriesColors

class SeriesCellDelegate
{
public:
    virtual ~SeriesCellDelegate() = default;
    // The episode number on the button (0 for a title that is no number) and the button's tag.
    virtual void selectWithSeriesIndex(int episode, int tag) = 0;
};

// One episode of an episode grid: a bordered button over the whole cell. The owner puts the
// entry's position in the shown section + 10 into the button's tag.
class SeriesCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit SeriesCollectionViewCell(QWidget *parent = nullptr);

    Button *seriesBtn() const { return m_seriesBtn; }
    void setSeriesCellDelegate(SeriesCellDelegate *delegate) { m_delegate.set(delegate); }
    SeriesCellDelegate *seriesCellDelegate() const { return m_delegate.get(); }

    // color: the title colour when not selected.
    void updataCellContentWithData(const QString &title, bool selected, const QColor &color);
    void btnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createCellContent();

    QPointer<Button> m_seriesBtn;
    WeakDelegate<SeriesCellDelegate> m_delegate;
};

class SeriesAirPlayDelegate
{
public:
    virtual ~SeriesAirPlayDelegate() = default;
    // The row whose cast button was tapped.
    virtual void videoPlayOnAirPlayWithIndex(int row) = 0;
};

// One row of an episode list or of a film's source list ("M": with a cast button whose tag
// the owner sets to 10000 + row). The layout is decided once, from the width and type given
// at creation; a reused row keeps it.
class SeriesTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 10;
    static constexpr int kCastTagBase = 10000;

    SeriesTableViewCell(const QString &reuseIdentifier, qreal cellWidth, const QString &cellType,
                        QWidget *parent = nullptr);

    Button *beamoBtn() const { return m_beamoBtn; }
    qreal cellWidth() const { return m_cellWidth; }
    QString cellType() const { return m_cellType; }
    void setSeriesAirPlayDelegate(SeriesAirPlayDelegate *delegate) { m_delegate.set(delegate); }
    SeriesAirPlayDelegate *seriesAirPlayDelegate() const { return m_delegate.get(); }

    void updataCellContentWithTitle(const QString &title, bool isPlay);
    void airPlayClick();

    // The system's default row height, which the layout is made for.
    static constexpr qreal kDefaultHeight = 44;

private:
    void createCellContent();

    qreal m_cellWidth = 0;
    QString m_cellType;
    QPointer<Button> m_beamoBtn;
    WeakDelegate<SeriesAirPlayDelegate> m_delegate;
};
