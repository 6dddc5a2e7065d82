#pragma once

#include "CustomViewController.h"
#include "InformationListController.h"
#include "SportsViewController.h"
#include "TabPagerController.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

// The news screen of one column ("information" 资讯, "sports" 体育, "joy" 娱乐): a tab per
// sub-item of the column. Every tab is a news list, except in sports, where the second tab is
// always the football page and the third and later are sectioned lists. A clip plays in the
// video screen's news mode; a section's "更多" pushes the section's full list.
class InformationViewController : public CustomViewController,
                                  public TabPagerDataSource,
                                  public TabPagerDelegate,
                                  public SportsListDelegate,
                                  public FootSportsDelegate
{
    Q_OBJECT
public:
    static inline const QString kSubItemType = QStringLiteral("C_SUBITEM_TYPE");
    static constexpr int kTabWidth = 80;
    // Tab labels carry tags from here on, by index, for tests and the tour.
    static constexpr int kFirstTabTag = 440;
    // Keys of the pages in infoDic.
    static constexpr int kSportsNewsKey = 10;
    static constexpr int kFootballKey = 11;
    static constexpr int kSectionedKeyOffset = 20;
    static constexpr int kNewsKeyOffset = 30;

    // initWithType:
    explicit InformationViewController(const QString &type, QObject *parent = nullptr);
    ~InformationViewController() override;

    void viewDidLoad() override;

    QString iType() const { return m_iType; }
    // The tab titles, in tab order.
    QStringList infoItemArr;
    // Every page made so far, under its key.
    QMap<int, QPointer<ViewController>> infoDic;

    TabPagerController *infoScrollView() const { return m_infoScrollView; }
    // The key of tab i's page.
    int pageKey(int index) const;
    ViewController *pageAtIndex(int index) const { return infoDic.value(pageKey(index)); }

    // The column configuration, asked synchronously while no column's tabs are known.
    void requestAllSubItems();
    void createInfoScrollView();

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;

    // TabPagerDelegate
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;

    // SportsListDelegate
    void sportsMoreListClick(const QString &label) override;
    void sportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index) override;
    // FootSportsDelegate
    void moreFootSportsClickWithType(const QString &label) override;
    void footSportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index) override;

private:
    bool isSports() const;
    // A clip of the list the item type names, in the video screen's news mode.
    void playNews(const InformationListModel &item, const QString &itemType, int index);
    // A section's full list, asked with the label's parts (missing ones empty).
    void pushSectionList(const QString &label, int parts);

    QString m_iType;
    QPointer<TabPagerController> m_infoScrollView;
};
