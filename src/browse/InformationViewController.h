#pragma once

#include "CustomViewController.h"

// The news list of one column ("information", "sports", "joy"), titled with the column's
// name; it starts with no items. For now a titled empty screen.
class InformationViewController : public CustomViewController
{
    Q_OBJECT
public:
    // initWithType:
    explicit InformationViewController(const QString &type, QObject *parent = nullptr);
    void viewDidLoad() override;

    QString iType() const { return m_iType; }

private:
    QString m_iType;
};
