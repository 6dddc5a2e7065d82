#pragma once

#include "View.h"

#include <QColor>

// The home's colours, shared by its module titles and section headers.
namespace HomeStyle {

inline QColor green()
{
    return ui::rgb(82, 182, 30);
}

inline QColor grey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

// The titles of the poster cells.
inline QColor darkGrey()
{
    return ui::rgb(43, 43, 43);
}

} // namespace HomeStyle
