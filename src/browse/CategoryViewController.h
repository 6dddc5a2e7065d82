#pragma once

#include "CustomViewController.h"

// The Category tab's root screen. For now a titled empty screen.
class CategoryViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit CategoryViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
