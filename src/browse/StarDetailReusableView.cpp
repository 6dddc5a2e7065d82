/*
 * Lays out the celebrity header once, with tagged labels and a hidden round portrait, then fills
 * them from a StarDetailModel in updataViewData. On each fill the introduction label's frame is
 * reset to the height that profileHeight measures. The grid's header size comes from the same
 * profileText and profileHeight, so the label and the header agree.
 */
#include "StarDetailReusableView.h"

#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"

#include <limits>

StarDetailReusableView::StarDetailReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    createStarImageView();
    createDetailInfoLbl();
}

QFont StarDetailReusableView::textFont()
{
    return ui::systemFont(15);
}

void StarDetailReusableView::createStarImageView()
{
    const qreal w = DeviceProfile::current().width;
    auto *portrait = new ImageView(this);
    // A width of 84 with a corner radius of 42 makes the portrait a circle; its left edge sits 131
    // points in from the right, at x 244 on a 375-wide screen.
    ui::setFrame(portrait, QRectF(w - 131, 17, 84, 84));
    ui::setTag(portrait, kPortraitTag);
    ui::setBackgroundColor(portrait, Qt::yellow);
    portrait->layer().cornerRadius = 42;
    portrait->layer().masksToBounds = true;
    portrait->layer().borderWidth = 1;
    portrait->layer().borderColor = Qt::gray;
    // Stays hidden until updataViewData has a model, so the empty header shows no yellow disc.
    portrait->hide();
}

void StarDetailReusableView::createDetailInfoLbl()
{
    const qreal w = DeviceProfile::current().width;
    const int tags[] = {kNameTag, kRegionTag, kBirthdayTag};
    // Rows start at y 25 and step by 26, so the three labels end at 25 + 3 × 26 = 103, which is
    // kProfileTop, where the introduction begins.
    for (int i = 0; i < 3; ++i) {
        Label *label = CustomControls::createLabelWithFrame(QRectF(7, 25 + 26 * i, w / 2, 26), textFont(), Qt::gray,
                                                            uint(tags[i]));
        label->setTextAlignment(Qt::AlignLeft);
        ui::addSubview(this, label);
    }
    Label *profile =
        CustomControls::createLabelWithFrame(QRectF(7, kProfileTop, w - 14, 0), textFont(), Qt::gray, kProfileTag);
    profile->setTextAlignment(Qt::AlignLeft);
    // Zero lines lets the label wrap to whatever height its frame is given; it starts at height 0.
    profile->setNumberOfLines(0);
    ui::addSubview(this, profile);
}

QString StarDetailReusableView::profileText(const StarDetailModel &model)
{
    return QStringLiteral("简介: %1\n\n相关影片").arg(RecordJson::keyText(model.profile));
}

qreal StarDetailReusableView::profileHeight(const QString &text)
{
    const qreal width = DeviceProfile::current().width - 14;
    // The height is unbounded, so the text wraps only on the width.
    return CommonMethod::sizeWithText(text, QSizeF(width, std::numeric_limits<float>::max()), textFont()).height();
}

void StarDetailReusableView::updataViewData(const StarDetailModel &model)
{
    const std::pair<int, QString> lines[] = {
        {kNameTag, QStringLiteral("姓名: %1").arg(RecordJson::keyText(model.name))},
        {kRegionTag, QStringLiteral("地区: %1").arg(RecordJson::keyText(model.region))},
        {kBirthdayTag, QStringLiteral("生日: %1").arg(RecordJson::keyText(model.birthday))},
    };
    for (const auto &[tag, text] : lines)
        if (auto *label = ui::viewWithTag<Label>(this, tag))
            label->setText(text);
    const QString profile = profileText(model);
    if (auto *label = ui::viewWithTag<Label>(this, kProfileTag)) {
        ui::setFrame(label, QRectF(7, kProfileTop, DeviceProfile::current().width - 14, profileHeight(profile)));
        label->setText(profile);
    }
    if (auto *portrait = ui::viewWithTag<ImageView>(this, kPortraitTag)) {
        portrait->show();
        MovieCollectionViewCell::loadPicture(portrait, model.image);
    }
}
