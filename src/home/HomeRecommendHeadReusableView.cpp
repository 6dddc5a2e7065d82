/*
 * Builds a section header as one full-width button holding a green title over the left half and a
 * grey "更多" in the right third. Taps go, with the stored section code, to a weakly held delegate.
 * updateCellDataWithTitle finds the labels again by their tags, fills them and records the code;
 * until it runs, taps are dropped.
 */
#include "HomeRecommendHeadReusableView.h"

#include "CustomControls.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"

HomeRecommendHeadReusableView::HomeRecommendHeadReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    createCellContent();
}

void HomeRecommendHeadReusableView::createCellContent()
{
    // h is the frame height the constructor set before calling here, so the 22-high row sits at
    // the bottom. For example, h = 40 puts it at y 18.
    const qreal w = DeviceProfile::current().width, h = height();
    Button *row = CustomControls::createBtnWithFrame(QRectF(7, h - 22, w - 14, 22), ui::systemFont(17), QPixmap(),
                                                     QString(), kMoreButtonTag);
    row->setAdjustsImageWhenHighlighted(false);
    connect(row, &Button::clicked, this, [this, row] { moreMovieClick(row); });
    ui::addSubview(this, row);

    const qreal bw = row->width();
    Label *title = CustomControls::createLabelWithFrame(QRectF(0, 0, bw / 2, 22), ui::systemFont(17),
                                                        HomeStyle::green(), kTitleLabelTag);
    title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(row, title);

    // Starts at two thirds of the row and stops 4 short of its right end, so the right-aligned
    // text keeps off the edge.
    Label *more = CustomControls::createLabelWithFrame(QRectF(bw * 2 / 3, 0, bw / 3 - 4, 22), ui::systemFont(17),
                                                       HomeStyle::grey(), kMoreLabelTag);
    more->setTextAlignment(Qt::AlignRight);
    ui::addSubview(row, more);
}

void HomeRecommendHeadReusableView::updateCellDataWithTitle(const QString &title, const QString &type)
{
    m_headType = type;
    m_hasData = true;
    if (auto *label = ui::viewWithTag<Label>(this, kTitleLabelTag))
        label->setText(title);
    if (auto *label = ui::viewWithTag<Label>(this, kMoreLabelTag))
        label->setText(QStringLiteral("更多"));
}

void HomeRecommendHeadReusableView::moreMovieClick(Button *)
{
    // A header that never got its section has no code to report.
    if (!m_hasData)
        return;
    if (HomeRecommendHeadDelegate *d = m_homeRecommendHeadDelegate.get())
        d->moreMovieSelectWithType(m_headType);
}
