#include "Images.h"

#include "AppPaths.h"
#include "ArtworkDrawing.h"
#include "DeviceProfile.h"
#include "PrebuiltArtwork.h"
#include "ProcessEnd.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QThreadPool>

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(":/images/");

QHash<QString, QPixmap> &cache()
{
    static Immortal<QHash<QString, QPixmap>> c;
    // Pixmaps go while the application still stands, not with the statics.
    static const bool cleared = (ProcessEnd::atEnd(ProcessEnd::Stage::Pictures, [] { cache().clear(); }), true);
    Q_UNUSED(cleared);
    return *c;
}

QString stemOf(QString name)
{
    for (const char *ext : {".png", ".jpg", ".jpeg"}) {
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            name.chop(int(qstrlen(ext)));
            break;
        }
    }
    if (name.endsWith(QLatin1String("@2x")) || name.endsWith(QLatin1String("@3x")))
        name.chop(3);
    return name;
}

QPixmap loadBitmap(const QString &path)
{
    QPixmap pix(path);
    if (pix.isNull())
        return pix;
    if (path.contains(QLatin1String("@2x.")))
        pix.setDevicePixelRatio(2);
    else if (path.contains(QLatin1String("@3x.")))
        pix.setDevicePixelRatio(3);
    return pix;
}

// Where the picture drawn from a vector source is kept: named by the source, the size in pixels
// and a hash of the source's content, so that a changed source is drawn anew.
QString keptArtworkPath(const QString &path, const QByteArray &source, const QSize &pixels)
{
    QString stem = QFileInfo(path).completeBaseName();
    for (QChar &c : stem) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            c = u'_';
    }
    const QByteArray hash = QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex().left(16);
    return AppPaths::cachesFile(QStringLiteral("artwork/%1-%2x%3-%4.png")
                                    .arg(stem)
                                    .arg(pixels.width())
                                    .arg(pixels.height())
                                    .arg(QLatin1String(hash)));
}

// Written off the main thread and atomically: a launch that ends meanwhile leaves no half file.
void keepArtwork(const QString &file, const QImage &image)
{
    QThreadPool::globalInstance()->start([file, image] {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
            qCInfo(lcUi) << "cannot keep the artwork picture" << file;
    });
}

struct PrebuiltTable
{
    const PrebuiltArtwork *rows = nullptr;
    int count = 0;
};

PrebuiltTable &prebuiltTable()
{
    static PrebuiltTable table;
    return table;
}

// The program's own pixels of the artwork at this scale, when it has them: the pixmap shares
// them, nothing is copied or decoded. A row that does not add up is passed over.
QPixmap prebuilt(const QString &stem, int scale)
{
    const PrebuiltTable &table = prebuiltTable();
    const QByteArray name = QStringLiteral("%1@%2x").arg(stem).arg(scale).toUtf8();
    for (int i = 0; i < table.count; ++i) {
        const PrebuiltArtwork &row = table.rows[i];
        if (name != row.name)
            continue;
        const auto format = QImage::Format(row.format);
        const qint64 bytes = qint64(row.width) * row.height * 4;
        if (row.width <= 0 || row.height <= 0 || row.end - row.pixels != bytes ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
            reinterpret_cast<quintptr>(row.pixels) % alignof(quint32) != 0) {
            qCWarning(lcUi) << "prebuilt artwork" << row.name << "does not add up";
            return {};
        }
        QImage image(row.pixels, row.width, row.height, row.width * 4, format);
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(std::move(image));
    }
    return {};
}

