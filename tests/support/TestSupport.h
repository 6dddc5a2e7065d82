#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Shared helpers of the test executables.
namespace TestSupport {

// A fixture file under tests/ (relative path), read whole; fails the test when missing.
QByteArray fixture(const QString &relativePath);

// A PNG of one colour and size, for picture fixtures.
QByteArray solidPng(const QColor &color, const QSize &size);

} // namespace TestSupport
