/*
 * Configures the shared behaviour list for favourites or recommendations: recommendTwin sets one
 * section and the empty-list message from the type, and sectionsOf hands every entry to that
 * single section.
 */
#include "MyRecommendViewController.h"

namespace {

BehaviorListViewController::Twin recommendTwin(const QString &type)
{
    BehaviorListViewController::Twin twin;
    twin.sections = 1;
    twin.refusedPullDownClose = 0.3;
    twin.lastPageFooterClose = 0;
    // Any type other than "collect" gets the recommendations message.
    twin.nothingToDelete = type == QLatin1String("collect") ? QStringLiteral("您还没有收藏记录哦~~")
                                                            : QStringLiteral("您还没有推荐记录哦~~");
    return twin;
}

} // namespace

MyRecommendViewController::MyRecommendViewController(const QString &type, const QString &title, QObject *parent)
    : BehaviorListViewController(type, title, recommendTwin(type), parent)
{}

QList<QList<MovieListModel>> MyRecommendViewController::sectionsOf(const MovieModel &model) const
{
    // Every entry, dated or not.
    return {model.listArray};
}
