#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a core application object, a temporary app root (the
// stores read back from disk live there) and a silent console, made once per process.
namespace Fuzz {

void setUp();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A file of the app root's folders holding exactly these bytes.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace Fuzz

// A target defines this; libFuzzer calls it, and so does the corpus replay of the normal build.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
