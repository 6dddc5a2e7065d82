#pragma once

#include "Fixtures.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Shared helpers of the test executables.
namespace TestSupport {

// A PNG of one colour and size, for picture fixtures.
QByteArray solidPng(const QColor &color, const QSize &size);

} // namespace TestSupport
