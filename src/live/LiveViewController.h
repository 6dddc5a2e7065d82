#pragma once

#include "CustomViewController.h"

// The Live tab's root screen; its tab exists only when the module switch turns it on. For now a titled empty screen.
class LiveViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit LiveViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
