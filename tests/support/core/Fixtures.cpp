#include "Fixtures.h"

#include <QFile>
#include <QTest>

namespace TestSupport {

QByteArray fixture(const QString &relativePath)
{
    QFile f(QStringLiteral(TOLVA_TEST_DATA_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("missing fixture %1").arg(f.fileName())), __FILE__, __LINE__);
        return {};
    }
    return f.readAll();
}

} // namespace TestSupport
