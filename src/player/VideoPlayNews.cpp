// News mode of the video screen: the column's list under the player, and the next clip when
// one ends.
#include "AppTheme.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "NewsListAddress.h"
#include "NewsTableViewCell.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "VideoPlayViewController.h"

#include <QUrl>

namespace {

// Column word whose list takes three split tags and a GET request instead of the single-tag POST.
const QString kSports = QStringLiteral("sports");

// Openers hand the tag over percent-escaped; the query builder escapes it once again itself.
QString unescaped(const QString &tag)
{
    // For example "foot%20ball" becomes "foot ball", so the builder's own escaping leaves a single
    // level.
    return QUrl::fromPercentEncoding(tag.toUtf8());
}

} // namespace

NewsTableViewCell::NewsTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    createCellContents();
}

void NewsTableViewCell::createCellContents()
{
    // Both views are found again by tag, so kImageTag and kTitleTag must stay unique within
    // contentView.
    ImageView *picture = CustomControls::createImgView(QRectF(8, 8, 98, 62), QPixmap(), kImageTag);
    ui::addSubview(contentView(), picture);
    auto *title = new Label(QRectF(116, 16, DeviceProfile::current().width - 130, 46), contentView());
    // Zero lines lets a long title wrap inside the label's 46-point height.
    title->setNumberOfLines(0);
    ui::setBackgroundColor(title, Qt::transparent);
    ui::setTag(title, kTitleTag);
    title->setFont(ui::systemFont(14));
    title->setTextColor(QColor(Qt::gray));
}

void NewsTableViewCell::updateCellContentWithImage(const QString &image, const QString &title, bool isSelected)
{
    // An empty image string gives an empty QUrl, so only the default small picture is used.
    if (auto *picture = ui::viewWithTag<ImageView>(contentView(), kImageTag))
        picture->setImageWithUrl(image.isEmpty() ? QUrl() : QUrl(image),
                                 Images::named(QStringLiteral("Tolva_Default_Small")));
    if (auto *label = ui::viewWithTag<Label>(contentView(), kTitleTag)) {
        label->setText(title);
        // The playing row is drawn in the selection green, every other row gray.
        label->setTextColor(isSelected ? AppTheme::selectionGreen() : QColor(Qt::gray));
    }
}

void VideoPlayViewController::createInfoView()
{
    // The table is made before any request so the busy indicator and the reply have a view to use.
    createTableView();
    // Without a column word there is no list to ask for; the clip still plays.
    if (m_infoType == kSports)
        requestSportsRelatedData();
    else if (!m_infoType.isEmpty())
        requestWithItemType(m_infoSubType, kInfoListIdentity);
    // The player gets the screen's share record, which belongs to the first clip.
    if (m_moviePlayer)
        m_moviePlayer->movieNewsShareModel = m_newsShareModel;
    // Without a clip address there is nothing to resolve.
    if (const QString link = RecordJson::keyText(m_playLinkUrl); !link.isEmpty())
        requestPlaySourceWithType(QString(), link, QString(), QString(), kPlayVideoIdentity);
}

void VideoPlayViewController::createTableView()
{
    const qreal w = DeviceProfile::current().width;
    const qreal h = DeviceProfile::current().height;
    // The table fills the space under the player and the strip, less 44 points at the bottom.
    auto *table = new TableView(QRectF(0, kPlayerHeight + kStripHeight, w, h - kStripHeight - kPlayerHeight - 44),
                                TableView::Style::Plain);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent; // lines come with the rows
    table->separatorInsetLeft = 0;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    m_tableView = table;
}

void VideoPlayViewController::requestWithItemType(const QString &itemType, const QString &identity)
{
    // A loaded list blocks any further request; after a failure or an empty reply the list stays
    // empty and a later call asks again.
    if (!m_infoArr.isEmpty())
        return;
    // The sub type is stored before the request is built, since sportsTags reads the same field.
    m_infoSubType = itemType;
    const QString url = RequestQuery(composeListUrl(m_infoType))
                            .keyPair()
                            .add(QStringLiteral("columnType"), m_infoType)
                            .add(QStringLiteral("columnTag"), unescaped(itemType))
                            .add(QStringLiteral("pageNo"), 1)
                            .add(QStringLiteral("pageSize"), 300)
                            .url();
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, {}, identity);
    if (m_tableView)
        BusyHUD(m_tableView, true);
}

QStringList VideoPlayViewController::sportsTags(const QString &infoSubType)
{
    // For example "nba-west-hot" gives nba, west, hot; "nba-hot" gives nba, empty, hot; "nba"
    // gives nba and two empties. Parts after the third are dropped.
    const QString tag = unescaped(infoSubType);
    const QStringList parts = tag.split(u'-');
    if (parts.size() < 2)
        return {tag, QString(), QString()};
    if (parts.size() == 2)
        return {parts.at(0), QString(), parts.at(1)};
    return {parts.at(0), parts.at(1), parts.at(2)};
}

void VideoPlayViewController::requestSportsRelatedData()
{
    const QStringList tags = sportsTags(m_infoSubType);
    // sportsTags returns three entries in every case, so these at() calls stay in range.
    requestLevelSportsWithTags(tags.at(0), tags.at(1), tags.at(2), kInfoListIdentity);
}

