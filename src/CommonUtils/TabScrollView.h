#pragma once

#include "Controls.h"
#include "ScrollView.h"

#include <QPointer>
#include <QStringList>

#include <vector>

class TabScrollView;

// Supplies the pages of a tab strip view and hears which page is selected.
class TabScrollDelegate
{
public:
    virtual ~TabScrollDelegate() = default;
    virtual void currentSelectedTab(int index) { Q_UNUSED(index); }
    virtual int numberOfTab(TabScrollView *view) = 0;
    // The page of the tab; the view takes it as its child.
    virtual QWidget *slideSwitchView(TabScrollView *view, int viewOfTab) = 0;
};

// A strip of fixed-width text tabs over paged content, one page per tab; every page is
// built at once by buildUI(). The selected page is not stored: it follows from the
// content offset. Widths come from the view itself, so it also works narrower than the
// screen.
class TabScrollView : public View, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTitleFont = 16;
    static constexpr int kSelectedTitleFont = 18;

    TabScrollView(const QRectF &frame, const QStringList &data, qreal itemWidth, qreal itemHeight,
                  QWidget *parent = nullptr);

    void setTabScrollDelegate(TabScrollDelegate *delegate) { m_delegate.set(delegate); }
    TabScrollDelegate *tabScrollDelegate() const { return m_delegate.get(); }
    // Fills the content area with the delegate's pages and tells it page 0.
    void buildUI();

    ScrollView *tabScrollView() const { return m_tabScrollView; }
    ScrollView *contentView() const { return m_contentView; }
    QStringList tabArrays() const { return m_tabArrays; }
    qreal tabHeight() const { return m_tabHeight; }
    qreal itemWidth() const { return m_itemWidth; }

    void tabItemClick(Button *button);
    // Highlights the tab of the page whose left edge the content offset has reached.
    void changeView(qreal x);

    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

private:
    void buildTabStrip();
    void buildSeparator();
    void buildContentArea();
    void tellSelected(int index);

    QStringList m_tabArrays;
    qreal m_itemWidth = 0;
    qreal m_tabHeight = 0;
    QPointer<ScrollView> m_tabScrollView;
    QPointer<ScrollView> m_contentView;
    std::vector<QPointer<Button>> m_buttons; // tag = index + 1
    WeakDelegate<TabScrollDelegate> m_delegate;
};
