#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What a video file holds, read with a libmpv core that has no audio or screen output: its
// length and, when asked, its first picture drawn through the core's software renderer. The
// core is in the movie module (see PlatformModules); without it every probe fails.
// Synchronous: it blocks its caller for as long as the file takes to open (the photo library
// runs it on a worker thread, never on the main one).
struct MpvMediaProbe
{
    double duration = 0; // seconds; 0 when the length is unknown
    QImage frame;        // the first picture, at its display size within maxFrame
    QString error;       // empty when the file opened

    static MpvMediaProbe probe(const QString &path, bool wantFrame, const QSize &maxFrame = QSize(640, 640),
                               int timeoutMs = 10000);
};
