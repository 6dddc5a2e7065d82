#pragma once

#include "CollectionView.h"
#include "TopicModels.h"

#include <QFont>

// The celebrity's profile over the related videos: name, region and birthday on the left, the
// round portrait on the right, and under them the introduction with the grid's heading.
class StarDetailReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kPortraitTag = 9;
    static constexpr int kNameTag = 10;
    static constexpr int kRegionTag = 11;
    static constexpr int kBirthdayTag = 12;
    static constexpr int kProfileTag = 13;
    // The header before the profile has arrived, and above the introduction once it has.
    static constexpr qreal kEmptyHeight = 42;
    static constexpr qreal kProfileTop = 103;

    explicit StarDetailReusableView(const QRectF &frame, QWidget *parent = nullptr);

    void updataViewData(const StarDetailModel &model);

    // The introduction as the header shows it: the profile, an empty line, the grid's heading.
    static QString profileText(const StarDetailModel &model);
    // The height the text needs at the header's text width (the screen's, less 7 either side).
    static qreal profileHeight(const QString &text);
    static QFont textFont();

private:
    void createStarImageView();
    void createDetailInfoLbl();
};
