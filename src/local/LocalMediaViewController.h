#pragma once

#include "CustomViewController.h"

// The phone's own photos, videos and music, opened from the Personal tab. For now a titled empty screen.
class LocalMediaViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit LocalMediaViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
