#pragma once

#include "CollectionView.h"
#include "ColumnModels.h"
#include "RefreshControl.h"
#include "RemoteSearverDelegate.h"
#include "TopHeadReusableView.h"
#include "ViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

// Told of the place the user tapped in a top list.
class TopListDelegate
{
public:
    virtual ~TopListDelegate() = default;
    virtual void topListVideoClickWithData(const TopListModel &item) = 0;
};

// One ranking dimension's page of the top lists: the top ten series, variety shows and
// programmes as three sections, the first place in the section header and places 2 to 10 as
// posters. Each list is one request of one page; a pull-down asks for all three again.
//
// The page is the reply delegate of its own requests, so its replies reach it alone: the
// other dimensions' pages send the same identities and never see its lists.
class TopListController : public ViewController,
                          public RemoteSearverDelegate,
                          public CollectionViewDataSource,
                          public CollectionViewDelegate,
                          public TopHeadDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");
    static inline const QString kHeadIdentifier = QStringLiteral("HeadIDR");
    static constexpr int kSectionCount = 3;
    static constexpr int kItemsPerSection = 9; // places 2 to 10
    static constexpr int kPageSize = 10;
    // The key of section s in topDict.
    static constexpr int kListKeyOffset = 10;
    // A header's topIndex is its section plus this.
    static constexpr int kHeadIndexOffset = 20;

    // initWithType: the tab's dimension code.
    explicit TopListController(const QString &type, QObject *parent = nullptr);
    ~TopListController() override;

    void viewDidLoad() override;

    QString topListType;
    // The tab's title, written before every ranking value.
    QString topCateType;
    // The three lists under section + 10; empty until the first reply.
    QMap<int, QList<TopListModel>> topDict;
    // A pull-down is under way.
    bool isRefresh = false;

    void setTopListDelegate(TopListDelegate *delegate) { m_topListDelegate.set(delegate); }
    TopListDelegate *topListDelegate() const { return m_topListDelegate.get(); }
    CollectionView *collectionView() const { return m_collectionView; }
    RefreshControl *refreshHeader() const { return m_refreshHeader; }

    void createCollectionView();
    void setupRefresh();
    // Sends the three list requests; the first argument is not used. A first load goes out
    // only while no list has arrived.
    void requstTopListMethodsWithType(int type, bool refresh);
    void headRefreshing();

    // RemoteSearverDelegate
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    // The grid.
    int numberOfSections(CollectionView *) override { return kSectionCount; }
    int numberOfItems(CollectionView *, int) override { return kItemsPerSection; }
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &, int) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // TopHeadDelegate
    void topHeadMovieSelectedWithIndex(int index) override;

private:
    // The item at the place, if the section's list has one there.
    const TopListModel *itemAt(int section, int index) const;
    void storeList(int section, const QList<TopListModel> &list);
    void openItem(const TopListModel &item);

    WeakDelegate<TopListDelegate> m_topListDelegate;
    QPointer<CollectionView> m_collectionView;
    QPointer<RefreshControl> m_refreshHeader;
};
