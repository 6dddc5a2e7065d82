#include "CustomNavigationController.h"

CustomNavigationController::CustomNavigationController(std::unique_ptr<ViewController> root, QObject *parent)
    : NavigationController(std::move(root), parent)
{
    // Formally shown so that the swipe back keeps working; there is no bar view to see.
    navigationBarHidden = false;
}

void CustomNavigationController::navigationCanDragBack(bool canDragBack)
{
    setInteractivePopGestureEnabled(canDragBack);
}
