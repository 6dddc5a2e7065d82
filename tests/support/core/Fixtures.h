#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// A fixture file under tests/ (relative path), read whole; fails the test when missing.
QByteArray fixture(const QString &relativePath);

} // namespace TestSupport
