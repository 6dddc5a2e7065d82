#pragma once

#include "TableView.h"

// A news row: the clip's picture and its title, green while it plays.
class NewsTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NewsIdentifier");
    static constexpr int kImageTag = 10;
    static constexpr int kTitleTag = 11;

    explicit NewsTableViewCell(const QString &reuseIdentifier);
    void updateCellContentWithImage(const QString &image, const QString &title, bool isSelected);

private:
    void createCellContents();
};
