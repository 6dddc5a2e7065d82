// Draws the app's vector artwork at build time, so that a launch reads pictures instead of
// drawing them: render_artwork OUTDIR SCALE SVG... writes OUTDIR/<name>@<scale>x.png for each
// source and OUTDIR/artwork.qrc, which lists them under ":/artwork/".

#include "ArtworkDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the fonts of the artwork's texts
    const QStringList arguments = QCoreApplication::arguments();
    bool scaleOk = false;
    const int scale = arguments.value(2).toInt(&scaleOk);
    if (arguments.size() < 4 || !scaleOk || scale < 1 || scale > 3) {
        std::fprintf(stderr, "usage: render_artwork OUTDIR SCALE SVG...\n");
        return 2;
    }
    const QDir out(arguments[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_artwork: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    QString qrc = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/artwork\">\n");
    for (const QString &path : arguments.mid(3)) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) {
            std::fprintf(stderr, "render_artwork: %s is no drawing\n", qPrintable(path));
            return 1;
        }
        const QString name = QFileInfo(path).completeBaseName() + QStringLiteral("@%1x.png").arg(scale);
        // Written whole or not at all: an interrupted build leaves no half picture.
        QSaveFile file(out.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || !drawArtwork(svg, scale).save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "render_artwork: cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        qrc += QStringLiteral("    <file>%1</file>\n").arg(name.toHtmlEscaped());
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QSaveFile list(out.filePath(QStringLiteral("artwork.qrc")));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit()) {
        std::fprintf(stderr, "render_artwork: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
