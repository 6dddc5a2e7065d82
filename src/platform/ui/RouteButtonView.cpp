/*
 * Sizes the inert route button: the button alone, or widened by the slider width when the volume
 * slider shows (240 by 40).
 */
#include "RouteButtonView.h"

RouteButtonView::RouteButtonView(QWidget *parent)
    : View(parent)
{
    ui::setUserInteractionEnabled(this, false);
}

QSizeF RouteButtonView::sizeThatFits() const
{
    if (!showsVolumeSlider)
        return kRouteButtonSize;
    return {kSliderWidth + kRouteButtonSize.width(), kRouteButtonSize.height()};
}

void RouteButtonView::sizeToFit()
{
    const QSizeF size = sizeThatFits();
    resize(qRound(size.width()), qRound(size.height()));
}
