/*
 * Lists an album's photos as a grid of thumbnail buttons, kPhotosPerRow to a table row, and opens
 * PhotoDetailViewController on the photo tapped. cellForRow builds each row once through buildRow,
 * and every thumbnail is loaded by a PhotoLibrary callback. Each button's tag carries its photo's
 * index, which viewPhotoDetail decodes to open the viewer at that photo on the same shared list.
 * An empty album shows a single row with the no-photos text.
 */
#include "PhotoViewController.h"

#include "Analytics.h"
#include "Controls.h"
#include "Images.h"
#include "LocalLog.h"
#include "PhotoDetailViewController.h"
#include "PhotoLibrary.h"
#include "Window.h"

// This defines the logging category that both local screens write to.
Q_LOGGING_CATEGORY(lcLocal, "tolva.local")

PhotoViewController::PhotoViewController(QObject *parent)
    : CustomViewController(parent)
{}

void PhotoViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(m_groupName);
    ui::setBackgroundColor(view(), Qt::white);
    // The table starts 44 points down, under the lower part of the 64-point bar.
    const QSize size = view()->size();
    // The height is reduced by the same 44 points, so the table's bottom stays on the view's
    // bottom edge.
    auto *table = new TableView(QRectF(0, 44, size.width(), size.height() - 44), TableView::Style::Plain);
    ui::setTag(table, kTableTag);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent;
    table->showsVerticalScrollIndicator = false;
    table->rowHeight = kRowHeight;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    // The bar stays in front of the table's top.
    if (m_viewNaviBar())
        m_viewNaviBar()->raise();
    m_table = table;
    table->reloadData();
}

void PhotoViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    Analytics::shared().beginLogPageView(kPageName);
    Application::shared().setStatusBarStyle(StatusBar::Style::LightContent);
    setNaviBarToolViewHidden();
}

void PhotoViewController::viewWillDisappear(bool animated)
{
    CustomViewController::viewWillDisappear(animated);
    Analytics::shared().endLogPageView(kPageName);
}

int PhotoViewController::numberOfRows(TableView *, int)
{
    const int n = photoCount();
    // The row count is the photo count divided by the row width, rounded up: 2 * kPhotosPerRow + 1
    // photos need 3 rows. An empty album still gets one row for the no-photos text.
    return n > 0 ? (n + kPhotosPerRow - 1) / kPhotosPerRow : 1;
}

qreal PhotoViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

QWidget *PhotoViewController::viewForFooter(TableView *, int)
{
    // The footer is an empty view of zero height, so nothing is drawn below the last row.
    return new View(QRectF());
}

qreal PhotoViewController::heightForFooter(TableView *, int)
{
    return 0;
}

void PhotoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Selecting a row does nothing; a tap on a photo is handled by its button.
    table->deselectRow(indexPath, true);
}

TableViewCell *PhotoViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Each row has an identifier of its own, so a row built once comes back for that row only.
    const QString identifier = QStringLiteral("cell%1").arg(indexPath.row);
    if (TableViewCell *cell = table->dequeueReusableCell(identifier))
        return cell;
    return buildRow(indexPath.row, identifier);
}

TableViewCell *PhotoViewController::buildRow(int row, const QString &identifier)
{
    auto *cell = new TableViewCell(identifier);
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::transparent);
    ui::setBackgroundColor(cell->contentView(), Qt::transparent);
    const int n = photoCount();
    // The count is read when the row is built, so a row cached under its identifier keeps the
    // photos it had then.
    if (n == 0) {
        Label *text = cell->textLabel();
        text->setText(kNoPhotosText);
        text->setFont(ui::systemFont(16, true));
        text->setTextColor(ui::rgb(170, 170, 170));
        text->setTextAlignment(Qt::AlignHCenter);
        return cell;
    }
    auto *rowView = new View(QRectF(0, 0, view()->width(), kRowHeight));
    for (int i = 0; i < kPhotosPerRow; ++i) {
        const int k = kPhotosPerRow * row + i;
        // The last row may be partial: the loop stops at the first index past the end of the
        // album.
        if (k >= n)
            break;
        auto *button = new Button;
        // Buttons sit side by side, each a kRowHeight square, after a 4-point left margin, and the
        // thumbnail inside is inset 4 points at 70 by 70.
        ui::setFrame(button, 4 + kRowHeight * i, 0, kRowHeight, kRowHeight);
        button->setBackgroundImage(Images::named(QStringLiteral("hot_bottom_line.png")), Button::Highlighted);
        // The tag is the album index plus kThumbnailTagBase, and it is the only link from a tap
        // back to its photo.
        ui::setTag(button, kThumbnailTagBase + k);
        connect(button, &Button::clicked, this, [this, button] { viewPhotoDetail(button); });
        auto *thumbnail = new ImageView;
        ui::setFrame(thumbnail, 4, 4, 70, 70);
        ui::addSubview(button, thumbnail);
        ui::addSubview(rowView, button);
        loadThumbnail(thumbnail, m_photoArray->at(k));
    }
    ui::addSubview(cell->contentView(), rowView);
    return cell;
}

void PhotoViewController::loadThumbnail(ImageView *slot, const QString &url)
{
    // A slot whose thumbnail cannot be read stays empty; its button still opens the viewer.
    PhotoLibrary::shared().thumbnail(url, slot, [slot](const PhotoImage &picture) {
        if (picture.image.isNull()) {
            qCInfo(lcLocal).noquote() << "error=" << picture.error;
            return;
        }
        slot->setImage(QPixmap::fromImage(picture.image));
    });
}

void PhotoViewController::viewPhotoDetail(QWidget *sender)
{
    // This undoes the tag offset set by buildRow. A tag below the base gives a negative k, which
    // is rejected.
    const int k = ui::tag(sender) - kThumbnailTagBase;
    // The index is checked against the count as the shared list stands now, not as it stood when
    // the row was built.
    if (!sender || k < 0 || k >= photoCount() || !navigationController())
        return;
    auto detail = std::make_unique<PhotoDetailViewController>();
    detail->setCurrentIndex(k);
    // The viewer gets the shared list itself, so it sees photos added while it is open.
    detail->setUrlArray(m_photoArray);
    detail->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(detail), true);
}
