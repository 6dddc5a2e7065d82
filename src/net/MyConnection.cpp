/*
 * Runs one blocking request through the shared HTTP client. It checks the network first and sends
 * with a shortened deadline. It turns every failure into an empty optional, posting a notification
 * only for the user-visible cases.
 */
#include "MyConnection.h"

#include "CommonMethod.h"
#include "HttpClient.h"
#include "NetLog.h"
#include "NotificationCenter.h"
#include "Reachability.h"

bool MyConnection::checkNetWork()
{
    return Reachability::isReachable();
}

std::optional<QByteArray> MyConnection::sendSynchronousRequest(const HttpRequest &request)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The request is refused only when both the reachability check and the dongle check fail.
    if (!checkNetWork() && !CommonMethod::checkBeamo()) {
        qCInfo(lcNet) << "no network and not on the dongle's Wi-Fi; not sent";
        center.post(showWebErrorAlertView);
        return std::nullopt;
    }

    // Example: a 10 s time-out gives a 7 s deadline. A time-out of 3 s or less, or NaN, fails the
    // test below and posts showTimeOut without sending.
    const double deadline = request.timeoutSeconds - kDeadlineMargin;
    if (!(deadline > 0)) {
        center.post(showTimeOut);
        return std::nullopt;
    }
    HttpRequest limited = request;
    limited.timeoutSeconds = deadline; // the client aborts the transfer when it passes
    const HttpResult result = HttpClient::shared().sendSync(limited);

    if (result.error == HttpResult::Error::TimedOut) {
        qCInfo(lcNet) << "no answer before the deadline";
        center.post(showTimeOut);
        return std::nullopt;
    }
    if (result.status >= 400) {
        // An error page is no answer to the control page's question.
        qCInfo(lcNet) << "answered with status" << result.status;
        center.post(showWebErrorAlertView);
        return std::nullopt;
    }
    // HttpStatus failures that reach this point have a status below 400, so their body is still
    // returned.
    if (result.ok() || result.error == HttpResult::Error::HttpStatus)
        return result.body;
    qCInfo(lcNet) << "transfer failed:" << result.errorString;
    return std::nullopt;
}
