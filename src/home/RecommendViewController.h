/*
 * Declares the home screen's controller, which hosts all of that screen's views and is their
 * callback target. It is the delegate of the remote client, the guide, the banner, the movie
 * template modules, the recommend headers and the video player, and it is both data source and
 * delegate of the category collection view. Requests go out through the request methods, and every
 * reply comes back through didReceiveResponse. The screen keeps what it shows in a poster model, a
 * map of movie lists and three lists, which the accessors expose read-only; its views are held as
 * guarded pointers.
 */
#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "GuideScrollView.h"
#include "HomeModels.h"
#include "HomeRecommendHeadReusableView.h"
#include "MovieModel.h"
#include "MovieTemplateView.h"
#include "PosterScrollView.h"
#include "RefreshControl.h"
#include "RemoteSearverDelegate.h"
#include "ScrollView.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>

// Only pointers to Button appear here, so a forward declaration is enough and the header does not
// pull in its definition.
class Button;

// The home: the Recommend tab's root and the screen the app opens on. Under its own
// navigation content (logo and the three tool buttons) one vertical scroll view stacks the
// banner, the recently-watched band, the custom-tag module, the recommended-for-you module and
// the eight category sections; the modules between banner and sections come and go with the
// replies, the sign-in and the chosen tags, and are stacked again after every change.
class RecommendViewController : public CustomViewController,
                                public RemoteSearverDelegate,
                                public GuideScrolldelegate,
                                public PosterScrollDelegate,
                                public MovieTemplateDelegate,
                                public HomeRecommendHeadDelegate,
                                public VideoPlayDelegate,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate
{
    Q_OBJECT
public:
    // Inline static members: each string is built once and shared by every translation unit that
    // includes this header.
    static inline const QString kCategoryBigType = QStringLiteral("CATEGORY_BIG_TYPE");
    static inline const QString kPosterScrollType = QStringLiteral("POSTER_SCROLL_TYPE");
    static inline const QString kWatchHistoryType = QStringLiteral("HOME_WATCH_HISTORY_TYPE");
    static inline const QString kCustomItemType = QStringLiteral("HOME_CUSTOM_ITEM_TYPE");
    static inline const QString kRecommendForYouType = QStringLiteral("HOME_RECOMMEND_FOR_YOU_TYPE");
    static inline const QString kMovieType = QStringLiteral("HOME_MOVIE_TYPE_R");

    // View tags.
    static constexpr int kPosterTag = 55;
    static constexpr int kScrollTag = 56; // the outer scroll view
    static constexpr int kGuideTag = 70;  // the first-launch guide over the window
    static constexpr int kBandTitleTag = 200;
    static constexpr int kBandBoxTag = 201;
    static constexpr int kBandLineTag = 202;
    // Per-row tags are the base plus the row index, so row 1's entry title is 211; the bases sit
    // ten apart, so rows 0 to 9 keep distinct tags.
    static constexpr int kBandEntryTitleTag = 210;  // + row
    static constexpr int kBandSecondLabelTag = 220; // + row
    static constexpr int kBandWatchTag = 230;       // + row
    static constexpr int kHistoryBtnTag = 777;      // 778 search, 779 remote control

    // Geometry in points.
    static constexpr qreal kPosterHeight = 160;
    static constexpr qreal kBandHeightOne = 83;
    static constexpr qreal kBandHeightTwo = 135;
    static constexpr qreal kCustomHeight = 200;
    static constexpr qreal kRecommendHeight = 373;
    static constexpr qreal kCollectionHeight = 2741;
    static constexpr qreal kSpaceUnderCollection = 10;
    // Given in seconds: 0.5 is 500 ms wherever a millisecond timer takes it.
    static constexpr double kRefreshEndSeconds = 0.5;

    static inline const QString kMovieCellIdentifier = QStringLiteral("MovieCell");
    static inline const QString kNewsCellIdentifier = QStringLiteral("MovieCellSectionOne");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");

    explicit RecommendViewController(QObject *parent = nullptr);
    ~RecommendViewController() override;

    // Both override the base screen's hooks; the override keyword turns a signature mismatch into
    // a compile error.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // What the screen shows, for the tests and the tour.
    QWidget *navBarView() const { return m_navBarView; }
    // Each view accessor returns the raw pointer held by a QPointer, so it gives null once its
    // view has been destroyed, and callers must test it before use.
    ScrollView *rScrollView() const { return m_rScrollView; }
    CollectionView *collectionView() const { return m_collectionView; }
    QWidget *recentlyWatchView() const { return m_recentlyWatchView; }
    MovieTemplateView *customView() const { return m_customView; }
    MovieTemplateView *recommendView() const { return m_recommendView; }
    RefreshControl *refreshHeader() const { return m_refreshHeader; }
    qreal recentlyHeight() const { return m_recentlyHeight; }
    const PosterModel &posterModel() const { return m_posterModel; }
    // These return references into the screen's own containers: they change with the next reply
    // and must not outlive the screen.
    const QMap<QString, QList<MovieListModel>> &movieDataDict() const { return m_movieDataDict; }
    const QList<MovieListModel> &historyArr() const { return m_historyArr; }
    const QList<MovieListModel> &customArr() const { return m_customArr; }
    const QList<MovieListModel> &recommendArr() const { return m_recommendArr; }

    // Building.
    QWidget *createNavBarView();
    ScrollView *createScrollView();
    void setupRefresh();
    void headRefreshing();
    void createCollectionView();
    void createPosterScrollViewInView(ScrollView *scrollView);
    void createCustomViewWithData(const QList<MovieListModel> &data);
    void createRecommendForYouViewWithData(const QList<MovieListModel> &data);
    QWidget *createRecentlyWatchedView();
    void createRecentlyWatchedControls();
    void updateRecentlyWatchedWithData(const QList<MovieListModel> &data);
    void resetModuleFrame();
    void updateDynamicModuleData();
    void showFirstLoadGudieView();

    // Requests; each makes the screen the reply delegate right before it sends.
    void requestCategoryType();
    void requestHomePosterScrollData();
    void requestUserWatchHistoryData();
    void requestUserComstomItemsData();
    void requestRecommendForYouData();
    void requestHomeMovieTemplateData();
    // Every reply, whatever request it answers, arrives here; the identity string is what tells
    // replies apart, since the screen is the one delegate for all of them.
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;

    // Taps and callbacks.
    bool checkUserHasLogin();
    void watchClick(Button *button);
    void selectItemData(const QStringList &names) override;
    void selectPosterWithData(const PosterListModel &poster) override;
    void movieItemSelectWithIndex(int index, const QString &type) override;
    void movieMoreClickWithType(const QString &type) override;
    void moreMovieSelectWithType(const QString &type) override;
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

    // The category sections.
    int numberOfSections(CollectionView *) override;
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    CollectionViewCell *drawNewsCellWithCollection(CollectionView *collectionView, const IndexPath &indexPath);
    CollectionViewCell *drawMovieCellWithCollection(CollectionView *collectionView, const IndexPath &indexPath);
    QSizeF sizeForItem(CollectionView *, const FlowLayout &, const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &, int) override;
    QMarginsF insetForSection(CollectionView *, const FlowLayout &, int) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    // The section's item at the row, when the reply holds one there.
    const MovieListModel *sectionItem(int section, int row) const;
    void openOnDemandVideo(const MovieListModel &item);
    // Takes the new screen by unique_ptr, so ownership moves in with the call and the caller's
    // moved-from pointer is left empty.
    void push(std::unique_ptr<ViewController> screen);
    void discardCustomView();
    void discardRecommendView();
    void discardRecentlyWatchView();

    // A QPointer clears itself when Qt destroys the object, so a discarded or deleted module reads
    // as null here rather than dangling.
    QPointer<QWidget> m_navBarView;
    QPointer<ScrollView> m_rScrollView;
    QPointer<CollectionView> m_collectionView;
    QPointer<QWidget> m_recentlyWatchView;
    QPointer<MovieTemplateView> m_customView;
    QPointer<MovieTemplateView> m_recommendView;
    QPointer<RefreshControl> m_refreshHeader;
    qreal m_recentlyHeight = 0;
    PosterModel m_posterModel;
    // QMap keeps its keys sorted, so iterating this map visits the lists in key order, not in the
    // order the replies arrived.
    QMap<QString, QList<MovieListModel>> m_movieDataDict;
    QList<MovieListModel> m_historyArr;
    QList<MovieListModel> m_customArr;
    QList<MovieListModel> m_recommendArr;
};
