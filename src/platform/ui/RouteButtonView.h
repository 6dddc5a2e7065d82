#pragma once

#include "View.h"

#include <QSizeF>

// Stands in for the phone's route button: a volume view with the picker of an outside
// playback route, whose own volume slider a screen may hide. This platform has no such
// routes, so the button is an inert placeholder: it keeps its place in a layout, draws
// nothing and lets touches through to the view it lies on.
class RouteButtonView : public View
{
    Q_OBJECT
public:
    // The size it fits to with its volume slider hidden: the route button alone.
    static constexpr QSizeF kRouteButtonSize{40, 40};
    static constexpr qreal kSliderWidth = 200;

    explicit RouteButtonView(QWidget *parent = nullptr);

    bool showsVolumeSlider = true;
    // Never: there is no outside playback route here.
    bool areWirelessRoutesAvailable() const { return false; }
    QSizeF sizeThatFits() const;
    void sizeToFit();
};
