#include "MpvCore.h"

#include <mpv/client.h>

#include <clocale>

Q_LOGGING_CATEGORY(lcMovie, "tolva.platform.movie")

mpv_handle *MpvCore::create(std::initializer_list<Option> options)
{
    // Qt has set the locale from the environment by now; mpv parses numbers with the C one.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *mpv = mpv_create();
    if (!mpv) {
        qCCritical(lcMovie) << "mpv could not be created";
        return nullptr;
    }
    const Option defaults[] = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"terminal", "no"},
        {"gpu-hwdec-interop", "no"}, // no hardware decoding here: do not probe for it
    };
    const auto apply = [mpv](const Option &option) {
        if (mpv_set_option_string(mpv, option.first, option.second) < 0)
            qCWarning(lcMovie) << "mpv refused the option" << option.first << option.second;
    };
    for (const Option &option : defaults)
        apply(option);
    for (const Option &option : options)
        apply(option);
    if (mpv_initialize(mpv) < 0) {
        qCCritical(lcMovie) << "mpv could not start";
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}
