#pragma once

#include "CollectionView.h"
#include "Controls.h"

#include <QString>

class HomeRecommendHeadDelegate
{
public:
    virtual ~HomeRecommendHeadDelegate() = default;
    virtual void moreMovieSelectWithType(const QString &type) { Q_UNUSED(type); }
};

// A section header of the home's category grid (and of the sports list): the section's name
// on the left and "更多" on the right, the whole row one button that reports the section code.
// Blank, and deaf to taps, until it is given its data.
class HomeRecommendHeadReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kMoreButtonTag = 101;
    static constexpr int kTitleLabelTag = 10;
    static constexpr int kMoreLabelTag = 11;

    explicit HomeRecommendHeadReusableView(const QRectF &frame, QWidget *parent = nullptr);

    void setHomeRecommendHeadDelegate(HomeRecommendHeadDelegate *delegate)
    {
        m_homeRecommendHeadDelegate.set(delegate);
    }
    HomeRecommendHeadDelegate *homeRecommendHeadDelegate() const { return m_homeRecommendHeadDelegate.get(); }
    QString headType() const { return m_headType; }

    void updateCellDataWithTitle(const QString &title, const QString &type);
    void moreMovieClick(Button *button);

private:
    void createCellContent();

    QString m_headType;
    bool m_hasData = false;
    WeakDelegate<HomeRecommendHeadDelegate> m_homeRecommendHeadDelegate;
};
