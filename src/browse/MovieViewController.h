#pragma once

#include "CartoonListController.h"
#include "CategoryTemplateController.h"
#include "ColumnModels.h"
#include "CustomViewController.h"
#include "FilterListViewController.h"
#include "FilterViewController.h"
#include "StarListViewController.h"
#include "TabPagerController.h"
#include "TapGestureRecognizer.h"
#include "VideoPlayViewController.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

// The screen of one catalogue column ("tv", "film", "arts", "anime", "documentary",
// "childTech", "older", "star"): a tab per tag of the column, each a page of the tag's
// content (the tag page, the cartoon figures, the celebrities); the filter button slides the
// column's filter sheet over the pages, and its "完成" lays the filtered list over them. Taps
// on the pages come back here and open the video, a figure's films or a celebrity.
class MovieViewController : public CustomViewController,
                            public TabPagerDataSource,
                            public TabPagerDelegate,
                            public FilterDelegate,
                            public TapGestureRecognizerDelegate,
                            public CategoryTemplateDelegate,
                            public StarShowDelegate,
                            public CartoonListDelegate,
                            public VideoPlayDelegate
{
    Q_OBJECT
public:
    static inline const QString kSubItemType = QStringLiteral("C_SUBITEM_TYPE");
    static inline const QString kFilterType = QStringLiteral("FILTER_TYPE");
    static inline const QString kFilterTitle = QStringLiteral("筛选");
    static constexpr qreal kFilterWidth = 65;
    static constexpr qreal kTabWidth = 80;
    static constexpr double kSheetSlideSeconds = 0.2;
    static constexpr double kFinishSlideSeconds = 0.3;
    // The tab labels' view tags: the first tab's, then one up per tab.
    static constexpr int kFirstTabTag = 500;

    // initWithType: the column word.
    explicit MovieViewController(const QString &type, QObject *parent = nullptr);
    ~MovieViewController() override;

    void viewDidLoad() override;

    QString mType() const { return m_mType; }
    TabPagerController *movieScrollView() const { return m_movieScrollView; }
    const QStringList &itemsArray() const { return m_itemsArray; }
    const QList<FilterDetailModel> &filterArray() const { return m_filterArray; }
    // The page made for a tab, under its page key (see pageKey); null once gone.
    ViewController *pageForKey(int key) const { return m_cateDic.value(key); }
    QList<int> pageKeys() const { return m_cateDic.keys(); }
    FilterListViewController *filterListVC() const { return m_filterListVC; }
    // The sheet now over the pages (also while it slides), or null.
    FilterViewController *filterSheet() const;
    const QMap<int, QString> &filterTypesDic() const { return m_filterTypesDic; }
    bool isFilter() const { return m_isFilter; }

    // The key a tab's page is kept under.
    int pageKey(int tab) const;
    // A tag as its tab shows it (the documentary column keeps a long tag's last four characters).
    QString tabTitle(const QString &tag) const;

    void requestAllSubItems();
    void requestAllFilterData();

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;
    // TabPagerDelegate
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    void tabViewFilterSelect() override;

    // The sheet and the filtered list.
    void hideFilterView();
    void viewTaped();
    bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView,
                                             const QPointF &point) override;
    void filterFinishWithData(const QMap<QString, QString> &data, const QMap<int, QString> &selectData) override;
    void completeActionWithData(const QMap<QString, QString> &data);

    // Taps forwarded by the pages and the video screen.
    void categoryTemplateItemClickWithData(const MovieListModel &item) override;
    void cartoonFigureSelectWithData(const QString &title) override;
    void starChooseWithData(const QString &name) override;
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    void syncRequest(const QString &service, bool columnTypeAll, const QString &identity);
    void createMovieScrollView();
    void removeFilterList();
    void slideSheet(FilterViewController *sheet, const QRectF &to, double seconds, std::function<void()> done);
    void removeSheet(FilterViewController *sheet);
    // The filter button looks pressed while the sheet or the filtered list shows.
    void updateFilterLook();

    QString m_mType;
    QPointer<TabPagerController> m_movieScrollView;
    QStringList m_itemsArray;
    QList<FilterDetailModel> m_filterArray;
    // The pager owns its pages; the screen keeps them under their keys without owning them.
    QMap<int, QPointer<ViewController>> m_cateDic;
    QPointer<FilterListViewController> m_filterListVC;
    QMap<int, QString> m_filterTypesDic;
    bool m_isFilter = false;
    // The sheet's slide under way: a new slide (a close while it opens) replaces it.
    quint64 m_slide = 0;
};
