// A reply of the dongle's control page: the join status record, or the list record with the
// network names the set-up reads out of it.
#include "FuzzSupport.h"

#include "WifiRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size == 0)
        return 0;
    const QByteArray body = Fuzz::bytes(data + 1, size - 1);
    if (data[0] & 1) {
        const WifiResultVo status = WifiResultVo::initWithResponseData(body);
        if (status.arguments)
            (void)status.arguments->status.toVariant().toString();
    } else {
        const WifiListVo list = WifiListVo::initWithResponseData(body);
        for (const QString &name : list.names())
            (void)WifiListVo::cleanedName(name);
    }
    return 0;
}
