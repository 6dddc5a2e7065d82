#pragma once

#include "CustomViewController.h"

// The topics ("专题") screen, opened by the category grid. For now a titled empty screen.
class SpecialViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit SpecialViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
