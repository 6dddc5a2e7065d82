#pragma once

#include "CustomViewController.h"
#include "SpectialTableController.h"
#include "TabPagerController.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

// The topics ("专题") screen, opened by the category grid: one tab per topic column, each a
// page of the column's albums; an album opens its video grid.
//
// Tab titles come from the column configuration ("topic"), the words the tabs ask with from
// the fixed column table; they meet by position only. The table has eight words, so no tab is
// made beyond the eighth.
class SpecialViewController : public CustomViewController,
                              public TabPagerDataSource,
                              public TabPagerDelegate,
                              public SpecialListDelegate
{
    Q_OBJECT
public:
    static inline const QString kSubItemType = QStringLiteral("C_SUBITEM_TYPE");
    static constexpr int kTabWidth = 55;
    // Tab labels carry tags from here on, by index, for tests and the tour.
    static constexpr int kFirstTabTag = 420;
    // A page lies in specDic under its tab's index + this.
    static constexpr int kPageKeyOffset = 10;

    explicit SpecialViewController(QObject *parent = nullptr);
    ~SpecialViewController() override;

    void viewDidLoad() override;

    // The tab titles, in tab order.
    QStringList specTypeArr;
    // Every page made so far, under its tab's index + 10.
    QMap<int, QPointer<SpectialTableController>> specDic;

    TabPagerController *spectialScrollView() const { return m_spectialScrollView; }
    SpectialTableController *pageAtIndex(int index) const { return specDic.value(index + kPageKeyOffset); }

    // The column configuration, asked synchronously while no column's tabs are known.
    void requestAllSubItems();
    void createMovieScrollView();

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;

    // TabPagerDelegate
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;

    // SpecialListDelegate: pushes the album's video grid.
    void specialCategorySelectWithData(const SpecialListModel &album) override;

private:
    QPointer<TabPagerController> m_spectialScrollView;
};
