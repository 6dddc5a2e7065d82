#pragma once

#include "CustomViewController.h"

// The full recommended-for-you grid, opened by the "更多" of the home's module. For now a
// titled empty screen.
class RecommendForYouViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit RecommendForYouViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
