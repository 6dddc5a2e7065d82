#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieCollectionViewCell.h"
#include "MovieModel.h"
#include "RefreshControl.h"
#include "RemoteSearverDelegate.h"
#include "VideoPlayViewController.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class PagedList;

// The editable grid of one of the signed-in user's server-side behaviour lists (history,
// favourites, recommendations): pages by pull-down and pull-up, an edit mode that deletes the
// marked entries or all of them on the server, and taps that open the video screen. The
// watch history and its twin differ only in what their Twin describes and in how a reply is
// cut into sections.
class BehaviorListViewController : public CustomViewController,
                                   public RemoteSearverDelegate,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate,
                                   public MovieCellEditDelegate,
                                   public VideoPlayDelegate
{
    Q_OBJECT
public:
    static inline const QString kListType = QStringLiteral("RECOMMEND_TYPE");
    static inline const QString kListRefreshType = QStringLiteral("RECOMMEND_REFRESH_TYPE");
    static inline const QString kListMoreType = QStringLiteral("RECOMMEND_MORE_TYPE");
    static inline const QString kDeleteType = QStringLiteral("DELEGTE_MOVIE_TYPE");
    static inline const QString kDeleteAllType = QStringLiteral("DELETE_ALL_MOVIE_TYPE");

    static constexpr int kDeleteBarTag = 110;
    static constexpr int kDeleteAllTag = 333;
    static constexpr int kDeleteSelectionTag = 334;
    static constexpr int kFirstSectionMarkTag = 10000;
    static constexpr int kSecondSectionMarkTag = 30000;
    // Not one of the design's tags: the edit button carries one so the tour can tap it.
    static constexpr int kEditButtonTag = 120;

    static constexpr int kPageSize = 30;
    static constexpr qreal kBarHeight = 44;
    static constexpr qreal kTop = 64;

    // What the twin screens do differently.
    struct Twin
    {
        int sections = 1;
        double refusedPullDownClose = 0; // seconds until a refused pull-down's header closes
        double lastPageFooterClose = 0;  // seconds until a pull-up past the last page closes
        QString deleteBehaviorType;      // what the deletes send; empty: the list's own type
        bool marksHistoryChange = false; // a delete tells the home to reload its history band
        QString nothingToDelete;         // the toast when the list is empty
    };

    BehaviorListViewController(const QString &type, const QString &title, const Twin &twin, QObject *parent = nullptr);
    ~BehaviorListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    QString behaviorType() const { return m_type; }
    QString viewTitle() const { return m_viewTitle; }
    bool isEditToDelete() const { return m_isEditToDelete; }
    // The selection: index path -> the item it named when it was marked.
    const QMap<IndexPath, MovieListModel> &deleteDict() const { return m_deleteDict; }
    const QList<MovieListModel> &list(int section) const;
    quint64 pageCount() const;
    quint64 lTotalPage() const;
    const PagedList *pages() const { return m_pages; }

    CollectionView *collectionView() const { return m_collectionView; }
    Button *editButton() const { return m_editButton; }
    ImageView *deleteBar() const { return m_deleteBar; }
    RefreshControl *headerControl() const;
    RefreshControl *footerControl() const;

    // The edit button's action; the delete buttons' action; the pulls.
    void deleteMovieState();
    void deleteChoose(Button *button);
    void headRefreshing();
    void footRefreshing();
    // The selection's class ids ("MovieClassId") and video ids ("MovieVideoId"), each joined
    // with "," in the same order.
    static QHash<QString, QString> selectMovieWithData(const QList<MovieListModel> &items);
    // The delete mark's tag of an item, and back; null for a tag no item of the list has.
    int markTag(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForMarkTag(int tag) const;

    // RemoteSearverDelegate
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;
    // CollectionViewDataSource, CollectionViewDelegate
    int numberOfSections(CollectionView *) override;
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;
    // MovieCellEditDelegate
    void itemHasSelect(bool selected, int index) override;
    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

protected:
    // The reply's items cut into the screen's sections, in section order.
    virtual QList<QList<MovieListModel>> sectionsOf(const MovieModel &model) const = 0;
    // Section headers and the like, before the first reload.
    virtual void registerViews(CollectionView *collectionView) { Q_UNUSED(collectionView); }

private:
    void createEditButton();
    void createDeleteBar();
    void createCollectionView();
    void setupPages();
    void showDeleteOption(bool show);
    void requestDelete(const QString &classIds, const QString &videoIds, bool all, const QString &identity);
    void deleteSucceeded(const QString &identity);
    void toggleSelection(const IndexPath &indexPath, bool selected);
    void openVideo(const MovieListModel &item);
    void showBusy();
    void hideBusy();
    bool listsEmpty() const;
    bool validIndexPath(const IndexPath &indexPath) const;

    QString m_type, m_viewTitle;
    Twin m_twin;
    bool m_isEditToDelete = false;
    QMap<IndexPath, MovieListModel> m_deleteDict;
    QList<QList<MovieListModel>> m_lists;
    // The (classId, videoId) pairs a delete of the selection sent.
    QList<std::pair<QString, QString>> m_deleting;

    QPointer<CollectionView> m_collectionView;
    QPointer<Button> m_editButton;
    QPointer<ImageView> m_deleteBar;
    PagedList *m_pages = nullptr;
    quint64 m_slide = 0;
};
