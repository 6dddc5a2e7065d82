/*
 * Shows an on-demand video's play sources as a table inside a module page, one row per source,
 * together with the row cell it uses. requestVodDetailsWithType sends a signed detail request
 * through a new ReplyRelay, and only the newest relay's reply that carries the detail identity is
 * used. didReceiveDetail builds the detail record, refills the app's celebrity names from its
 * actors, keeps the source list and reloads the table. Each row shows a source's key, and a tap
 * passes the whole record and the row to the module's delegate.
 */
#include "VodDetailViewController.h"

#include "AppManager.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"

namespace {
const QString kCellId = QStringLiteral("VodDetailID");
const QString kDetailIdentity = QStringLiteral("DETAIL_TYPE");
} // namespace

VodDetailTableViewCell::VodDetailTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    selectionEnabled = false;
    // The cell spans the device width at a height of 44, and both labels take this height.
    resize(int(DeviceProfile::current().width), 44);
    createCellContent();
}

void VodDetailTableViewCell::createCellContent()
{
    const qreal w = DeviceProfile::current().width;
    const qreal h = height();
    // With a width of 320, the title runs from x 23 to about 129.7, and the right-aligned message
    // from 137 (320 − 23 − 160) to 297.
    auto *title = new Label(QRectF(23, 0, w / 3, h), contentView());
    ui::setBackgroundColor(title, Qt::transparent);
    title->setTextColor(QColor(Qt::gray));
    title->setFont(ui::systemFont(15));
    ui::setTag(title, kTitleTag);
    auto *message = new Label(QRectF(width() - 23 - w / 2, 0, w / 2, h), contentView());
    ui::setBackgroundColor(message, Qt::transparent);
    message->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    message->setTextColor(QColor(Qt::gray));
    message->setFont(ui::systemFont(15));
    ui::setTag(message, kMessageTag);
}

// The second argument is ignored, so only the title label is filled and the message label stays
// empty.
void VodDetailTableViewCell::updataCellDataWithSoucreTitle(const QString &title, const QString &)
{
    if (auto *label = ui::viewWithTag<Label>(contentView(), kTitleTag))
        label->setText(title);
}

VodDetailViewController::VodDetailViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("VodDetailViewController"), height, parent)
{}

void VodDetailViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    // The list starts empty, so the table has no rows until a detail reply arrives.
    m_sourceArr.clear();
    auto *table = new TableView(QRectF(0, 0, DeviceProfile::current().width, pageHeight()), TableView::Style::Plain);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    m_tableView = table;
}

void VodDetailViewController::requestVodDetailsWithType(const QString &type, const QString &videoId,
                                                        const QString &identity)
{
    record(QStringLiteral("requestVodDetailsWithType"), {type, videoId, identity});
    // A request without either value could only come back empty.
    if (type.isEmpty() || videoId.isEmpty())
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.detail")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), type)
                            .add(QStringLiteral("id"), videoId)
                            .url();
    // Each request gets its own relay, and a reply counts only while its relay is still
    // m_latestRequest. A slower reply to an earlier request is dropped, and so is a reply with
    // another identity.
    auto *relay = new ReplyRelay(this, [this, identity](const QJsonValue &reply, QObject *from) {
        if (from == m_latestRequest && identity == kDetailIdentity)
            didReceiveDetail(reply);
    });
    m_latestRequest = relay;
    // The manager sends its reply to this relay, which is made its delegate just before the
    // request.
    manager.setRemoteDelegate(relay);
    manager.asyncGetRequestWithString(url, identity);
}

void VodDetailViewController::didReceiveDetail(const QJsonValue &reply)
{
    // The record is built from the reply's "video" part as CommonMethod::validateResult returns
    // it.
    m_vListModel = MovieListModel(CommonMethod::validateResult(reply, QStringLiteral("video")));
    AppManager::instance().refillStarNameArray(RecordJson::keyText(m_vListModel.actor));
    // A record without details leaves an empty list, so the table shows no rows.
    m_sourceArr = m_vListModel.details.value_or(QList<MoviePlayDetailModel>());
    if (m_tableView)
        m_tableView->reloadData();
}

void VodDetailViewController::createSperateLineInView(QWidget *contentView)
{
    // Reused cells keep their content view, and the tag check stops a second line being added.
    if (ui::viewWithTag(contentView, kLineTag))
        return;
    const qreal w = DeviceProfile::current().width;
    // The line is half a point high, from y 44.5 to 45, across the full device width.
    auto *line = new View(QRectF(0, 44.75 - 0.25, w, 0.5), contentView);
    ui::setBackgroundColor(line, ui::rgb(200, 199, 204));
    ui::setTag(line, kLineTag);
}

TableViewCell *VodDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<VodDetailTableViewCell *>(table->dequeueReusableCell(kCellId));
    if (!cell)
        cell = new VodDetailTableViewCell(kCellId);
    ui::setBackgroundColor(cell, Qt::transparent);
    // The range check guards the list lookup; the row's title is the source's key read as text.
    if (indexPath.row >= 0 && indexPath.row < m_sourceArr.size())
        cell->updataCellDataWithSoucreTitle(RecordJson::keyText(m_sourceArr.at(indexPath.row).key), QString());
    createSperateLineInView(cell->contentView());
    return cell;
}

void VodDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    // Only a delegate that implements VodDetailDelegate is told, and it gets the whole detail
    // record and the row, not the source entry.
    if (auto *screen = dynamic_cast<VodDetailDelegate *>(moduleDelegate()))
        screen->vodMovieSelectWithIndex(m_vListModel, indexPath.row);
}
