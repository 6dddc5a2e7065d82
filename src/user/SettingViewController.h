#pragma once

#include "CustomViewController.h"

// The app's settings, opened from the Personal tab. For now a titled empty screen.
class SettingViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit SettingViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
