/*
 * Builds the three kinds of row on the search screen. The hot-word row puts a title above a white
 * box that holds one picture button and four text buttons, each with its own label. m_buttons and
 * m_labels are filled in the same order, so a button's index is also its label's index. Filling a
 * row clears it, then writes the title and up to five words. A tap reads the word back from the
 * matching label, drops the position prefix and hands the word to the hot-search delegate. The
 * history and suggestion rows only set a label from one string.
 */
#include "SearchCells.h"

#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "RemoteModel.h"

#include <QUrl>

namespace {

QColor platformGrey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

qreal screenWidth()
{
    return DeviceProfile::current().width;
}

// The look every row of the search screen shares: clear, and no highlight when touched.
void plainRow(TableViewCell *cell)
{
    ui::setBackgroundColor(cell, Qt::transparent);
    cell->selectionEnabled = false;
}

} // namespace

SearchTableViewCell::SearchTableViewCell(QWidget *parent)
    : TableViewCell(kIdentifier, parent)
{
    plainRow(this);
    // Widths come from the screen width, with a 12 inset on each side; on a 375-wide screen, for
    // example, the title and the box are both 351 wide.
    const qreal w = screenWidth();
    m_title =
        CustomControls::createLabelWithFrame(QRectF(12, 0, w - 24, 27), ui::systemFont(15), platformGrey(), kTitleTag);
    m_title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(contentView(), m_title);

    const qreal boxWidth = w - 24;
    m_searchView = new View(QRectF(12, 27, boxWidth, 128));
    ui::setBackgroundColor(m_searchView, Qt::white);
    ui::addSubview(contentView(), m_searchView);

    // The picture takes the left 96 by 128 of the box. The badge sits at its bottom-left corner,
    // and the first word's label fills the rest of that bottom strip, but the label is hidden, so
    // it only keeps the word for btnClick.
    Button *picture =
        CustomControls::createBtnWithFrame(QRectF(0, 0, 96, 128), QFont(), QPixmap(), QString(), kPictureTag);
    picture->setAdjustsImageWhenHighlighted(false);
    ui::addSubview(m_searchView, picture);
    const QPixmap badgeImage = Images::named(QStringLiteral("Search_top"));
    const QSizeF badgeSize = badgeImage.deviceIndependentSize();
    auto *badge = new ImageView(badgeImage);
    ui::setFrame(badge, QRectF(0, 128 - badgeSize.height(), badgeSize.width(), badgeSize.height()));
    ui::addSubview(picture, badge);
    Label *firstWord = CustomControls::createLabelWithFrame(
        QRectF(badgeSize.width(), 128 - badgeSize.height(), 96 - badgeSize.width(), badgeSize.height()),
        ui::systemFont(12), Qt::white, kPictureTag + kLabelOffset);
    firstWord->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(picture, firstWord);
    firstWord->hide();
    connect(picture, &Button::clicked, this, [this, picture] { btnClick(picture); });
    // The picture must come first in both lists: btnClick relies on index 0 being the picture and
    // on the positions of the words.
    m_buttons.append(picture);
    m_labels.append(firstWord);

    // Four text buttons are stacked 32 high, starting at x 111, which is to the right of the
    // 96-wide picture. For example, i = 2 gives y 64, tag 23 and label tag 33.
    for (int i = 0; i < kWordsPerRow - 1; ++i) {
        auto *button = new Button(QRectF(111, 32 * i, boxWidth - 111, 32));
        ui::setTag(button, kPictureTag + 1 + i);
        ui::setBackgroundColor(button, Qt::transparent);
        ui::addSubview(m_searchView, button);
        auto *label = new Label(QRectF(0, 0, boxWidth - 111, 32));
        ui::setTag(label, kPictureTag + 1 + i + kLabelOffset);
        ui::setBackgroundColor(label, Qt::transparent);
        label->setTextAlignment(Qt::AlignLeft);
        label->setTextColor(platformGrey());
        ui::addSubview(button, label);
        connect(button, &Button::clicked, this, [this, button] { btnClick(button); });
        m_buttons.append(button);
        m_labels.append(label);
    }
}

