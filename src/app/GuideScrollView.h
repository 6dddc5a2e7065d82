#pragma once

#include "Controls.h"
#include "ScrollView.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class GuideScrolldelegate
{
public:
    virtual ~GuideScrolldelegate() = default;
    // The chosen tag names in the order they were chosen; empty after "忽略".
    virtual void selectItemData(const QStringList &names) = 0;
};

// The full-screen guide over the window: two introduction pictures, then either the
// interest-tag page (type 0) or a third picture that closes the guide when tapped. It tells
// its delegate the choice once and removes itself.
class GuideScrollView : public View, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTagChoiceGuide = 0;
    static constexpr int kSubHeadingTag = 10;
    static constexpr int kFirstTileTag = 11;
    static constexpr int kTileCount = 8;
    static constexpr int kMarkTagOffset = 100;
    static constexpr int kSureTag = 30;
    static constexpr int kIgnoreTag = 31;

    GuideScrollView(const QRectF &frame, const QStringList &data, int type, QWidget *parent = nullptr);

    void setGuideSelectDelegate(GuideScrolldelegate *delegate) { m_guideSelectDelegate.set(delegate); }
    GuideScrolldelegate *guideSelectDelegate() const { return m_guideSelectDelegate.get(); }
    int currentGuideType() const { return m_currentGuideType; }
    QStringList itemArr() const { return m_itemArr; }
    QMap<int, QString> selectDic() const { return m_selectDic; }
    QStringList selectArr() const { return m_selectArr; }
    ScrollView *scrollView() const { return m_scrollView; }
    // The tag page, once it has come into view.
    QWidget *customView() const { return m_customView; }
    QWidget *pageView() const { return m_pageView; }

    void itemClick(Button *tile);
    void itemSureOrIgnoreClick(Button *button);
    void showIndex(int page);
    void removeGuideView();

    void scrollViewDidScroll(ScrollView *scrollView) override;

private:
    void buildPages();
    void buildTagChoicePage(const QRectF &frame);
    QString pictureName(int page) const;
    // Fills the pages that the visible part of the scroll view reaches: a launch shows the
    // first picture only; the others, and the tag page, come when a swipe brings them in.
    void showPagesAt(qreal offsetX);

    WeakDelegate<GuideScrolldelegate> m_guideSelectDelegate;
    int m_currentGuideType = 0;
    QStringList m_itemArr;
    QMap<int, QString> m_selectDic;
    QStringList m_selectArr;
    QPointer<ScrollView> m_scrollView;
    QPointer<View> m_customView;
    QPointer<View> m_pageView;
    QPointer<ImageView> m_pictures[3];
    int m_shownPage = -1;
    bool m_finished = false;
};
