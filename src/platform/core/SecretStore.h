#pragma once

#include <QString>

// Secrets (remembered passwords, tokens) by key, in the desktop's secret service through
// QtKeychain, under the service name "Tolva". Nothing here ever reaches the settings file or
// the console.
//
// The calls are synchronous and safe on the main thread: each keychain job runs on one
// long-lived worker thread (its own event loop drives the job) while the caller waits on a
// condition, so the caller's thread processes no events meanwhile. A job that has not ended
// after the wait limit reports TimedOut.
class SecretStore
{
public:
    enum class Error {
        None,
        NotFound,        // no secret under that key (get only; remove of a missing key is fine)
        NoSecretService, // no session bus, or nothing on it that keeps secrets
        AccessDenied,    // the keyring is locked or refused the access
        TimedOut,
        Other,
    };

    struct Result
    {
        Error error = Error::Other;
        QString message; // what went wrong, for the console and the user; never the secret
        QString value;   // the secret, for get()
        bool ok() const { return error == Error::None; }
    };

    static constexpr const char *kServiceName = "Tolva";

    explicit SecretStore(const QString &service = QString::fromLatin1(kServiceName), int waitLimitMs = 30000);

    Result set(const QString &key, const QString &secret) const;
    Result get(const QString &key) const;
    Result remove(const QString &key) const;

private:
    enum class Op { Set, Get, Remove };
    Result run(Op op, const QString &key, const QString &secret) const;

    QString service;
    int waitLimitMs;
};
