#pragma once

#include "Controls.h"
#include "TableView.h"

#include <QPointer>

// One row of a topic column: the album's wide picture (tag 14) over its name (tag 15).
class SpecialTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kPictureTag = 14;
    static constexpr int kNameTag = 15;

    explicit SpecialTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    ImageView *pictureView() const { return m_picture; }
    Label *nameLbl() const { return m_name; }

    // The picture address goes to the image loader as it is: the page has already chosen it.
    void updataCellWithImageString(const QString &address, const QString &title);

private:
    void createCellContent();

    QPointer<ImageView> m_picture;
    QPointer<Label> m_name;
};
