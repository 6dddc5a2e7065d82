#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieModel.h"
#include "RefreshControl.h"
#include "RemoteSearverDelegate.h"
#include "SearchHeader.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class Button;
class SearchResultRequest;

// The results of one search word as a paged grid of posters, by video type (six tabs), with a
// new search from its own bar or by voice.
class SearchResultViewController : public CustomViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate,
                                   public SearchHeaderHost,
                                   public VideoPlayDelegate
{
    Q_OBJECT
public:
    static constexpr int kFirstTabTag = 30;
    static inline const QString kSearchResultType = QStringLiteral("SEARCH_RESULT_TYPE");
    static inline const QString kSearchResultRefreshType = QStringLiteral("SEARCH_RESULT_REFRESH_TYPE");
    static inline const QString kSearchResultMoreType = QStringLiteral("SEARCH_RESULT_MORE_TYPE");

    explicit SearchResultViewController(const QString &searchKey, QObject *parent = nullptr);
    static std::unique_ptr<SearchResultViewController> initWithSearchKey(const QString &searchKey);
    ~SearchResultViewController() override;

    void viewDidLoad() override;

    // What the grid shows.
    QString searchTextKey;
    QString searchType;
    QList<MovieListModel> resultArr;
    quint64 pageCount = 1;
    quint64 lTotalPage = 0;

    SearchHeader *header() const { return m_header; }
    SearchBar *searchBar() const { return m_header ? m_header->searchBar() : nullptr; }
    CollectionView *collectionView() const { return m_collectionView; }
    ScrollView *searchKeyView() const { return m_searchKeyView; }
    RefreshControl *headerControl() const { return m_headControl; }
    RefreshControl *footerControl() const { return m_footControl; }

    void btnClick(Button *tab);
    void headRefreshing();
    void footRefreshing();
    void cancelSearch();
    void disableSearchStatus();

    // CollectionViewDataSource, CollectionViewDelegate
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // SearchHeaderHost
    void prepareVoiceSearch() override;
    void finishVoiceSearch(const QString &text) override;
    void backView() override;
    void searchBarTextDidBeginEditing(SearchBar *bar) override;
    void searchBarSearchButtonClicked(SearchBar *bar) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    friend class SearchResultRequest;

    void createSearchHeadView();
    void createCollectionView();
    void setupRefresh();
    // Empties the grid, marks the type's tab and asks its first page.
    void searchFirstPage(const QString &type);
    void requestSearchResultWithItemString(const QString &type, const QString &identity);
    // What one request asked for.
    struct Asked
    {
        QString identity, type, word;
        quint64 page = 1;
    };
    bool isCurrent(const Asked &asked) const;
    void didReceiveResponse(const Asked &asked, const QJsonValue &reply);
    void didFail(const Asked &asked);
    void applyPage(const Asked &asked, const MovieModel &model);

    QPointer<SearchHeader> m_header;
    QPointer<View> m_typeStrip;
    QList<QPointer<Button>> m_tabs;
    QPointer<CollectionView> m_collectionView;
    QPointer<ScrollView> m_searchKeyView;
    QPointer<RefreshControl> m_headControl;
    QPointer<RefreshControl> m_footControl;
};

// One request of the results screen, the request layer's delegate for its reply: it knows the
// type, word and page it asked for, so the screen can tell a current reply from a stale one.
class SearchResultRequest : public QObject, public RemoteSearverDelegate
{
    Q_OBJECT
public:
    SearchResultRequest(SearchResultViewController *screen, QString identity, QString type, QString word, quint64 page);

    const QString identity, type, word;
    const quint64 page;
    SearchResultViewController::Asked asked() const { return {identity, type, word, page}; }

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

private:
    QPointer<SearchResultViewController> m_screen;
};
