// What a receiver sends on a casting connection, arriving in pieces as TCP hands it over: the
// first byte of the input chooses how many bytes each piece holds. After every piece the
// connection takes whole answers off the front of what it has, as it does when bytes arrive.
#include "FuzzSupport.h"

#include "ReceiverConnection.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0] % 64) + 1;
    QByteArray buffer;
    for (size_t at = 1; at < size; at += piece) {
        buffer.append(reinterpret_cast<const char *>(data + at), qsizetype(std::min(piece, size - at)));
        for (;;) {
            const qsizetype before = buffer.size();
            const ReceiverAnswer::Take taken = ReceiverAnswer::take(buffer);
            if (taken == ReceiverAnswer::Take::NeedMore) {
                // Waiting for more must keep every byte.
                if (buffer.size() != before)
                    std::abort();
                break;
            }
            // Whatever was taken made the buffer shorter, or the connection would spin.
            if (buffer.size() >= before)
                std::abort();
        }
    }
    return 0;
}