void SearchTableViewCell::clear()
{
    m_title->setText(QString());
    // Only the picture button carries an image; the text buttons have none to reset.
    m_buttons.first()->setBackgroundImage(QPixmap());
    for (Label *label : std::as_const(m_labels))
        label->setText(QString());
}

void SearchTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    clear();
}

void SearchTableViewCell::updataSearchCellWithData(const QList<HotSearchListModel> &words, const QString &title)
{
    // Filled afresh: a slot the new words do not reach must not keep an earlier word.
    clear();
    m_title->setText(title);
    if (words.isEmpty())
        return;
    const HotSearchListModel &first = words.first();
    // A null link leaves the picture blank. A blank address still sets the default image, with an
    // empty URL.
    if (!first.imageLink.isNull()) {
        const QString address = RecordJson::keyText(first.imageLink).trimmed();
        m_buttons.first()->setBackgroundImageWithUrl(address.isEmpty() ? QUrl() : QUrl(address), Button::Normal,
                                                     Images::named(QStringLiteral("Tolva_Default_Small")));
    }
    m_labels.first()->setText(RecordJson::keyText(first.word));
    // Words after the fifth are ignored, and slots with no word stay blank from clear(). The text
    // carries a 1-based position: words.at(1) = "x" shows as "2. x".
    for (int i = 1; i < kWordsPerRow && i < words.size(); ++i)
        m_labels.at(i)->setText(QStringLiteral("%1. %2").arg(i + 1).arg(RecordJson::keyText(words.at(i).word)));
}

void SearchTableViewCell::btnClick(Button *button)
{
    const int index = int(m_buttons.indexOf(button));
    // A button that is not in this row is ignored.
    if (index < 0)
        return;
    QString word = m_labels.at(index)->text();
    // The prefix is always three characters, because positions run only from 2 to 5.
    if (index > 0)
        word = word.mid(3); // "n. " goes
    // A blank slot has no word to search.
    if (word.isEmpty())
        return;
    // The delegate is held weakly; when it has gone, the tap does nothing.
    if (HotSearchDelegate *d = m_hotSearchDelegate.get())
        d->hotSearchClickWithKey(word);
}

SearchHistoryTableViewCell::SearchHistoryTableViewCell(QWidget *parent)
    : TableViewCell(kIdentifier, parent)
{
    plainRow(this);
    const qreal w = screenWidth();
    m_box = new View(QRectF(13, 5, w - 26, 34));
    ui::setBackgroundColor(m_box, Qt::transparent);
    m_box->layer().borderWidth = 1;
    m_box->layer().borderColor = platformGrey();
    ui::addSubview(contentView(), m_box);
    m_label = new Label(QRectF(15, 0, w - 26, 34));
    ui::setTag(m_label, kLabelTag);
    ui::setBackgroundColor(m_label, Qt::transparent);
    ui::addSubview(m_box, m_label);
}

void SearchHistoryTableViewCell::updataHistoryCellData(const QString &text)
{
    m_label->setText(text);
}

SearchKeyTableViewCell::SearchKeyTableViewCell(QWidget *parent)
    : TableViewCell(kIdentifier, parent)
{
    plainRow(this);
    const qreal w = screenWidth();
    m_label = new Label(QRectF(26, 0, w / 2, 44));
    ui::setTag(m_label, kLabelTag);
    ui::setBackgroundColor(m_label, Qt::transparent);
    ui::addSubview(contentView(), m_label);
    m_image = new ImageView(Images::named(QStringLiteral("SearchKey")));
    // The mark is centred vertically at 22, half the label's 44 height. Its right edge sits 26
    // from the screen's right edge, matching the label's left inset.
    ui::setCenter(m_image, QPointF(w - 26 - m_image->width() / 2.0, 22));
    ui::addSubview(contentView(), m_image);
}

void SearchKeyTableViewCell::updataCellSearchKeyWithString(const QString &text)
{
    m_label->setText(text);
}
