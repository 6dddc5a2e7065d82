#pragma once

#include <QLoggingCategory>

#include <initializer_list>
#include <utility>

struct mpv_handle;

Q_DECLARE_LOGGING_CATEGORY(lcMovie)

// Every libmpv core of the app starts here: no configuration files, scripts, downloaders, key
// bindings or terminal, and no probing for hardware decoding, whatever the user has installed.
namespace MpvCore {

using Option = std::pair<const char *, const char *>;

// An initialised core with those defaults and then the options given; null when mpv cannot
// be created or started (the reason is logged).
mpv_handle *create(std::initializer_list<Option> options);

} // namespace MpvCore
