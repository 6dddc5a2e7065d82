/*
 * A comment table built over a CommentPaging object. That object holds the comment list, the video
 * type and the id, and fetches pages. When a page arrives the paging calls showPage, which reloads
 * the table and shows a toast if a replacing page leaves the list empty. Row heights come from
 * each comment's text, measured at the view's width.
 */
#include "MovieCommentView.h"

#include "CustomControls.h"
#include "RefreshControl.h"

MovieCommentView::MovieCommentView(const QRectF &frame, const QString &classType, const QString &videoId,
                                   QWidget *parent)
    : View(frame, parent)
    , m_paging(this, [this](bool appended) { showPage(appended); })
{
    m_tableView = new TableView(QRectF(0, 0, frame.width(), frame.height()), TableView::Style::Plain, this);
    ui::setBackgroundColor(m_tableView, Qt::transparent);
    m_tableView->scrollEnabled = true;
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();

    // A pull on the footer asks the paging for the next page.
    m_paging.addFooter(m_tableView, [this] { footRefreshing(); });

    m_paging.videoType = classType;
    m_paging.videoIds = videoId;
    requestUserCommentsWithType(classType, videoId, CommentPaging::kFirstPageIdentity);
}

void MovieCommentView::requestUserCommentsWithType(const QString &type, const QString &videoId, const QString &identity)
{
    // A first-page request is dropped once comments are held, so a repeated call cannot reset a
    // loaded list; a request for a further page always goes through.
    if (!m_paging.commentArr.isEmpty() && identity == CommentPaging::kFirstPageIdentity)
        return;
    m_paging.videoType = type;
    m_paging.videoIds = videoId;
    if (identity == CommentPaging::kFirstPageIdentity)
        m_paging.requestFirstPage(false);
    else
        m_paging.footRefreshing();
}

void MovieCommentView::footRefreshing()
{
    m_paging.footRefreshing();
}

void MovieCommentView::showPage(bool appended)
{
    if (m_tableView)
        m_tableView->reloadData();
    if (!appended && m_paging.commentArr.isEmpty())
        CustomControls::showProgressMessageInView(this, QStringLiteral("还没有人发表评论哦"));
}

qreal MovieCommentView::commmentCellHeightWithIndex(const IndexPath &indexPath) const
{
    const int row = indexPath.row;
    // A row outside the list gets the minimum height instead of reading past the end.
    if (row < 0 || row >= m_paging.commentArr.size())
        return UserCommentTableViewCell::kMinimumHeight;
    return UserCommentTableViewCell::commmentCellHeight(RecordJson::keyText(m_paging.commentArr.at(row).content),
                                                        width());
}

int MovieCommentView::numberOfRows(TableView *, int)
{
    return int(m_paging.commentArr.size());
}

qreal MovieCommentView::heightForRow(TableView *, const IndexPath &indexPath)
{
    return commmentCellHeightWithIndex(indexPath);
}

TableViewCell *MovieCommentView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const QString &identifier = UserCommentTableViewCell::kReuseIdentifier;
    // The cast yields null when nothing is queued for reuse or the cell is of another type; a new
    // cell is then made at the view's width.
    auto *cell = qobject_cast<UserCommentTableViewCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new UserCommentTableViewCell(identifier, width());
        cell->selectionEnabled = false;
    }
    ui::setBackgroundColor(cell, Qt::transparent);
    const int row = indexPath.row;
    // A row outside the list returns the cell unfilled.
    if (row >= 0 && row < m_paging.commentArr.size())
        cell->updataUserCommentCellWithData(m_paging.commentArr.at(row), commmentCellHeightWithIndex(indexPath));
    return cell;
}

void MovieCommentView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Rows are deselected at once, and a tap does nothing else.
    table->deselectRow(indexPath, false);
}
