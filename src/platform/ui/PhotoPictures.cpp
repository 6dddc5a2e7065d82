#include "PhotoPictures.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// The longest side a picture can have.
constexpr double kLargestSide = 32767;

// The picture's size as it is shown, and whether the file stores it turned by a quarter.
struct PictureTurn
{
    QSize shown;
    bool quarterTurn = false;
};

PictureTurn turnOf(QImageReader &reader)
{
    const QSize stored = reader.size();
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    return {turned ? stored.transposed() : stored, turned};
}

// Asks the decoder for the picture at the shown size given (the decoder scales before it turns).
void requestShownSize(QImageReader &reader, const PictureTurn &orientation, const QSize &shown)
{
    if (shown.isValid() && !shown.isEmpty() && shown != orientation.shown)
        reader.setScaledSize(orientation.quarterTurn ? shown.transposed() : shown);
}

} // namespace

namespace PhotoPictures {

QImage centredSquare(const QImage &image, int side)
{
    if (image.isNull() || side <= 0)
        return {};
    const QImage filled = qMin(image.width(), image.height()) == side
                              ? image
                              : image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (filled.width() < side || filled.height() < side)
        return {};
    return filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
}

PhotoImage thumbnail(QImageReader &reader, int side)
{
    reader.setAutoTransform(true);
    const PictureTurn orientation = turnOf(reader);
    if (!orientation.shown.isEmpty() && side > 0) {
        // Scaled to cover the square, proportions kept. A header may claim any size: beyond
        // what a picture can be, the decoder reads it as it is (and refuses what it cannot
        // allocate).
        const double scale = double(side) / qMin(orientation.shown.width(), orientation.shown.height());
        const double width = std::max<double>(side, std::ceil(orientation.shown.width() * scale));
        const double height = std::max<double>(side, std::ceil(orientation.shown.height() * scale));
        if (width <= kLargestSide && height <= kLargestSide)
            requestShownSize(reader, orientation, QSize(int(width), int(height)));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    const QImage square = centredSquare(image, side);
    if (square.isNull())
        return {{}, QStringLiteral("the picture has no square of %1 pixels").arg(side)};
    return {square, {}};
}

PhotoImage fitted(QImageReader &reader, const QSize &bounds)
{
    reader.setAutoTransform(true);
    const PictureTurn orientation = turnOf(reader);
    if (!orientation.shown.isEmpty() && !bounds.isEmpty() &&
        (orientation.shown.width() > bounds.width() || orientation.shown.height() > bounds.height()))
        requestShownSize(reader, orientation, orientation.shown.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    if (!bounds.isEmpty() && (image.width() > bounds.width() || image.height() > bounds.height()))
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {image, {}};
}

} // namespace PhotoPictures
