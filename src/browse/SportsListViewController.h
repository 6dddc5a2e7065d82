#pragma once

#include "CollectionView.h"
#include "HomeRecommendHeadReusableView.h"
#include "TopicModels.h"
#include "ViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class ReplyRelay;

// Told of a tap in a sectioned sports list: a clip, or a section's "更多".
class SportsListDelegate
{
public:
    virtual ~SportsListDelegate() = default;
    virtual void sportsMoreListClick(const QString &label) { Q_UNUSED(label); }
    virtual void sportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index)
    {
        Q_UNUSED(item);
        Q_UNUSED(label);
        Q_UNUSED(index);
    }
};

// Sports news in sections, one per group the server returns for a tag, each headed by the
// group's name and "更多" and showing at most four clips. Not paged: every reply replaces all
// groups, and only the reply of the latest request applies (a tag the user has left is dropped).
class SportsListViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate,
                                 public HomeRecommendHeadDelegate
{
    Q_OBJECT
public:
    static inline const QString kInfoLevelType = QStringLiteral("INFO_LEVEL_TYPE");
    static inline const QString kInfoLevelTwoType = QStringLiteral("INFO_LEVEL_TWO_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("SportsCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr int kItemsPerSection = 4;
    static constexpr QSizeF kCellSize{149, 105};
    static constexpr qreal kHeaderHeight = 28;

    // initWithHeight:withType:
    SportsListViewController(qreal height, const QString &type, QObject *parent = nullptr);
    ~SportsListViewController() override;

    void viewDidLoad() override;

    void setSportsListDelegate(SportsListDelegate *delegate) { m_sportsListDelegate.set(delegate); }
    SportsListDelegate *sportsListDelegate() const { return m_sportsListDelegate.get(); }
    qreal viewHeight() const { return m_viewHeight; }
    QString sportsType() const { return m_sportsType; }
    const QStringList &sportsTagArr() const { return m_sportsTagArr; }
    const QMap<QString, QList<InformationListModel>> &sportsDict() const { return m_sportsDict; }
    CollectionView *collectionView() const { return m_collectionView; }

    // The groups of a tag (plain text). INFO_LEVEL_TYPE goes out only while no groups show;
    // INFO_LEVEL_TWO_TYPE always goes out.
    void requestSportsWithTags(const QString &tags, const QString &identity);
    // Empties the list at once.
    void updateSportsList();

    // The header's "更多".
    void moreMovieSelectWithType(const QString &label) override;

    // The grid.
    int numberOfSections(CollectionView *) override { return int(m_sportsTagArr.size()); }
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // A header's title: the label without any "足球-" when it names football.
    static QString headerTitle(const QString &label);

private:
    void createCollectionView();
    void received(ReplyRelay *relay, const QJsonValue &reply);
    void failed(ReplyRelay *relay);
    const InformationListModel *itemAt(const IndexPath &indexPath) const;

    WeakDelegate<SportsListDelegate> m_sportsListDelegate;
    qreal m_viewHeight = 0;
    QString m_sportsType;
    QStringList m_sportsTagArr;
    QMap<QString, QList<InformationListModel>> m_sportsDict;
    QPointer<CollectionView> m_collectionView;
    // The latest request's relay: a reply through any other is no longer wanted.
    QPointer<ReplyRelay> m_latest;
};
