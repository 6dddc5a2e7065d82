#pragma once

#include "HttpClient.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Sends one prepared request and waits for its answer on the calling thread (the dongle's
// control page is asked from a worker thread). It refuses to send when the phone has no usable
// network and is not on a dongle's own Wi-Fi, and gives up three seconds before the request's
// own time-out. The two failures the user should see are posted as notifications, which the app
// shows as toasts on the main thread.
//
// One instance serves one request; it keeps nothing between requests.
class MyConnection
{
public:
    static inline const QString showWebErrorAlertView = QStringLiteral("showWebErrorAlertView");
    static inline const QString showTimeOut = QStringLiteral("showTimeOut");

    MyConnection() = default;
    MyConnection(const MyConnection &) = delete;
    MyConnection &operator=(const MyConnection &) = delete;

    // The body of the final response (after redirects), or nothing:
    // - no network and not on a dongle's Wi-Fi: nothing sent, showWebErrorAlertView posted;
    // - an HTTP status of 400 or more: showWebErrorAlertView posted;
    // - no answer before the deadline (the time-out less 3 s): the transfer is aborted and
    //   showTimeOut posted;
    // - any other failure of the transfer: nothing posted.
    std::optional<QByteArray> sendSynchronousRequest(const HttpRequest &request);

    // A network that reaches the internet, as the system reports it now (no traffic).
    static bool checkNetWork();

    static constexpr double kDeadlineMargin = 3.0;
};
