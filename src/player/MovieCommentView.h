#pragma once

#include "CommentCells.h"
#include "PagedList.h"
#include "TableView.h"
#include "View.h"

#include <QPointer>

// The full-screen player's read-only comment panel: the video's comments page by page, a
// pull-up footer for further pages, a toast when there are none. It reports nothing back.
// A comment write's reply goes to its sender, the details module, so the panel never sees one.
class MovieCommentView : public View, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // initWithFrame:withClassType:withVideoId: — asks for the first page at once.
    MovieCommentView(const QRectF &frame, const QString &classType, const QString &videoId, QWidget *parent = nullptr);

    TableView *tableView() const { return m_tableView; }
    RefreshControl *footerControl() const { return m_paging.footer(); }
    const QList<UserCommentListModel> &commentArr() const { return m_paging.commentArr; }
    QString videoType() const { return m_paging.videoType; }
    QString videoIds() const { return m_paging.videoIds; }
    quint64 pageCount() const { return m_paging.pages().pageCount(); }
    quint64 lTotalPage() const { return m_paging.pages().totalPage(); }

    // The first page only while the list is empty; a further page always.
    void requestUserCommentsWithType(const QString &type, const QString &videoId, const QString &identity);
    void footRefreshing();
    qreal commmentCellHeightWithIndex(const IndexPath &indexPath) const;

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
    // A replaced list that is empty says so.
    void showPage(bool appended);

    QPointer<TableView> m_tableView;
    CommentPaging m_paging;
};
