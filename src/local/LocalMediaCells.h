#pragma once

#include "CollectionView.h"
#include "TableView.h"

class ImageView;
class Label;

// An album of the local media browser's grid: the album frame, the album's poster inside it
// and the name under it.
class LocalCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kFrameTag = 10, kPosterTag = 11, kNameTag = 12;
    static inline const QSize kSize{94, 115};

    explicit LocalCollectionViewCell(QWidget *parent = nullptr);
    void setCollectionCellDataWithImage(const QPixmap &poster, const QString &title);
    ImageView *posterView() const { return m_poster; }
    Label *nameLabel() const { return m_name; }

private:
    void createCellContent();
    ImageView *m_frame = nullptr;
    ImageView *m_poster = nullptr;
    Label *m_name = nullptr;
};

// A row of the song list (picture at the left, title, then the artist) and, with a wider
// picture, of the video list (title, then the length).
class LocalTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kPictureTag = 10, kTitleTag = 11, kNameTag = 12;

    explicit LocalTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void updataCellWithImage(const QPixmap &image, const QString &title, const QString &name);
    ImageView *picture() const { return m_picture; }
    Label *title() const { return m_title; }
    Label *name() const { return m_name; }

protected:
    // The picture's frame; the labels start 8 points right of it.
    LocalTableViewCell(const QString &reuseIdentifier, const QRectF &pictureFrame, QWidget *parent);

private:
    void createCellContent(const QRectF &pictureFrame);
    ImageView *m_picture = nullptr;
    Label *m_title = nullptr;
    Label *m_name = nullptr;
};

class LocalVideoTableViewCell : public LocalTableViewCell
{
    Q_OBJECT
public:
    explicit LocalVideoTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
};
