#pragma once

#include "CollectionView.h"

#include <QPixmap>
#include <QString>

// One entry of the category grid: its icon over its title. The two views are built once from
// the frame the cell is made with and found again by tag.
class CategoryCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kIconTag = 20;
    static constexpr int kTitleTag = 21;
    static constexpr double kIconSide = 60;
    static constexpr double kPressedIconSide = 40;
    static constexpr double kPressSeconds = 0.3;

    explicit CategoryCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

    void setCellDataWithImage(const QPixmap &image, const QString &title);
    // The press: the icon shrinks to two thirds about its centre and snaps back at the end.
    void btnClickAnim();

private:
    void createCellControls();
    QPointF iconCentre() const;
    void setIconSide(double side);
};