// Vector artwork is drawn at build time at the usual scale (":/artwork/", and for what a launch
// shows the program's own pixels); at another scale it is drawn once per size and kept in the
// cache folder, and later launches read that picture.
QPixmap renderSvg(const QString &path)
{
    const int scale = DeviceProfile::current().scale;
    if (QPixmap ready = prebuilt(QFileInfo(path).completeBaseName(), scale); !ready.isNull())
        return ready;
    const QString built = QStringLiteral(":/artwork/%1@%2x.png").arg(QFileInfo(path).completeBaseName()).arg(scale);
    if (QFile::exists(built)) {
        QPixmap pix(built);
        if (!pix.isNull()) {
            pix.setDevicePixelRatio(scale);
            return pix;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray source = file.readAll();
    QSvgRenderer svg(source);
    if (!svg.isValid())
        return {};
    const QSize pixels = svg.defaultSize() * scale;
    const QString kept = keptArtworkPath(path, source, pixels);
    QImage img;
    if (QImageReader reader(kept, "png"); reader.canRead() && reader.size() == pixels)
        img = reader.read();
    if (img.isNull() || img.size() != pixels) {
        img = drawArtwork(svg, scale);
        keepArtwork(kept, img);
    }
    img.setDevicePixelRatio(scale);
    return QPixmap::fromImage(img);
}

QPixmap lookUp(const QString &name)
{
    for (const QString &candidate : {name, name + QStringLiteral(".png"), name + QStringLiteral("@2x.png")}) {
        const QString path = kPrefix + candidate;
        if (QFile::exists(path) && !candidate.endsWith(QLatin1String(".svg")))
            return loadBitmap(path);
    }
    const QString svg = kPrefix + stemOf(name) + QStringLiteral(".svg");
    if (QFile::exists(svg))
        return renderSvg(svg);
    return {};
}

} // namespace

void registerPrebuiltArtwork(const PrebuiltArtwork *table, int count)
{
    prebuiltTable() = {table, table ? std::max(count, 0) : 0};
}

const PrebuiltArtwork *registeredPrebuiltArtwork(int *count)
{
    if (count)
        *count = prebuiltTable().count;
    return prebuiltTable().rows;
}

QPixmap Images::named(const QString &name)
{
    if (name.isEmpty())
        return {};
    auto it = cache().constFind(name);
    if (it != cache().constEnd())
        return *it;
    QPixmap pix = lookUp(name);
    if (pix.isNull())
        qCWarning(lcUi) << "no image named" << name;
    cache().insert(name, pix);
    return pix;
}

bool Images::exists(const QString &name)
{
    return !lookUp(name).isNull();
}

QSizeF Images::pointSize(const QPixmap &image)
{
    return image.isNull() ? QSizeF() : image.deviceIndependentSize();
}

QPixmap Images::withColor(const QColor &color, const QSizeF &size)
{
    const int scale = DeviceProfile::current().scale;
    QPixmap pix((size * scale).toSize().expandedTo(QSize(1, 1)));
    pix.fill(color);
    pix.setDevicePixelRatio(scale);
    return pix;
}

QStringList Images::resourceNames()
{
    QStringList names;
    const QDir dir(kPrefix);
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
        names << stemOf(file.endsWith(QLatin1String(".svg")) ? file.chopped(4) : file);
    return names;
}

void Images::clearCache()
{
    cache().clear();
}

void Images::release(const QString &name)
{
    const auto it = cache().constFind(name);
    if (it == cache().constEnd())
        return;
    const QImage image = it->toImage(); // shares the pixmap's pixels
    cache().erase(it);
    const auto *bits = image.constBits();
    const PrebuiltTable &table = prebuiltTable();
    for (int i = 0; i < table.count; ++i) {
        const PrebuiltArtwork &row = table.rows[i];
        if (bits < row.pixels || bits >= row.end)
            continue;
        // Whole pages only: the program's neighbouring data stays. They are clean pages of the
        // program file, so dropping them loses nothing.
        const auto page = quintptr(sysconf(_SC_PAGESIZE));
        const quintptr first = (quintptr(row.pixels) + page - 1) / page * page;
        const quintptr last = quintptr(row.end) / page * page;
        if (last > first && madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0)
            qCInfo(lcUi) << "cannot give back the memory of" << name;
        return;
    }
}
