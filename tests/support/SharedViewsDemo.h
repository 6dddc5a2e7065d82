#pragma once

#include <memory>

class ViewController;

// Screens that show the shared views on their own, for the tour's test.
namespace SharedViewsDemo {
// A five-tab pager with a filter button.
std::unique_ptr<ViewController> makeTabPager();
// A page with a share button that raises the share panel.
std::unique_ptr<ViewController> makeSharePanel();
// The first-launch guide over a blank screen, with eight interest tags.
std::unique_ptr<ViewController> makeGuide();

// Tags the tour taps: the tabs are kFirstTab + index.
constexpr int kFirstTab = 40;
constexpr int kFilterButton = 49;
constexpr int kShareButton = 60;
constexpr int kGuidePages = 70;
} // namespace SharedViewsDemo
