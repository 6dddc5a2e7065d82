/*
 * Shows one tag's sports groups as a sectioned grid. A request for the tag's first 30 clips goes
 * out through a fresh ReplyRelay, and only the relay remembered as latest may apply its reply.
 * That reply replaces both the ordered group names, which become the sections, and the
 * name-to-clips map, then reloads the grid. Sections index the names and items index that name's
 * list, capped at four; itemAt is the one bounds check shared by drawing and tapping. Headers show
 * each group's name, and their 更多 taps go on to the delegate, as clip taps do.
 */
#include "SportsListViewController.h"

#include "BrowseLog.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "InformationCollectionViewCell.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"

SportsListViewController::SportsListViewController(qreal height, const QString &type, QObject *parent)
    : ViewController(parent)
    , m_viewHeight(height)
    , m_sportsType(type)
{}

SportsListViewController::~SportsListViewController() = default;

void SportsListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_sportsDict.clear();
    m_sportsTagArr.clear();
    createCollectionView();
}

void SportsListViewController::createCollectionView()
{
    const qreal width = DeviceProfile::current().width;
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(7, 5, 7, 5);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    layout.headerReferenceSize = QSizeF(width, kHeaderHeight);
    // The grid's height is the one given at construction, and its width is the screen's.
    m_collectionView = new CollectionView(QRectF(0, 0, width, m_viewHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new InformationCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [width] {
        return new HomeRecommendHeadReusableView(QRectF(0, 0, width, kHeaderHeight));
    });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
}

void SportsListViewController::requestSportsWithTags(const QString &tags, const QString &identity)
{
    // Any identity other than INFO_LEVEL_TWO_TYPE is dropped once groups show. After
    // updateSportsList empties the list, either identity goes out again.
    if (!m_sportsTagArr.isEmpty() && identity != kInfoLevelTwoType)
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("edit.feature.detail")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), QStringLiteral("sports"))
                            .add(QStringLiteral("tags"), tags)
                            .add(QStringLiteral("pageNo"), 1)
                            .add(QStringLiteral("pageSize"), 30)
                            .url();
    // Each request answers through its own relay; only the latest one's reply applies.
    auto *relay = new ReplyRelay(
        this, [this](const QJsonValue &reply, QObject *from) { received(static_cast<ReplyRelay *>(from), reply); },
        [this](QObject *from) { failed(static_cast<ReplyRelay *>(from)); });
    // The relay is remembered before sending, so an earlier request still in flight fails the
    // latest check in received and failed.
    m_latest = relay;
    manager.setRemoteDelegate(relay);
    manager.asyncGetRequestWithString(url, identity);
    BusyHUD(view(), true);
}

void SportsListViewController::received(ReplyRelay *relay, const QJsonValue &reply)
{
    // A reply for a superseded tag would overwrite the new tag's groups. It is dropped, and the
    // indicator is left for the latest request.
    if (relay != m_latest) {
        qCDebug(lcBrowse) << "dropped the groups of a tag no longer chosen";
        return;
    }
    hideBusyHUDs(view());
    const SportsTagModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    // Both are replaced together: sections come from dataArray and their clips from dataDict by
    // name. A name with no entry in the map gives an empty section.
    m_sportsDict = model.dataDict;
    m_sportsTagArr = model.dataArray;
    if (m_collectionView)
        m_collectionView->reloadData();
}

void SportsListViewController::failed(ReplyRelay *relay)
{
    // The request layer shows its toast; the list keeps what it shows, without an indicator.
    if (relay == m_latest)
        hideBusyHUDs(view());
}

void SportsListViewController::updateSportsList()
{
    // Both are cleared so the old tag's groups vanish at once, and so a first-load identity can go
    // out again.
    m_sportsDict.clear();
    m_sportsTagArr.clear();
    if (m_collectionView)
        m_collectionView->reloadData();
}

int SportsListViewController::numberOfItems(CollectionView *, int section)
{
    // An out-of-range section gives an empty name, and an unknown name gives an empty list, so the
    // count is 0. A group of 6 clips counts as 4.
    const QString label = m_sportsTagArr.value(section);
    return int(qMin<qsizetype>(kItemsPerSection, m_sportsDict.value(label).size()));
}

const InformationListModel *SportsListViewController::itemAt(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sportsTagArr.size())
        return nullptr;
    const auto found = m_sportsDict.constFind(m_sportsTagArr.at(indexPath.section));
    const int row = indexPath.item();
    // This uses the same four-item cap as numberOfItems, so a clip the grid never shows cannot be
    // reached.
    if (found == m_sportsDict.constEnd() || row < 0 || row >= qMin<qsizetype>(kItemsPerSection, found->size()))
        return nullptr;
    return &found->at(row);
}

CollectionViewCell *SportsListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<InformationCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell)
        return cell;
    if (const InformationListModel *item = itemAt(indexPath))
        cell->updateInfoCellWithImage(item->image, RecordJson::keyText(item->title));
    return cell;
}

QString SportsListViewController::headerTitle(const QString &label)
{
    // For example, "足球-英超" becomes "英超" while "篮球-常规赛" stays whole. A football label loses every
    // "足球-", but a label naming 足球 without the dash keeps it.
    if (!label.contains(QStringLiteral("足球")))
        return label;
    return QString(label).remove(QStringLiteral("足球-"));
}

CollectionReusableView *SportsListViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                              const QString &kind,
                                                                              const IndexPath &indexPath)
{
    if (kind != CollectionElementKind::Header)
        return nullptr;
    auto *header = static_cast<HomeRecommendHeadReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return header;
    ui::setBackgroundColor(header, Qt::transparent);
    if (indexPath.section >= 0 && indexPath.section < m_sportsTagArr.size()) {
        const QString label = m_sportsTagArr.at(indexPath.section);
        // The header is given both the trimmed title and the untrimmed label.
        header->updateCellDataWithTitle(headerTitle(label), label);
        header->setHomeRecommendHeadDelegate(this);
    }
    return header;
}

void SportsListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    const InformationListModel *found = itemAt(indexPath);
    if (!found)
        return;
    // The screen pushes another over this list: hand it copies.
    const InformationListModel item = *found;
    // itemAt returns an item only for a section in range, so this at() is within bounds.
    const QString label = m_sportsTagArr.at(indexPath.section);
    if (SportsListDelegate *delegate = m_sportsListDelegate.get())
        delegate->sportsClickToPlayWithData(item, label, indexPath.item());
}

void SportsListViewController::moreMovieSelectWithType(const QString &label)
{
    const QString copy = label;
    if (SportsListDelegate *delegate = m_sportsListDelegate.get())
        delegate->sportsMoreListClick(copy);
}
