#pragma once

#include "CustomViewController.h"

// The prize-activity page, opened by a "PRIZE" banner poster and by the personal centre.
// For now a titled empty screen.
class ActivityViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit ActivityViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
