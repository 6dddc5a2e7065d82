#pragma once

#include "CustomViewController.h"

// The watch-history grid (history type "history"), for now a titled empty screen.
class HistoryViewController : public CustomViewController
{
    Q_OBJECT
public:
    // initWithType:withTitle:
    HistoryViewController(const QString &type, const QString &title, QObject *parent = nullptr);
    void viewDidLoad() override;

    QString historyType() const { return m_historyType; }
    QString historyTitle() const { return m_historyTitle; }

private:
    QString m_historyType;
    QString m_historyTitle;
};
