#pragma once

#include "CustomViewController.h"

// The dongle's set-up wizard, opened from the Personal tab. For now a titled empty screen.
class DongleSetViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit DongleSetViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
