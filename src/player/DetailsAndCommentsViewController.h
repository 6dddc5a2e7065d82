#pragma once

#include "CommentCells.h"
#include "MovieModel.h"
#include "NotificationCenter.h"
#include "PagedList.h"
#include "RemoteSearverDelegate.h"
#include "TableView.h"
#include "VideoModules.h"

#include <QPointer>

// What the details module asks of the video screen: the login sheet for a comment.
class DetailAndCommentsDelegate
{
public:
    virtual ~DetailAndCommentsDelegate() = default;
    virtual void guideUserToLogin() = 0;
};

class VideoDetailCellDelegate
{
public:
    virtual ~VideoDetailCellDelegate() = default;
    virtual void videoDescriptionShow(bool unfolded, double height) = 0;
};

// The details row: poster (10), title (20), the five prefixed lines (21–25), score (30, 31),
// "剧情介绍" (32) and the synopsis button (33) with its text (34) and arrow (35), which folds
// and unfolds the synopsis.
class VideoDetailTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("VideoDetailID");
    static constexpr int kPosterTag = 10;
    static constexpr int kTitleTag = 20;
    static constexpr int kDirectorTag = 21;
    static constexpr int kScoreTag = 30;
    static constexpr int kIntroTitleTag = 32;
    static constexpr int kIntroButtonTag = 33;
    static constexpr int kIntroLabelTag = 34;
    static constexpr int kArrowTag = 35;
    static constexpr qreal kFoldedHeight = 214;

    explicit VideoDetailTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setVideoDetailCellDelegate(VideoDetailCellDelegate *delegate) { m_delegate.set(delegate); }
    void updateCellContentWithData(const MovieListModel &detail);
    void introTouch();
    // The arrow's turn in degrees: 180 while the synopsis is unfolded.
    int arrowRotation() const { return m_arrowRotation; }

private:
    void createCellContent();
    void createVideoIntroContent();
    void placeArrow(qreal labelHeight);

    WeakDelegate<VideoDetailCellDelegate> m_delegate;
    int m_arrowRotation = 0;
};

// "详情·评论", the first tab under the player: the details row, the comment entry row and the
// video's comments, 10 to a page. The screen asks it for the details and page 1 on every
// selection of its tab. The entry opens the editor (dimmed overlay and text bar on the soft
// keyboard) for a signed-in user and asks the screen for the login sheet otherwise.
class DetailsAndCommentsViewController : public VideoModulePage,
                                         public RemoteSearverDelegate,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public CommentDelegate,
                                         public YcKeyBoardViewDelegate,
                                         public VideoDetailCellDelegate
{
    Q_OBJECT
public:
    static inline const QString kDetailIdentity = QStringLiteral("DETAIL_TYPE");
    static inline const QString kCommentIdentity = QStringLiteral("COMMENT_TYPE");
    static constexpr qreal kEntryRowHeight = 60;
    static constexpr qreal kBarHeight = 44;

    // initWithViewHeight:
    explicit DetailsAndCommentsViewController(qreal height, QObject *parent = nullptr);
    ~DetailsAndCommentsViewController() override;

    void setDetailAndCommentsDelegate(DetailAndCommentsDelegate *delegate)
    {
        m_delegate.set(delegate);
        setModuleDelegate(dynamic_cast<QObject *>(delegate));
    }

    void requestDetailsWithType(const QString &type, const QString &videoId, const QString &identity);
    void requestUserCommentsWithType(const QString &type, const QString &videoId, const QString &identity);
    void requestPublishCommentWithType(const QString &type, const QString &videoId, const QString &content,
                                       const QString &identity);
    void footRefreshing();

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    // VideoDetailCellDelegate
    void videoDescriptionShow(bool unfolded, double height) override;
    // CommentDelegate: the editor, or the login gate.
    void commentDidBeginEdit() override;
    // YcKeyBoardViewDelegate: the Send key.
    void keyBoardViewHide(YcKeyBoardView *bar, TextView *textView) override;
    void cancelComment();
    void removeEditCommentView();

    // State, as the tests read it.
    TableView *tableView() const { return m_tableView; }
    RefreshControl *footerControl() const { return m_paging.footer(); }
    View *editCommentView() const { return m_editCommentView; }
    YcKeyBoardView *keyBoardView() const { return m_keyBoardView; }
    const QList<UserCommentListModel> &commentArr() const { return m_paging.commentArr; }
    const std::optional<MovieListModel> &videoDetailModel() const { return m_videoDetailModel; }
    QString videoType() const { return m_paging.videoType; }
    QString videoIds() const { return m_paging.videoIds; }
    quint64 pageCount() const { return m_paging.pages().pageCount(); }
    quint64 lTotalPage() const { return m_paging.pages().totalPage(); }
    qreal viewHeight() const { return pageHeight(); }
    qreal videoDetailHeight = VideoDetailTableViewCell::kFoldedHeight;

    void viewDidLoad() override;

    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    TableViewCell::EditingStyle editingStyleForRow(TableView *, const IndexPath &) override
    {
        return TableViewCell::EditingStyle::None;
    }

private:
    void takeDetail(const QJsonValue &reply);
    void takePublishReply(const QJsonValue &reply);
    void reloadTable();
    TableViewCell *drawVideoDetailWithTable(TableView *table);
    TableViewCell *drawCommentWithTable(TableView *table);
    TableViewCell *drawUserCommentWithTable(TableView *table, const IndexPath &indexPath);
    void createEditCommentViewInView(QWidget *window);
    void keyboardShow(const Notification &note);
    void keyboardHide(const Notification &note);

    WeakDelegate<DetailAndCommentsDelegate> m_delegate;
    QPointer<TableView> m_tableView;
    QPointer<View> m_editCommentView;
    QPointer<YcKeyBoardView> m_keyBoardView;
    std::optional<MovieListModel> m_videoDetailModel;
    CommentPaging m_paging;
    bool m_observesKeyboard = false;
};
