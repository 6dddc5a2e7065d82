/*
 * Declares the search start screen and SearchRequest, the per-request object that carries each
 * reply back to it. The screen serves as data source and delegate for its three tables, as host of
 * the search header, as delegate of the hot-word cells and as tap delegate of the suggestion
 * overlay. Its widgets are held in QPointers, which read null once a widget is destroyed, and the
 * accessors expose them as they are. SearchRequest is a friend so that it can call the private
 * didReceiveResponse and didFail.
 */
#pragma once

#include "CustomViewController.h"
#include "HomeModels.h"
#include "MovieModel.h"
#include "RemoteSearverDelegate.h"
#include "SearchCells.h"
#include "SearchHeader.h"
#include "TableView.h"
#include "TapGestureRecognizer.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

class Button;
class SearchRequest;

// Where every search starts: hot words by category and the search history behind two tabs,
// suggestions over them while the user types, and five ways to start a search (the bar's
// search key, a suggestion, a hot word, a history row, voice), each pushing the results.
class SearchViewController : public CustomViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public SearchHeaderHost,
                             public HotSearchDelegate,
                             public TapGestureRecognizerDelegate
{
    Q_OBJECT
public:
    // Tags only label the views; the code tells tables apart by pointer, and tabButton maps the
    // two tab tags back to their buttons.
    static constexpr int kHotTabTag = 10;
    static constexpr int kHistoryTabTag = 11;
    static constexpr int kHotTableTag = 20;
    static constexpr int kHistoryTableTag = 21;
    static constexpr int kSearchKeyTableTag = 22;
    // Rows of the hot table whether or not the words have arrived.
    static constexpr int kHotRows = 5;
    // Key of the first hot-word group: row r reads group kFirstHotGroup + r, so rows 0 to 4 read
    // groups 100 to 104.
    static constexpr int kFirstHotGroup = 100;
    // Identities of the two requests: each is sent with its post and kept in
    // SearchRequest::identity to route the reply.
    static inline const QString kHotSearchType = QStringLiteral("HOT_SEARCH_TYPE");
    static inline const QString kSearchType = QStringLiteral("SEARCH_TYPE");

    explicit SearchViewController(QObject *parent = nullptr);
    ~SearchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Filled only when the history tab is chosen, and emptied by the clear button.
    QStringList historyArr;
    // Replaced by each suggestion reply that matches the bar's current text.
    QList<MovieListModel> searchKeyArray;
    // Hot-word groups keyed by number; each reply merges into this map.
    QMap<int, QList<HotSearchListModel>> hotSearchDict;

    SearchHeader *header() const { return m_header; }
    SearchBar *searchBar() const { return m_header ? m_header->searchBar() : nullptr; }
    Button *tabButton(int tag) const
    {
        // Any other tag gives null.
        return tag == kHotTabTag ? m_hotTab : tag == kHistoryTabTag ? m_historyTab : nullptr;
    }
    View *hotSearchView() const { return m_hotSearchView; }
    TableView *hotSearchTable() const { return m_hotSearchTable; }
    View *historySearchView() const { return m_historySearchView; }
    TableView *historySearchTable() const { return m_historySearchTable; }
    Button *deleteAllHistoryBtn() const { return m_deleteButton; }
    ScrollView *searchKeyView() const { return m_searchKeyView; }
    TableView *searchKeyTable() const { return m_searchKeyTable; }

    // Suggestions asked per request: 11 on a 640 x 1136 screen, else 9.
    static int suggestionPageSize();

    void searchTypeClick(Button *tab);
    void deleteBtnClick();
    void requestHotSearchMovie();
    void requestSearchWithKey(const QString &key);
    void cancelSearch();
    void disableSearchStatus();

    // HotSearchDelegate
    void hotSearchClickWithKey(const QString &key) override;

    // TableViewDataSource, TableViewDelegate (and the overlay's scrolling)
    int numberOfRows(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

    // SearchHeaderHost
    void prepareVoiceSearch() override;
    void finishVoiceSearch(const QString &text) override;
    void backView() override;
    void searchBarTextDidBeginEditing(SearchBar *bar) override;
    void searchBarTextDidChange(SearchBar *bar, const QString &text) override;
    void searchBarSearchButtonClicked(SearchBar *bar) override;

    // TapGestureRecognizerDelegate: taps on the suggestion rows are the table's.
    bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView,
                                             const QPointF &point) override;

private:
    // Lets SearchRequest reach the private didReceiveResponse and didFail.
    friend class SearchRequest;

    void createHeadView();
    void createHistorySearchView();
    void createDeleteAllHistoryBtn(QWidget *page);
    void createHotSearchView();
    void createSearchKeyTableView();
    TableView *createTable(const QRectF &frame, int tag);
    void closeSearchKeyView();
    void pushResults(const QString &word);
    void emptySearchBar();
    // Called by SearchRequest only while the screen still exists.
    void didReceiveResponse(const SearchRequest &request, const QJsonValue &reply);
    void didFail(const SearchRequest &request);

    QPointer<SearchHeader> m_header;
    QPointer<Button> m_hotTab;
    QPointer<Button> m_historyTab;
    QPointer<View> m_hotSearchView;
    QPointer<TableView> m_hotSearchTable;
    QPointer<View> m_historySearchView;
    QPointer<TableView> m_historySearchTable;
    QPointer<Button> m_deleteButton;
    // Non-null while the suggestion overlay is open: set when editing starts and cleared by
    // closeSearchKeyView.
    QPointer<ScrollView> m_searchKeyView;
    QPointer<TableView> m_searchKeyTable;
};

// One request of the search screen, the request layer's delegate for its reply: it knows its
// identity and, for a suggestion, the text it asked for.
class SearchRequest : public QObject, public RemoteSearverDelegate
{
    Q_OBJECT
public:
    SearchRequest(SearchViewController *screen, QString identity, QString key);

    // identity picks the branch in SearchViewController::didReceiveResponse; key is empty for the
    // hot-word request.
    const QString identity, key;

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

private:
    // Reads null once the screen is destroyed; both callbacks check it before forwarding.
    QPointer<SearchViewController> m_screen;
};