void VideoPlayViewController::requestLevelSportsWithTags(const QString &columnTag, const QString &typeName,
                                                         const QString &tagName, const QString &identity)
{
    // Same guard as the single-tag request: once rows are loaded, nothing more is asked.
    if (!m_infoArr.isEmpty())
        return;
    const QString url = RequestQuery(composeListUrl(kSports))
                            .keyPair()
                            .add(QStringLiteral("columnType"), kSports)
                            .add(QStringLiteral("columnTag"), columnTag)
                            .add(QStringLiteral("typeName"), typeName)
                            .add(QStringLiteral("tagName"), tagName)
                            .add(QStringLiteral("pageSize"), 300)
                            .add(QStringLiteral("pageNo"), 1)
                            .url();
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
    if (m_tableView)
        BusyHUD(m_tableView, true);
}

void VideoPlayViewController::didReceiveNewsList(const QJsonValue &reply)
{
    // Without a table the reply is dropped and m_infoArr stays empty, so a later request can still
    // go out.
    if (!m_tableView)
        return;
    hideBusyHUDs(m_tableView);
    m_infoArr = InformationModel(CommonMethod::validateResult(reply, QStringLiteral("tolva"))).informationArr;
    // A default table's separator colour is read from a temporary and restored now that rows
    // exist; the table started with transparent ones.
    m_tableView->separatorColor = TableView().separatorColor;
    m_tableView->reloadData();
    // The saved selection is scrolled to the top only when it lies inside the new list.
    if (m_selectInfoCount >= 0 && m_selectInfoCount < m_infoArr.size())
        m_tableView->scrollToRowAtTop(IndexPath::forRow(m_selectInfoCount, 0), false);
}

void VideoPlayViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // Without a list the busy indicator would stay over the empty table.
    if (identity == kInfoListIdentity && m_tableView)
        hideBusyHUDs(m_tableView);
}

TableViewCell *VideoPlayViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // A reused cell is cast back; if none is free or the cast fails, a new one is built.
    auto *cell = qobject_cast<NewsTableViewCell *>(table->dequeueReusableCell(NewsTableViewCell::kIdentifier));
    if (!cell)
        cell = new NewsTableViewCell(NewsTableViewCell::kIdentifier);
    const int row = indexPath.row;
    // A row outside the list keeps whatever a reused cell last showed.
    if (row >= 0 && row < m_infoArr.size()) {
        const InformationListModel &item = m_infoArr.at(row);
        cell->updateCellContentWithImage(RecordJson::keyText(item.image), RecordJson::keyText(item.title),
                                         row == m_selectInfoCount);
    }
    return cell;
}

QWidget *VideoPlayViewController::viewForHeader(TableView *, int)
{
    const qreal w = DeviceProfile::current().width;
    // A fresh header view is built on every call.
    auto *header = new View(QRectF(0, 0, w, kNewsHeaderHeight));
    ui::setBackgroundColor(header, Qt::white);
    auto *label = new Label(QRectF(10, 0, w - 20, kNewsHeaderHeight), header);
    label->setTextColor(ui::rgb(51, 51, 51));
    label->setFont(ui::systemFont(15));
    label->setText(QStringLiteral("相关推荐"));
    auto *line = new View(QRectF(0, 39, w, 1), header);
    ui::setBackgroundColor(line, AppTheme::selectionGreen());
    return header;
}

void VideoPlayViewController::playNewsRow(int row, const QString &sourceKey)
{
    // row must lie inside m_infoArr; both callers check it before calling.
    requestPlaySourceWithType(QString(), RecordJson::keyText(m_infoArr.at(row).url), sourceKey, QString(),
                              kPlayVideoIdentity);
}

// The news share record stays the first clip's: a tap does not change it.
void VideoPlayViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= m_infoArr.size())
        return;
    // The selection is stored and the table reloaded first, so the tapped row turns green before
    // its clip is asked for.
    m_selectInfoCount = row;
    table->reloadData();
    // The old clip is stopped and its address cleared so it does not keep playing while the new
    // address is requested.
    if (MoviePlayer *player = backEnd()) {
        player->stop();
        player->setContentUrl(QString());
    }
    // A tap passes the row's website_en as source key; the automatic advance passes an empty one.
    playNewsRow(row, RecordJson::keyText(m_infoArr.at(row).website_en));
    table->scrollToRowAtTop(IndexPath::forRow(row, 0), false);
}

void VideoPlayViewController::currentMoviePlayDidFinish()
{
    if (!isNews() || m_infoArr.isEmpty())
        return;
    // There is no wrap: after the last row playback ends there, and a negative selection also
    // stops the advance.
    if (m_selectInfoCount < 0 || m_selectInfoCount + 1 >= m_infoArr.size())
        return;
    ++m_selectInfoCount;
    // Unlike a tap, the automatic advance moves the share record on to the new clip.
    if (m_moviePlayer)
        m_moviePlayer->movieNewsShareModel = m_infoArr.at(m_selectInfoCount);
    playNewsRow(m_selectInfoCount, QString());
    if (m_tableView) {
        // Scrolling is animated here, while a tap jumps without animation.
        m_tableView->scrollToRowAtTop(IndexPath::forRow(m_selectInfoCount, 0), true);
        m_tableView->reloadData();
    }
}
