// Feeds every file of the folders (or the files) named on the command line to the target once,
// for the normal build, which has no fuzzer runtime. A decoder that crashes, hangs or trips a
// sanitizer fails the run; the last input named on the console is the one.
#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
        } else if (QFileInfo::exists(path)) {
            files.append(path);
        }
    }
    files.sort();
    int fed = 0;
    for (const QString &path : std::as_const(files)) {
        if (QFileInfo(path).fileName().startsWith(u'.'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray input = file.readAll();
        std::fprintf(stderr, "replay: %s\n", qPrintable(path));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        ++fed;
    }
    std::printf("replay: %d inputs, no fault\n", fed);
    return fed > 0 ? 0 : 1;
}
