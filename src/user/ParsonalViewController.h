#pragma once

#include "CustomViewController.h"

// The Personal tab's root screen, the last tab. For now a titled empty screen.
class ParsonalViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit ParsonalViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
