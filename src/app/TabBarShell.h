#pragma once

#include "CustomTabBarViewController.h"
#include "ViewController.h"

#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class Window;

// The application delegate's tab-bar part: it builds the tabs and the window at the end of
// launch, keeps each tab's picture in step with the selection, and takes a re-selected tab
// back to its root screen. The application delegate derives from it.
class TabBarShell : public QObject, public TabBarControllerDelegate
{
    Q_OBJECT
public:
    TabBarShell();
    ~TabBarShell() override;

    // The module switches from the server; none when their request failed.
    std::optional<QMap<QString, QJsonValue>> plateDict;
    // The Live tab is on when the switches say "直播" = "0" (as text).
    bool isLiveSwitchedOn() const;

    // Builds the tabs, then the window around them, and shows it.
    void initBaseTabController();
    // The tabs alone, for a window of the caller's (the tour): the shell stays their delegate.
    std::unique_ptr<CustomTabBarViewController> makeTabBarController();

    // The pressed picture on the tab at the position, the normal one on every other tab.
    void changeTabItemState(int position);

    void tabBarControllerDidSelect(TabBarController *tabBarController, ViewController *selected) override;

    QPointer<CustomTabBarViewController> tabBarController;
    Window *window() const { return m_window.get(); }

    static constexpr int kTabImageTagBase = 100;

private:
    std::unique_ptr<Window> m_window;
};
