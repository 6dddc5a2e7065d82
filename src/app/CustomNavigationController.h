#pragma once

#include "ViewController.h"

// The navigation stack of one tab. Screens draw their own bars, so no system bar shows;
// rotation questions go to the screen on top.
class CustomNavigationController : public NavigationController
{
    Q_OBJECT
public:
    explicit CustomNavigationController(std::unique_ptr<ViewController> root, QObject *parent = nullptr);

    // Switches the edge swipe that pops the top screen on or off.
    void navigationCanDragBack(bool canDragBack);
};
