#pragma once

#include "CustomViewController.h"

// The Recommend tab's root screen (the home). For now a titled empty screen.
class RecommendViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit RecommendViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
