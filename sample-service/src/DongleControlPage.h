#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QThread;

// A stand-in for the control page a dongle serves on its own Wi-Fi hotspot, written from the
// page's interface alone: POST /cgi-bin/dmr.cgi with a JSON body naming a method. It answers
// scan-wifi from a scripted list of networks and get-wifi-status from a scripted sequence of
// join states; connect-wifi may change that sequence (a network joined with its password,
// refused with another). Every request is recorded as it arrived (connect-wifi with its SSID
// decoded) and checked against the contract's dongle entries, strictly: member order,
// compact body, string values. Violations go to the same reporter as the sample service's.
//
// It listens on 127.0.0.1 on a thread of its own, so it answers while a caller blocks; every
// method may be called from any thread.
class DongleControlPage
{
public:
    struct Request
    {
        QByteArray httpMethod;
        QString path;
        QByteArray target; // as sent, query included
        QByteArray contentType;
        QByteArray body;      // the bytes as sent
        QString method;       // "method" of the body; empty when unreadable
        QString ssid;         // connect-wifi: ssid0 decoded from hex
        QString password;     // connect-wifi: key0
        QStringList problems; // what breaks the contract; empty when nothing
    };

    DongleControlPage();
    ~DongleControlPage();
    DongleControlPage(const DongleControlPage &) = delete;
    DongleControlPage &operator=(const DongleControlPage &) = delete;

    // Port 0 picks a free one. Returns false when it cannot listen.
    bool start(quint16 port = 0);
    quint16 port() const { return listeningPort; }
    // http://127.0.0.1:<port>, the value for the app's "donglePage".
    QUrl url() const;

    // The networks scan-wifi lists, in order (each an inner array [ssid, signal, security]).
    void setScanList(const QStringList &ssids);
    // The "arguments" each get-wifi-status answers, one per query in turn; the last one
    // repeats. The default: not joined ({"ssid0":"","ssid":"","status":"DISCONNECTED"}).
    void setStatusSequence(const QList<QJsonObject> &arguments);
    // A network the dongle can join: connect-wifi with this SSID and password makes the next
    // status queries answer "SCANNING" once, then "COMPLETED" for it; another password for
    // it, "DISCONNECTED". A connect-wifi for a network not listed here changes nothing.
    void setJoinable(const QString &ssid, const QString &password);
    // The arguments of a join state as the dongle reports it.
    static QJsonObject statusArguments(const QString &ssid, const QJsonValue &status);

    // Replaces the whole reply body to one method ("scan-wifi" ...; empty: every method).
    void setReplyBody(const QString &method, const QByteArray &body);
    // Faults for one method's replies (empty: every method): no answer, malformed body, status.
    void setFault(const QString &method, const HttpFault &fault);
    void clearFaults();
    void releaseHeld();

    QList<Request> requests() const;
    // "get-wifi-status", "connect-wifi Home 12345678" ... in order; for reading test failures.
    QStringList requestLines() const;
    void clearRequests();

    // Requests off the contract, one line each.
    QStringList contractViolations() const;
    // While on, requests off the contract are recorded but not reported at the end.
    void setExpectOffContract(bool expect);

    // The checks, for one request as it arrived; also decodes its method, SSID and password.
    static Request inspect(const ServerRequest &request);

private:
    HttpReply answer(const ServerRequest &request);
    HttpReply normalReply(const Request &request);

    mutable QMutex mutex;
    QStringList scanList;
    QList<QJsonObject> statuses;
    qsizetype statusIndex = 0;
    QHash<QString, QString> joinable;
    QHash<QString, QByteArray> replyBodies;
    QHash<QString, HttpFault> faults;
    QList<Request> log;
    QList<QPair<QString, bool>> violations; // text, whether it was announced
    bool expectOffContract = false;

    quint16 listeningPort = 0;
    std::unique_ptr<QThread> thread;
    std::unique_ptr<HttpServer> server; // lives on the thread and is deleted there when it ends
};
