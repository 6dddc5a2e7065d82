#pragma once

#include "CustomViewController.h"

// The custom channel: one tab per chosen tag, opened by the "更多" of the home's custom
// module and by the category grid. For now a titled empty screen.
class DesignViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit DesignViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};
