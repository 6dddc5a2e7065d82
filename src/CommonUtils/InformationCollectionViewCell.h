#pragma once

#include "CollectionView.h"

#include <QJsonValue>

// The news cell: a picture with a title line under it, built once from the frame given at
// construction.
class InformationCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kPictureTag = 10;
    static constexpr int kTitleTag = 11;

    explicit InformationCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

    // image: the picture's address; without one the placeholder shows.
    void updateInfoCellWithImage(const QJsonValue &image, const QString &title);

private:
    void createCellControls();
};
