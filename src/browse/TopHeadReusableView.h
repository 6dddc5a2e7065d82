#pragma once

#include "CollectionView.h"
#include "Controls.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>

struct TopListModel;

// Told when the first place of a section is tapped.
class TopHeadDelegate
{
public:
    virtual ~TopHeadDelegate() = default;
    // index: the header's topIndex (section + 20).
    virtual void topHeadMovieSelectedWithIndex(int index) = 0;
};

// A top list's section header: the section's name, the first place's big picture with the
// "1" mark, its title and its ranking value.
class TopHeadReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kTypeLabelTag = 11;
    static constexpr int kPictureTag = 14;
    static constexpr int kTitleLabelTag = 15;
    static constexpr int kValueLabelTag = 16;
    static constexpr qreal kHeight = 225;
    // The index of a header that holds no first place: no list answers to it.
    static constexpr int kNoIndex = 0;

    explicit TopHeadReusableView(const QRectF &frame, QWidget *parent = nullptr);

    Label *typeLbl() const { return m_typeLbl; }
    ImageView *markImgView() const { return m_markImgView; }
    ImageView *pictureView() const;
    int topIndex = kNoIndex;
    void setTopHeadDelegate(TopHeadDelegate *delegate) { m_topHeadDelegate.set(delegate); }
    TopHeadDelegate *topHeadDelegate() const { return m_topHeadDelegate.get(); }

    // Shows the first place: the section name label appears, the picture loads over the
    // middle placeholder, the value line reads "<tab title> <value>".
    void updataHeadCellData(const TopListModel &item, const QString &cateType);
    // Back to the look of a new header (name hidden, no picture, mark or texts) with no
    // index, for a section whose list holds nothing: a reused header must not show or open
    // another section's first place.
    void clearHeadCellData();
    void topOneMovieSelect();

    static QPixmap placeholder();

private:
    void createHeadCellControls();

    QPointer<Label> m_typeLbl;
    QPointer<ImageView> m_markImgView;
    WeakDelegate<TopHeadDelegate> m_topHeadDelegate;
};
