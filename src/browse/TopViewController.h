#pragma once

#include "CustomViewController.h"
#include "TabPagerController.h"
#include "TopListController.h"
#include "VideoPlayViewController.h"

#include <QMap>
#include <QPointer>

// The top lists "排行榜": one tab per ranking dimension ("网媒关注度", "微博提及量",
// "视频点击量"), each a page of three top-ten lists. Opened from the category grid.
class TopViewController : public CustomViewController,
                          public TabPagerDataSource,
                          public TabPagerDelegate,
                          public TopListDelegate,
                          public VideoPlayDelegate
{
    Q_OBJECT
public:
    // Tab labels carry tags from here on, by index, for the tour.
    static constexpr int kFirstTabTag = 400;

    explicit TopViewController(QObject *parent = nullptr);
    ~TopViewController() override;

    void viewDidLoad() override;

    // The page made for each tab, under the tab's index + 10.
    QMap<int, QPointer<TopListController>> tabDic;

    TabPagerController *topScrollView() const { return m_topScrollView; }
    TopListController *pageAtIndex(int index) const { return tabDic.value(index + 10); }

    void createTopScrollView();

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;

    // TabPagerDelegate
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;

    // TopListDelegate
    void topListVideoClickWithData(const TopListModel &item) override;
    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    QPointer<TabPagerController> m_topScrollView;
};
