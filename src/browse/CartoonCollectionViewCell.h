#pragma once

#include "CollectionView.h"

#include <QJsonValue>

// One cartoon figure of the children's column: its picture over the name band. The picture
// takes the place of the figure card's own artwork once an address is given.
class CartoonCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kOverlayTag = 11;
    static constexpr int kNameTag = 12;
    static constexpr qreal kNameHeight = 21;
    static constexpr QSizeF kCellSize{97, 150};

    explicit CartoonCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

    // figure: the picture goes into the background (in place of the card) rather than over it.
    void setCollectionCellDataWithImage(const QJsonValue &image, const QString &title, bool figure);

private:
    void createCellControls();
};
