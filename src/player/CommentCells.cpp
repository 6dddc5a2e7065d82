/*
 * Builds the views of a comment list and fetches its pages. UserCommentTableViewCell shows one
 * comment, and CommentTableViewCell offers an entry button that tells its delegate to begin
 * editing. YcKeyBoardView is a text bar that doubles in height when the typed text outruns its
 * width. Each cell creates its subviews once in its constructor and finds them again by tag in its
 * update method, so the tag constants tie the two together. CommentPaging drives a PagedList: it
 * builds each request from videoType and videoIds, reads replies into commentArr and then calls
 * the reload callback it was given.
 */
#include "CommentCells.h"
#include "AppTheme.h"

#include "CommonMethod.h"
#include "DateHD.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "PagedList.h"
#include "RefreshControl.h"

#include <QKeyEvent>

#include <limits>

namespace {

const QColor kSystemGrey(128, 128, 128);
const QColor kMarkGreen = AppTheme::selectionGreen();
const QColor kDarkGrey(79, 79, 79);
const QColor kEntryGrey(92, 94, 93);

// Each label is transparent, in the system font at the given points, and tagged so the update
// methods can find it again with viewWithTag.
Label *addLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color, int tag)
{
    auto *label = new Label(frame, parent);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(points));
    label->setTextColor(color);
    ui::setTag(label, tag);
    return label;
}

} // namespace

// ---------------------------------------------------------------- UserCommentTableViewCell

UserCommentTableViewCell::UserCommentTableViewCell(const QString &reuseIdentifier, qreal width, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , cellWidth(width)
{
    QWidget *content = contentView();
    auto *avatar = new ImageView(content);
    ui::setFrame(avatar, 12, 7, 40, 40);
    ui::setBackgroundColor(avatar, Qt::transparent);
    avatar->layer().masksToBounds = true;
    // A radius of half the 40-point side draws the avatar as a circle.
    avatar->layer().cornerRadius = 20;
    avatar->layer().borderWidth = 1;
    avatar->layer().borderColor = kSystemGrey;
    ui::setTag(avatar, kAvatarTag);

    addLabel(content, QRectF(61, 10, this->width() / 2.0, 15), 14, kMarkGreen, kNickTag);
    addLabel(content, QRectF(cellWidth - 80, 10, 60, 15), 11, kDarkGrey, kTimeTag)->setTextAlignment(Qt::AlignRight);
    // The comment label starts with no frame and wraps with no line limit;
    // updataUserCommentCellWithData sizes it for each row.
    addLabel(content, QRectF(), 14, kDarkGrey, kContentTag)->setNumberOfLines(0);
}

// Subviews are found by the tags the constructor gave them, and a missing one is skipped. contentH
// is the row height, as commmentCellHeight gives it.
void UserCommentTableViewCell::updataUserCommentCellWithData(const UserCommentListModel &comment, qreal contentH)
{
    QWidget *content = contentView();
    if (auto *avatar = ui::viewWithTag<ImageView>(content, kAvatarTag))
        avatar->setImageWithUrl(QUrl(RecordJson::keyText(comment.avatar)),
                                Images::named(QStringLiteral("Media_comment_userHead")));
    if (auto *nick = ui::viewWithTag<Label>(content, kNickTag))
        nick->setText(RecordJson::keyText(comment.user_nick));
    if (auto *time = ui::viewWithTag<Label>(content, kTimeTag))
        time->setText(relativeTime(RecordJson::keyText(comment.time)));
    if (auto *text = ui::viewWithTag<Label>(content, kContentTag)) {
        // The width cellWidth - 73 matches the width commmentCellHeight measures with when the
        // list is cellWidth wide, so the text fits the height it was given.
        ui::setFrame(text, 61, 25, cellWidth - 73, contentH - 25);
        text->setText(RecordJson::keyText(comment.content));
    }
}

qreal UserCommentTableViewCell::commmentCellHeight(const QString &content, qreal listWidth)
{
    const qreal h =
        CommonMethod::sizeWithText(content, QSizeF(listWidth - 73, std::numeric_limits<int>::max()), ui::systemFont(14))
            .height();
    // The text is measured at listWidth - 73 with no height limit. Text 40 high gives 65 with the
    // 25-point top; if that exceeds kMinimumHeight the row is 75, with 10 below the text,
    // otherwise it is kMinimumHeight.
    return h + 25 > kMinimumHeight ? h + 35 : kMinimumHeight;
}

QString UserCommentTableViewCell::relativeTime(const QString &serverTime)
{
    QString text = serverTime;
    // The server's times end in a fraction: 2015-03-02 10:20:30.0.
    text.remove(QStringLiteral(".0"));
    return DateHD::compareCurrentTime(DateHD::StringToDate(text));
}

// ---------------------------------------------------------------- CommentTableViewCell

CommentTableViewCell::CommentTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    createCellContent();
}

void CommentTableViewCell::createCellContent()
{
    const qreal w = DeviceProfile::current().width;
    QWidget *content = contentView();
    Label *title = addLabel(content, QRectF(10, 0, w - 20, 20), 15, kEntryGrey, kTitleTag);
    title->setText(QStringLiteral("精彩影评"));
    // Title and entry start hidden and transparent; updataCommentCell shows both.
    ui::setAlpha(title, 0);
    title->hide();

    auto *entry = new Button(QRectF(10, 25, w - 20, 30), content);
    ui::setBackgroundColor(entry, Qt::transparent);
    entry->layer().cornerRadius = 2;
    entry->layer().masksToBounds = true;
    entry->layer().borderWidth = 0.5;
    entry->layer().borderColor = kSystemGrey;
    ui::setTag(entry, kEntryTag);
    connect(entry, &Button::clicked, this, &CommentTableViewCell::commentBtnClick);
    ui::setAlpha(entry, 0);
    entry->hide();

    // A hint only: nothing counts or limits what is typed.
    Label *hint = addLabel(entry, QRectF(0, 0, (w - 20) / 2, 30), 14, kEntryGrey, kHintTag);
    hint->setText(QStringLiteral("   还可以输入300个字"));
}

