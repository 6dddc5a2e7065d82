#pragma once

#include "CollectionView.h"
#include "Controls.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "VideoPlayViewController.h"
#include "ViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>

// What a column's filter sheet found: a paged grid of posters (portraits in the star column)
// under the tab strip, with a notice when nothing matches. Posters open their video, portraits
// the celebrity's detail.
class FilterListViewController : public ViewController,
                                 public VideoPlayDelegate,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kFilterListType = QStringLiteral("FILTER_LIST_TYPE");
    static inline const QString kFilterRefreshType = QStringLiteral("FILTER_REFRESH__TYPE");
    static inline const QString kFilterMoreType = QStringLiteral("FILTER_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("FilterCell");
    static inline const QString kNothingFound = QStringLiteral("没有找到您需要的影片");
    static constexpr int kTipsTag = 400;
    static constexpr int kPageSize = 30;

    // initWithData:withType: the sheet's {field: value} choices and the column word.
    FilterListViewController(const QMap<QString, QString> &choices, const QString &type, QObject *parent = nullptr);
    ~FilterListViewController() override;

    void viewDidLoad() override;

    const QMap<QString, QString> &typesDic() const { return m_typesDic; }
    QString mType() const { return m_mType; }
    const QList<MovieListModel> &filterDataArray() const { return m_filterDataArray; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The service and the ordered fields the column's request sends.
    static QString serviceFor(const QString &column);
    static QStringList fieldsFor(const QString &column);

    void headRefreshing();
    void footRefreshing();
    void showTipsOrHidden();

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    bool isStarColumn() const { return m_mType == QLatin1String("star"); }
    void createTipsLbl();
    void createCollectionView();
    void setupRefresh();

    QMap<QString, QString> m_typesDic;
    QString m_mType;
    QList<MovieListModel> m_filterDataArray;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
