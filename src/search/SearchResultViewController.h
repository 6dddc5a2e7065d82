/*
 * Declares the screen that shows one search word's results as a poster grid. It is at once the
 * grid's data source and delegate, the host of its own search header (typed and voice searches)
 * and the delegate of video playback. The grid's page counter and total live in the PagedList
 * reached through pages(), and headRefreshing and footRefreshing answer the grid's pull controls.
 * A new word or a tab click ends in searchFirstPage, which starts the chosen type again from its
 * first page.
 */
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
class PagedList;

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
    // SearchViewController::pushResults calls this, sets hidesBottomBarWhenPushed on the returned
    // screen and moves the unique_ptr into the navigation controller, so the caller owns the
    // screen only until the push.
    static std::unique_ptr<SearchResultViewController> initWithSearchKey(const QString &searchKey);
    ~SearchResultViewController() override;

    void viewDidLoad() override;

    // What the grid shows.
    QString searchTextKey;
    QString searchType;
    QList<MovieListModel> resultArr;
    // The page counter and total of the grid.
    const PagedList *pages() const { return m_pages; }

    SearchHeader *header() const { return m_header; }
    // Null while there is no header: m_header is checked before the bar is asked for.
    SearchBar *searchBar() const { return m_header ? m_header->searchBar() : nullptr; }
    CollectionView *collectionView() const { return m_collectionView; }
    ScrollView *searchKeyView() const { return m_searchKeyView; }
    RefreshControl *headerControl() const;
    RefreshControl *footerControl() const;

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
    void createSearchHeadView();
    void createCollectionView();
    void setupPages();
    // Empties the grid, marks the type's tab and asks its first page.
    void searchFirstPage(const QString &type);

    // Each QPointer member reads null once its widget is destroyed, so every accessor above may
    // return null and callers must check.
    QPointer<SearchHeader> m_header;
    QPointer<View> m_typeStrip;
    // One entry per type tab, in the order the tabs are laid out.
    QList<QPointer<Button>> m_tabs;
    QPointer<CollectionView> m_collectionView;
    QPointer<ScrollView> m_searchKeyView;
    // A plain pointer that starts null, so pages() returns null until it is set.
    PagedList *m_pages = nullptr;
};
