// A file of the Pictures folder as the photo library decodes it: the grid's square thumbnail
// and the viewer's picture fitted to the screen, each decoded at its shown size with the EXIF
// orientation applied. Any header, any claimed size.
#include "FuzzSupport.h"

#include "PhotoPictures.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>

namespace {

template<class Read>
void decode(const QByteArray &bytes, Read read)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const PhotoImage picture = read(reader);
    // Either a picture or a reason, never both nor neither.
    if (picture.image.isNull() == picture.error.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    decode(bytes, [](QImageReader &reader) {
        const PhotoImage square = PhotoPictures::thumbnail(reader, 150);
        if (!square.image.isNull() && square.image.size() != QSize(150, 150))
            std::abort();
        return square;
    });
    decode(bytes, [](QImageReader &reader) {
        const PhotoImage picture = PhotoPictures::fitted(reader, QSize(640, 1136));
        if (picture.image.width() > 640 || picture.image.height() > 1136)
            std::abort();
        return picture;
    });
    return 0;
}
