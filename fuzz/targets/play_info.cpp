// The dongle's play-information datagram, as it comes off the network, read into the report
// the remote control shows; the values the screen and the next seek use stay in range.
#include "FuzzSupport.h"

#include "PlayInfoReport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const std::optional<PlayInfoReport> report =
        PlayInfoReport::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!report)
        return 0;
    if (report->time < 0 || report->time > PlayInfoReport::kMaxSeconds)
        std::abort();
    if (report->duration && (*report->duration < 0 || *report->duration > PlayInfoReport::kMaxSeconds))
        std::abort();
    if (report->volume && (*report->volume < 0 || *report->volume > 100))
        std::abort();
    static_cast<void>(report->paused());
    return 0;
}
