#pragma once

#include "CustomViewController.h"

// The list screen of one catalogue column ("film", "tv", "arts", "anime", "documentary",
// "childTech", "older"), titled with the column's name. For now a titled empty screen.
class MovieViewController : public CustomViewController
{
    Q_OBJECT
public:
    // initWithType:
    explicit MovieViewController(const QString &type, QObject *parent = nullptr);
    void viewDidLoad() override;

    QString mType() const { return m_mType; }

private:
    QString m_mType;
};
