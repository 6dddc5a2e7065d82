#pragma once

#include "TableView.h"

#include <QPixmap>
#include <QPointer>

class ImageView;
class Label;

// A menu row of the Personal tab: an icon and a title. Both are placed once, on the cell's
// size when it is made, as the rows are all of one size.
class ParsonalTableCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kIconTag = 60;
    static constexpr int kTitleTag = 61;
    // The size a cell has when it is made, before any table lays it out.
    static constexpr qreal kCreationHeight = 44;

    explicit ParsonalTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    ImageView *iconView() const { return m_icon; }
    Label *titleLabel() const { return m_title; }

    // The icon takes the picture's size about its centre.
    void setCellContentWithImage(const QPixmap &image, const QString &title);

private:
    QPointer<ImageView> m_icon;
    QPointer<Label> m_title;
};
