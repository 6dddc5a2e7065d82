// A property list, XML or binary (the reader tells them apart by the first bytes), read as
// the app reads one; what reads back is written out again in both formats and read once more.
#include "FuzzSupport.h"

#include "Plist.h"

#include <QVariant>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    bool ok = false;
    const QVariant value = Plist::parse(Fuzz::bytes(data, size), &ok);
    if (!ok)
        return 0;
    for (const Plist::Format format : {Plist::Format::Binary, Plist::Format::Xml}) {
        const QByteArray written = Plist::serialize(value, format);
        if (written.isEmpty())
            continue;
        bool again = false;
        Plist::parse(written, &again);
        if (!again)
            std::abort(); // the writer made something its own reader refuses
    }
    return 0;
}
