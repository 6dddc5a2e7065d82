#pragma once

#include "CustomViewController.h"

// The search screen, opened by the navigation bar's search button. For now a titled empty screen.
class SearchViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit SearchViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
