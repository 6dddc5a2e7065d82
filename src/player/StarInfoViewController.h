#pragma once

#include "CollectionView.h"
#include "Controls.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "RemoteSearverDelegate.h"
#include "TopicModels.h"
#include "VideoModules.h"

#include <QList>
#include <QPointer>
#include <QString>

// The video screen: a work of one of the video's people was tapped; type is the module's mode.
class MovieStarInfoDelegate
{
public:
    virtual ~MovieStarInfoDelegate() = default;
    virtual void relatedStarMovieSelectWithData(const MovieListModel &video, const QString &type) = 0;
};

// What the people strip and the introduction tell the module.
class StarInfoHeadDelegate
{
public:
    virtual ~StarInfoHeadDelegate() = default;
    virtual void starChooseWithIndex(int index) = 0;
    // The introduction unfolded or folded; height is the header's height that fits it.
    virtual void starInfoShow(bool unfolded, double height) = 0;
};

// The grid's header: a paged strip of portraits, three to a screen width, then the chosen
// person's name and introduction (a tap unfolds and folds it) and the title of the works.
class StarInfoHeadReusableView : public CollectionReusableView, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kIntroTag = 9;
    static constexpr int kNameTag = 10;
    static constexpr int kProfileTag = 11;
    static constexpr int kArrowTag = 12;
    static constexpr int kWorksTitleTag = 13;
    static constexpr int kStarButtonTagBase = 100;
    static constexpr int kPortraitTagBase = 200;
    static constexpr qreal kStripHeight = 154;
    static constexpr qreal kFoldedIntroHeight = 75;

    // initWithFrame:
    explicit StarInfoHeadReusableView(const QRectF &frame, QWidget *parent = nullptr);

    ScrollView *starScrollView() const { return m_starScrollView; }
    void setStarInfoHeadDelegate(StarInfoHeadDelegate *delegate) { m_starInfoHeadDelegate.set(delegate); }
    StarInfoHeadDelegate *starInfoHeadDelegate() const { return m_starInfoHeadDelegate.get(); }

    // Rebuilds the strip with the chosen person selected and fills the introduction.
    void updataScrollViewConntentWithData(const QList<StarDetailModel> &stars, int index);
    void updataStarInfoWithData(const StarDetailModel &star);
    void starChooseClick(Button *sender);
    void introTouch(Button *sender);
    // Folds the introduction.
    void resetBtnFrame();

    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

    static QString noProfileText() { return QStringLiteral("还没有该明星的简介哦~"); }

private:
    void createStarScrollView();
    void createCellContent();
    // The arrow points down while folded and up while unfolded.
    void turnArrow(bool up);
    static qreal buttonWidth();

    QPointer<ScrollView> m_starScrollView;
    WeakDelegate<StarInfoHeadDelegate> m_starInfoHeadDelegate;
    int m_starCount = 0;
};

// The "明星秀" tab: the people of the video that plays (AppManager's starNameArray, joined by
// the video screen), one of them chosen, and a grid of up to 50 of that person's videos in the
// video's column. A tapped video goes to the video screen with the module's mode.
class StarInfoViewController : public VideoModulePage,
                               public RemoteSearverDelegate,
                               public CollectionViewDataSource,
                               public CollectionViewDelegate,
                               public StarInfoHeadDelegate
{
    Q_OBJECT
public:
    static inline const QString kStarInfoType = QStringLiteral("STAR_INFO_TYPE");
    static inline const QString kRelatedStarMovieType = QStringLiteral("RELATED_STAR_MOVIE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("StarInfoCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr int kWorksPageSize = 50;
    static constexpr double kFoldedHeadHeight = 254;

    // initWithHeight:withType: (the video screen's mode)
    StarInfoViewController(qreal height, const QString &movieType, QObject *parent = nullptr);

    void setMovieStarInfoDelegate(MovieStarInfoDelegate *delegate)
    {
        m_movieStarInfoDelegate.set(delegate);
        setModuleDelegate(dynamic_cast<QObject *>(delegate));
    }
    MovieStarInfoDelegate *movieStarInfoDelegate() const { return m_movieStarInfoDelegate.get(); }
    // The screen's mode, handed back with a tapped video.
    QString sType() const { return m_sType; }
    qreal viewHeight() const { return pageHeight(); }
    void setVideoType(const QString &type);
    QString videoType() const { return m_videoType; }

    void viewDidLoad() override;
    // The people's profiles, once per module: nothing goes out while it holds a person.
    void requestStarInfoWithName(const QString &names, const QString &identity);
    // One person's videos in the video's column.
    void requestStarRelatedMovieWithName(const QString &name, const QString &identity);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    // StarInfoHeadDelegate
    void starChooseWithIndex(int index) override;
    void starInfoShow(bool unfolded, double height) override;

    int numberOfItems(CollectionView *, int) override { return int(m_starMovieArr.size()); }
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &, int) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

    CollectionView *collectionView() const { return m_collectionView; }
    StarInfoHeadReusableView *headerView() const;
    const QList<StarDetailModel> &starPlayArr() const { return m_starPlayArr; }
    const QList<MovieListModel> &starMovieArr() const { return m_starMovieArr; }
    double headHeight() const { return m_headHeight; }
    int currentStarIndex() const { return m_currentStarIndex; }

private:
    void createCollectionView();
    void reloadGrid();

    QString m_videoType;
    WeakDelegate<MovieStarInfoDelegate> m_movieStarInfoDelegate;
    QPointer<CollectionView> m_collectionView;
    QList<StarDetailModel> m_starPlayArr;
    QList<MovieListModel> m_starMovieArr;
    PagedList *m_works = nullptr;
    QString m_worksName; // whose works are asked
    double m_headHeight = kFoldedHeadHeight;
    QString m_sType;
    int m_currentStarIndex = 0;
};
