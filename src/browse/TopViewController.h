#pragma once

#include "CustomViewController.h"

// The top lists, opened by the category grid's first entry. For now a titled empty screen.
class TopViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit TopViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
