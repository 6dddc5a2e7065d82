#pragma once

#include "BehaviorListViewController.h"

// The favourites ("collect") or the user's recommendations ("recommend") as one list in one
// section without a header; the history's twin.
class MyRecommendViewController : public BehaviorListViewController
{
    Q_OBJECT
public:
    // initWithType:withTitle:
    MyRecommendViewController(const QString &type, const QString &title, QObject *parent = nullptr);

    QString recommendType() const { return behaviorType(); }
    const QList<MovieListModel> &recommendArr() const { return list(0); }

protected:
    QList<QList<MovieListModel>> sectionsOf(const MovieModel &model) const override;
};
