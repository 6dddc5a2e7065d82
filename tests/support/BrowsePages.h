#pragma once

// Shared set-up of the catalogue's list tests: canned list replies, the keys a request sent,
// and a column-like screen that holds tab pages under its bar.

#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "HttpServer.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace BrowseTest {

// A list reply of `count` rows "<prefix>1".."<prefix>count" out of totalPage pages; each row
// carries the fields of a video, a figure (lpic) and a celebrity (name, imageLink).
inline QByteArray listReply(int totalPage, int count = 30, const QString &prefix = QStringLiteral("片"))
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        const QString id = QString::number(9000 + i);
        list.append(QJsonObject{{"title", prefix + QString::number(i)},
                                {"name", prefix + QString::number(i)},
                                {"id", id},
                                {"videoId", QStringLiteral("vd") + id},
                                {"classId", "M"},
                                {"bpic", ""},
                                {"lpic", ""},
                                {"imageLink", ""},
                                {"playCount", QString::number(100 * i)}});
    }
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

// A reply of the given rows on one page.
inline QByteArray rowsReply(const QJsonArray &rows, int totalPage = 1)
{
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", rows}}}})
        .toJson(QJsonDocument::Compact);
}

inline QStringList queryKeys(const ServerRequest &request)
{
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

// A screen with the app's bar in a window of the device, holding pages under its bar as the
// column screen holds its tab pages.
struct ColumnHost
{
    explicit ColumnHost(const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
        , profile(profile)
    {
        auto root = std::make_unique<CustomViewController>();
        holder = root.get();
        window->setRootViewController(std::make_unique<CustomNavigationController>(std::move(root)));
        window->activateWindow();
    }

    // Takes the page, lays its view under the bar and loads it.
    template<class Page>
    Page *embed(std::unique_ptr<Page> made)
    {
        Page *page = made.get();
        holder->addChildViewController(std::move(made));
        ui::setFrame(page->view(), QRectF(0, 64, profile.width, profile.height - 64));
        ui::addSubview(holder->view(), page->view());
        return page;
    }

    ViewTest::TestWindow window;
    DeviceProfile profile;
    QPointer<CustomViewController> holder;
};

} // namespace BrowseTest
