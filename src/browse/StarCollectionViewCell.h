#pragma once

#include "CollectionView.h"
#include "MovieModel.h"

#include <QJsonValue>

// One celebrity: the portrait filling the cell, the name on a dark band over its bottom. Also
// the cell of the filtered celebrity list.
class StarCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kPortraitTag = 10;
    static constexpr int kNameTag = 11;
    static constexpr qreal kNameHeight = 15;
    static constexpr QSizeF kCellSize{97, 129};

    explicit StarCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

    void setCollectionCellDataWithImage(const QJsonValue &image, const QString &title);

    // How a celebrity is named in the lists and handed on: its title, else its name.
    static QString displayName(const MovieListModel &star);

private:
    void createCellControls();
};
