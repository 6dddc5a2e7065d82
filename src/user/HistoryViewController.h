#pragma once

#include "BehaviorListViewController.h"

// The watch history: what the signed-in user played, today's videos in the first section and
// earlier ones in the second, each under its header. Its deletes always name "history" and
// tell the home to reload its recently-watched band.
class HistoryViewController : public BehaviorListViewController
{
    Q_OBJECT
public:
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr qreal kHeaderHeight = 42;

    // initWithType:withTitle:
    HistoryViewController(const QString &type, const QString &title, QObject *parent = nullptr);

    QString historyType() const { return behaviorType(); }
    QString historyTitle() const { return viewTitle(); }
    const QList<MovieListModel> &todayArr() const { return list(0); }
    const QList<MovieListModel> &historyArr() const { return list(1); }

    CollectionReusableView *viewForSupplementaryElement(CollectionView *, const QString &kind,
                                                        const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &layout, int section) override;

protected:
    QList<QList<MovieListModel>> sectionsOf(const MovieModel &model) const override;
    void registerViews(CollectionView *collectionView) override;
};
