#include "FuzzSupport.h"

#include "AppPaths.h"
#include "FileUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace Fuzz {

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Thousands of inputs a second: the console would cost more than the decoding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "tolva-fuzz";
    static char *argv[] = {name, nullptr};
    static auto app = std::make_unique<QCoreApplication>(argc, argv);
    // A root of its own, in memory when the machine has one, so file stores cost little.
    static QTemporaryDir root(QDir(FileUtil::throwawayParent()).filePath(QStringLiteral("tolva-fuzz-XXXXXX")));
    AppPaths::setRoot(root.path());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort(); // the harness itself is broken, not the decoder
    file.write(bytes);
}

} // namespace Fuzz
