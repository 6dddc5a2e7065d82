#pragma once

#include "Controls.h"
#include "PlayModels.h"
#include "RefreshControl.h"
#include "TableView.h"
#include "View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class PagedList;
class ScrollView;
class RemoteSearverDelegate;

// A comment row of both comment lists (the module under the player and the full-screen panel):
// avatar (30), nickname (31), relative time (32) and the whole text (33).
class UserCommentTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("UserCommmentID");
    static constexpr int kAvatarTag = 30;
    static constexpr int kNickTag = 31;
    static constexpr int kTimeTag = 32;
    static constexpr int kContentTag = 33;
    static constexpr qreal kMinimumHeight = 54;

    // initWithStyle:reuseIdentifier:withCellWidth:
    UserCommentTableViewCell(const QString &reuseIdentifier, qreal cellWidth, QWidget *parent = nullptr);

    qreal cellWidth = 0;
    void updataUserCommentCellWithData(const UserCommentListModel &comment, qreal contentH);

    // The one row-height rule of a comment in a list of that width: the text in 14 points
    // within width − 73, 10 points below its 25-point offset, never under 54.
    static qreal commmentCellHeight(const QString &content, qreal listWidth);
    // "刚刚" … "%ld年前" for a server time such as "2015-03-02 10:20:30.0"; "刚刚" when it
    // does not parse.
    static QString relativeTime(const QString &serverTime);
};

class CommentDelegate
{
public:
    virtual ~CommentDelegate() = default;
    virtual void commentDidBeginEdit() = 0;
};

// The comment entry row: heading "精彩影评" (20) and the entry button (21) with its hint (22),
// both hidden until updataCommentCell.
class CommentTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CommentID");
    static constexpr int kTitleTag = 20;
    static constexpr int kEntryTag = 21;
    static constexpr int kHintTag = 22;

    explicit CommentTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setCommentDelegate(CommentDelegate *delegate) { m_delegate.set(delegate); }
    CommentDelegate *commentDelegate() const { return m_delegate.get(); }
    void updataCommentCell();
    void commentBtnClick();

private:
    void createCellContent();
    WeakDelegate<CommentDelegate> m_delegate;
};

class YcKeyBoardView;

class YcKeyBoardViewDelegate
{
public:
    virtual ~YcKeyBoardViewDelegate() = default;
    // The return key (Send) was pressed.
    virtual void keyBoardViewHide(YcKeyBoardView *bar, TextView *textView) = 0;
};

// The comment editor's text bar. Return never enters a line break: it goes to the delegate.
// The bar grows once to twice its height when the text passes one line, and shrinks back.
// Its frame is kept apart from the translation that puts it on the keyboard.
class YcKeyBoardView : public View
{
    Q_OBJECT
public:
    explicit YcKeyBoardView(const QRectF &frame, QWidget *parent = nullptr);

    TextView *textView() const { return m_textView; }
    void setDelegate(YcKeyBoardViewDelegate *delegate) { m_delegate.set(delegate); }
    YcKeyBoardViewDelegate *delegate() const { return m_delegate.get(); }

    double textViewWidth = 0;
    bool isChange = false;
    bool reduce = false;
    QRectF originalKey;
    QRectF originalText;

    // The frame without the translation.
    QRectF baseFrame() const { return m_base; }
    void setBaseFrame(const QRectF &frame);
    qreal translationY() const { return m_translationY; }
    void setTranslationY(qreal dy);

    void textViewDidChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initTextView(const QRectF &frame);

    QPointer<TextView> m_textView;
    WeakDelegate<YcKeyBoardViewDelegate> m_delegate;
    QRectF m_base;
    qreal m_translationY = 0;
};

// The one page routine of the two comment lists on the paged-list piece: the video.comment page
// request (GET), the reply's page bound (totalPage; none when missing), the pull-up (next page
// or end the footer after 0.3 s), a further page appended 0.5 s after its reply, and a failed
// page asked again.
class CommentPaging
{
public:
    static inline const QString kFirstPageIdentity = QStringLiteral("USER_COMMENT_TYPE");
    static inline const QString kMorePageIdentity = QStringLiteral("USER_MORE_COMMENT_TYPE");
    static constexpr int kPageSize = 10;

    // context: the owner (the requests and delayed work go with it); reload redraws the list,
    // told whether a page was appended or the list replaced.
    CommentPaging(QObject *context, std::function<void(bool appended)> reload);
    CommentPaging(const CommentPaging &) = delete;
    CommentPaging &operator=(const CommentPaging &) = delete;

    QString videoType; // columnType
    QString videoIds;  // videoId
    QList<UserCommentListModel> commentArr;

    void addFooter(ScrollView *list, std::function<void()> onPull);
    RefreshControl *footer() const;
    // The first page: only while no comments show, or (again) a new round whose first page
    // replaces the comments once it comes and drops the further pages of earlier rounds.
    void requestFirstPage(bool newRound);
    void footRefreshing();
    const PagedList &pages() const { return *m_pages; }

private:
    PagedList *m_pages;
};
