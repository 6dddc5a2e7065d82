#include "Images.h"

#include "AppPaths.h"
#include "ArtworkDrawing.h"
#include "DeviceProfile.h"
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

namespace {

const QString kPrefix = QStringLiteral(":/images/");

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> c;
    static const bool cleared = [] {
        // Pixmaps must go while the application still stands, not with the statics.
        qAddPostRoutine([] { cache().clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return c;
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

// Vector artwork is drawn at build time at the usual scale (":/artwork/"); at another scale it
// is drawn once per size and kept in the cache folder, and later launches read that picture.
QPixmap renderSvg(const QString &path)
{
    const int scale = DeviceProfile::current().scale;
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