void CommentTableViewCell::updataCommentCell()
{
    // Only the title and the entry are shown here; the hint, a child of the entry, follows it.
    for (int tag : {kTitleTag, kEntryTag}) {
        if (QWidget *view = ui::viewWithTag(contentView(), tag)) {
            ui::setAlpha(view, 1);
            view->show();
        }
    }
}

void CommentTableViewCell::commentBtnClick()
{
    // When m_delegate yields no delegate, the click does nothing.
    if (CommentDelegate *delegate = m_delegate.get())
        delegate->commentDidBeginEdit();
}

// ---------------------------------------------------------------- YcKeyBoardView

YcKeyBoardView::YcKeyBoardView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
    , m_base(frame)
{
    ui::setBackgroundColor(this, ui::rgb(225, 225, 230));
    initTextView(frame);
}

void YcKeyBoardView::initTextView(const QRectF &frame)
{
    m_textView = new TextView(this);
    // textViewWidth is the width the typed text is measured against to decide when the bar grows.
    textViewWidth = frame.width() - 20;
    ui::setFrame(m_textView, 10, 4, textViewWidth, frame.height() - 8);
    m_textView->setFont(ui::systemFont(17));
    m_textView->setStyleSheet(u"QPlainTextEdit { background: rgb(233, 232, 250); border: 0.5px solid rgb(128, 128, "
                              "128); border-radius: 2px; }"_qs);
    m_textView->installEventFilter(this);
    connect(m_textView, &QPlainTextEdit::textChanged, this, &YcKeyBoardView::textViewDidChange);
}

void YcKeyBoardView::setBaseFrame(const QRectF &frame)
{
    // The frame is the base shifted by m_translationY, so the bar keeps its offset while its size
    // changes.
    m_base = frame;
    ui::setFrame(this, frame.translated(0, m_translationY));
}

void YcKeyBoardView::setTranslationY(qreal dy)
{
    m_translationY = dy;
    ui::setFrame(this, m_base.translated(0, dy));
}

bool YcKeyBoardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The Send key: never a line break in the text.
            if (YcKeyBoardViewDelegate *delegate = m_delegate.get())
                delegate->keyBoardViewHide(this, m_textView);
            // Consuming the key keeps the newline out even when no delegate is set.
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

void YcKeyBoardView::textViewDidChange()
{
    if (!m_textView)
        return;
    // The text is measured on one line with no width limit.
    const qreal w = CommonMethod::sizeWithText(m_textView->text(), ui::systemFont(17)).width();
    // Growing happens once, because isChange blocks a second growth. A base of (0, 500, 320, 50)
    // becomes (0, 475, 320, 100), and a text view 42 high becomes 67; both old frames are saved
    // for the way back.
    if (w > textViewWidth && !isChange) {
        originalKey = m_base;
        setBaseFrame(QRectF(m_base.x(), m_base.y() - m_base.height() / 2, m_base.width(), m_base.height() * 2));
        originalText = ui::frame(m_textView);
        ui::setFrame(m_textView,
                     QRectF(originalText.x(), originalText.y(), originalText.width(), 1.5 * originalText.height() + 4));
        isChange = reduce = true;
    }
    // When the text fits again, the saved frames return and both flags clear, so the next overflow
    // grows the bar anew.
    if (w <= textViewWidth && reduce) {
        setBaseFrame(originalKey);
        ui::setFrame(m_textView, originalText);
        isChange = reduce = false;
    }
}

// ---------------------------------------------------------------- CommentPaging

CommentPaging::CommentPaging(QObject *context, std::function<void(bool appended)> reload)
{
    // Pages are fetched with GET from video.comment, kPageSize rows each.
    PagedList::Setup setup(QStringLiteral("video.comment"), kPageSize, {kFirstPageIdentity, {}, kMorePageIdentity},
                           PagedList::Method::Get);
    // The query reads videoType and videoIds at each request, so they must be set before the first
    // page is asked for.
    setup.query = [this](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair()
            .add(QStringLiteral("commentType"), QStringLiteral("tolva"))
            .add(QStringLiteral("columnType"), videoType)
            .add(QStringLiteral("videoId"), videoIds)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), pageSize);
    };
    // The bound is the number of pages; a reply without it offers no further page.
    setup.read = [this, reload = std::move(reload)](const QJsonValue &reply) {
        const UserCommentModel page(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // The rows go into commentArr, and totalPage becomes the page bound.
        PagedList::Page rows = PagedList::rowsInto(commentArr, page.commentListArr, page.totalPage);
        // The returned apply runs reload after the rows are applied, with the same append flag.
        return PagedList::Page{rows.totalPage, [apply = rows.apply, reload](bool append) {
                                   apply(append);
                                   reload(append);
                               }};
    };
    setup.showsRows = [this] { return !commentArr.isEmpty(); };
    setup.busy = PagedList::Busy::None;
    m_pages = new PagedList(context, setup);
}

void CommentPaging::addFooter(ScrollView *list, std::function<void()> onPull)
{
    m_pages->addFooter(list, std::move(onPull));
}

RefreshControl *CommentPaging::footer() const
{
    return m_pages->footer();
}

void CommentPaging::requestFirstPage(bool newRound)
{
    if (newRound)
        m_pages->restart();
    else
        m_pages->load();
}

void CommentPaging::footRefreshing()
{
    m_pages->pullUp();
}
