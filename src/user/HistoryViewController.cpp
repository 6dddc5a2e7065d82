/*
 * Specializes the shared behavior list for watch history. historyTwin configures the base class,
 * and sectionsOf splits a model into today's and earlier entries. The header hooks register, size
 * and fill one HistoryCollectionReusableView per section, using the image and title lists from
 * ParsonalDefault indexed by section number.
 */
#include "HistoryViewController.h"

#include "DeviceProfile.h"
#include "HistoryCollectionReusableView.h"
#include "Images.h"
#include "ParsonalDefault.h"

namespace {

// Passed to the base constructor, so these settings are in place before any list is loaded or
// deleted from.
BehaviorListViewController::Twin historyTwin()
{
    BehaviorListViewController::Twin twin;
    twin.sections = 2;
    twin.refusedPullDownClose = 0;
    twin.lastPageFooterClose = 0.3;
    twin.deleteBehaviorType = QStringLiteral("history");
    twin.marksHistoryChange = true;
    twin.nothingToDelete = QStringLiteral("您还没有光影足迹哦~~~");
    return twin;
}

} // namespace

HistoryViewController::HistoryViewController(const QString &type, const QString &title, QObject *parent)
    : BehaviorListViewController(type, title, historyTwin(), parent)
{}

QList<QList<MovieListModel>> HistoryViewController::sectionsOf(const MovieModel &model) const
{
    // An entry without a time is in neither list, so it never shows here.
    return {model.todayArray, model.yestodayArray};
}

void HistoryViewController::registerViews(CollectionView *collectionView)
{
    collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [] {
        return new HistoryCollectionReusableView(QRectF(0, 0, DeviceProfile::current().width, kHeaderHeight));
    });
}

QSizeF HistoryViewController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int section)
{
    // An empty section gets a zero size, so its header is not laid out. With nothing watched
    // today, only the second header shows.
    return list(section).isEmpty() ? QSizeF() : QSizeF(DeviceProfile::current().width, kHeaderHeight);
}

CollectionReusableView *HistoryViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                           const QString &kind,
                                                                           const IndexPath &indexPath)
{
    if (kind != CollectionElementKind::Header)
        return nullptr;
    // The static cast relies on registerViews having registered this class for headers under
    // kHeaderIdentifier.
    auto *header = static_cast<HistoryCollectionReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    // value() yields an empty string for a section past the end of either list, rather than
    // failing.
    if (header)
        header->updataHeadViewWithImage(Images::named(ParsonalDefault::historyImageType().value(indexPath.section)),
                                        ParsonalDefault::historyTitleType().value(indexPath.section));
    return header;
}
