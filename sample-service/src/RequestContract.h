#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One request of the interface contract (docs/interface/requests.json): what a sender puts on
// the wire, keys in the order sent and spelt as sent.
struct ContractRequest
{
    QString operation; // our name of a request that has no service name
    QString service;   // looked up in the service table
    QString path;      // fixed path; may hold one "{word}" piece
    QHash<QString, QStringList> pathValues;
    QString server;
    QStringList methods;
    QStringList identities;
    QString sender;
    bool hasQuery = false;
    QStringList query, optionalQuery;
    bool hasForm = false;
    QStringList form;
    QString body;
    QStringList bodyKeys;
    QHash<QString, QString> fixed;

    // "sender IDENTITY" or the operation, for messages.
    QString label() const;
    // "POST query appKey, appScrect, columnType", for messages.
    QString expectation() const;
    // Whether a path matches this request's path (a "{word}" piece matches one of its listed
    // words, or any word of letters when none are listed).
    bool matchesPath(const QString &requestPath) const;
};

// What a checked request looked like, independent of the HTTP layer.
struct ContractCall
{
    QByteArray method;
    QList<QPair<QString, QString>> query; // decoded, in order, empty items left out
    QByteArray contentType;
    QByteArray body;
};

class RequestContract
{
public:
    // The contract compiled into the sample library (the resource :/interface/requests.json).
    static const RequestContract &bundled();
    // Reads a contract; nothing (and the reason in error) when the text is not one.
    static std::optional<RequestContract> parse(const QByteArray &json, QString *error = nullptr);

    const QList<ContractRequest> &requests() const { return all; }
    // Every service name, sorted.
    QStringList serviceNames() const;
    // The requests of one service, or of one operation.
    QList<const ContractRequest *> ofService(const QString &name) const;
    QList<const ContractRequest *> ofOperation(const QString &name) const;

    QString appKey() const { return keyPairKey; }
    QString appScrect() const { return keyPairCode; }
    QString signingConstant() const { return playConstant; }
    QString signatureTimeFormat() const { return playTimeFormat; }
    QString serviceTablePath() const { return tablePath; }
    QString storePath() const { return lookupPath; }
    QString storeId() const { return lookupId; }
    QString successMessage() const { return successText; }

    // What is wrong with a call to one request; empty when it keeps the contract.
    QStringList problems(const ContractRequest &request, const ContractCall &call) const;

private:
    QList<ContractRequest> all;
    QString keyPairKey, keyPairCode, playConstant, playTimeFormat, tablePath, lookupPath, lookupId, successText;
};
