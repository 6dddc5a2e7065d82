/*
 * Loads the request contract from JSON and checks calls against its entries. parse() turns the
 * constants and the requests array into ContractRequest values and rejects the whole contract when
 * a constant, a server, a name or a method is missing; bundled() parses the built-in resource
 * once. problems() compares one call's method, content type, query, form or part names and fixed
 * values with one entry and returns readable sentences, empty when the call conforms.
 */
#include "RequestContract.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

// A non-array value gives an empty list; non-string items become empty strings.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

QString decode(QByteArray bytes, bool plusIsSpace)
{
    // Plus becomes a space before percent-decoding, so an escaped plus survives: a+b%2Bc decodes
    // to "a b+c".
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The pairs of a url-encoded form, decoded, in order.
QList<QPair<QString, QString>> formPairs(const QByteArray &body)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &piece : body.split('&')) {
        // Empty pieces, as from a doubled or trailing ampersand, are skipped; a piece without = is
        // a key with an empty value.
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        pairs.append(
            {decode(eq < 0 ? piece : piece.left(eq), true), decode(eq < 0 ? QByteArray() : piece.mid(eq + 1), true)});
    }
    return pairs;
}

// Field names of a multipart body, in order.
QStringList partNames(const QByteArray &body)
{
    // Only each part's name is taken, case-insensitively; reading the body as Latin-1 maps every
    // byte of file contents to a character.
    static const QRegularExpression name(QStringLiteral("Content-Disposition:\\s*form-data;\\s*name=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    auto it = name.globalMatch(QString::fromLatin1(body));
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

QStringList keysOf(const QList<QPair<QString, QString>> &pairs)
{
    QStringList keys;
    for (const auto &pair : pairs)
        keys.append(pair.first);
    return keys;
}

// Missing, unexpected, repeated and reordered keys of one part of a call ("query", "form" ...).
void checkKeys(const QString &where, const QStringList &expected, const QStringList &optional, const QStringList &sent,
               QStringList &problems)
{
    QStringList repeated, unexpected, missing;
    QSet<QString> seen;
    // The first occurrence of a key is judged expected or unexpected; each later one is listed as
    // repeated, once per extra occurrence.
    for (const QString &key : sent) {
        if (seen.contains(key))
            repeated.append(key);
        else if (!expected.contains(key))
            unexpected.append(key);
        seen.insert(key);
    }
    // Optional keys are never reported missing.
    for (const QString &key : expected)
        if (!seen.contains(key) && !optional.contains(key))
            missing.append(key);
    auto add = [&](const char *what, const QStringList &keys) {
        if (!keys.isEmpty())
            problems.append(QStringLiteral("%1 %2 %3 %4")
                                .arg(QLatin1String(what), where, QLatin1String(keys.size() == 1 ? "key" : "keys"),
                                     keys.join(QStringLiteral(", "))));
    };
    add("missing", missing);
    add("unexpected", unexpected);
    add("repeated", repeated);
    qsizetype last = -1;
    QString lastKey;
    QSet<QString> ordered;
    // Only the first occurrence of each expected key counts, unexpected keys are skipped, and the
    // first inversion ends the check: with expected a, b, c and sent b, a the sentence is "query
    // key a out of order (sent after b)".
    for (const QString &key : sent) {
        const qsizetype at = expected.indexOf(key);
        if (at < 0 || ordered.contains(key))
            continue;
        ordered.insert(key);
        if (at < last) {
            problems.append(QStringLiteral("%1 key %2 out of order (sent after %3)").arg(where, key, lastKey));
            return;
        }
        last = at;
        lastKey = key;
    }
}

} // namespace

QString ContractRequest::label() const
{
    // parse() rejects entries with neither a service nor an operation, so a parsed entry's label
    // is not empty.
    if (!service.isEmpty())
        return service;
    return operation;
}

QString ContractRequest::expectation() const
{
    QString keys;
    // Names in optionalQuery get a trailing question mark whichever list is shown; an empty list
    // reads "none".
    auto list = [this](const QStringList &names) {
        QStringList marked;
        for (const QString &name : names)
            marked.append(optionalQuery.contains(name) ? name + u'?' : name);
        return marked.isEmpty() ? QStringLiteral("none") : marked.join(QStringLiteral(", "));
    };
    // Same precedence as problems(): a form first, then multipart parts, else the query.
    if (hasForm)
        keys = QStringLiteral("form: ") + list(form);
    else if (body == QLatin1String("multipart"))
        keys = QStringLiteral("parts: ") + list(bodyKeys);
    else
        keys = QStringLiteral("query: ") + list(query);
    QString who = sender;
    if (!identities.isEmpty())
        who += u' ' + identities.join(u'/');
    // With sender s and identities x and y it reads "s x/y GET|POST, query: a, b?"; a blank sender
    // with no identities falls back to the label.
    return QStringLiteral("%1 %2, %3").arg(who.trimmed().isEmpty() ? label() : who.trimmed(), methods.join(u'|'), keys);
}

bool ContractRequest::matchesPath(const QString &requestPath) const
{
    // Only the first brace pair is a placeholder; without one the path must match exactly, and an
    // unclosed brace matches nothing.
    const qsizetype open = path.indexOf(u'{');
    if (open < 0)
        return path == requestPath;
    const qsizetype close = path.indexOf(u'}', open);
    if (close < 0)
        return false;
    const QString prefix = path.left(open);
    const QString suffix = path.mid(close + 1);
    if (!requestPath.startsWith(prefix) || !requestPath.endsWith(suffix) ||
        requestPath.size() <= prefix.size() + suffix.size())
        return false;
    const QString word = requestPath.mid(prefix.size(), requestPath.size() - prefix.size() - suffix.size());
    const QStringList allowed = pathValues.value(path.mid(open + 1, close - open - 1));
    if (!allowed.isEmpty())
        return allowed.contains(word);
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return plainWord.match(word).hasMatch();
}

const RequestContract &RequestContract::bundled()
{
    // Built once on first call; an unreadable or invalid resource is logged and gives an empty
    // contract whose lookups find nothing.
    static const RequestContract contract = [] {
        QFile file(QStringLiteral(":/interface/requests.json"));
        QString error;
        std::optional<RequestContract> read;
        if (file.open(QIODevice::ReadOnly))
            read = parse(file.readAll(), &error);
        else
            error = QStringLiteral("the resource is missing");
        if (!read) {
            qCCritical(lcSample).noquote() << "request contract unusable:" << error;
            return RequestContract();
        }
        return *read;
    }();
    return contract;
}

std::optional<RequestContract> RequestContract::parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!doc.isObject())
        return fail(parseError.errorString());
    const QJsonObject root = doc.object();
    const QJsonObject constants = root.value("constants").toObject();
    RequestContract contract;
    contract.keyPairKey = constants.value("keyPair").toObject().value("appKey").toString();
    contract.keyPairCode = constants.value("keyPair").toObject().value("appScrect").toString();
    contract.playConstant = constants.value("playSignature").toObject().value("constant").toString();
    contract.playTimeFormat = constants.value("playSignature").toObject().value("timeFormat").toString();
    contract.tablePath = constants.value("serviceTable").toObject().value("path").toString();
    contract.lookupPath = constants.value("store").toObject().value("path").toString();
    contract.lookupId = constants.value("store").toObject().value("id").toString();
    contract.successText = constants.value("successMessage").toString();
    // All eight constants must be non-empty; a missing object or a non-string value reads as empty
    // and fails here.
    for (const QString &value :
         {contract.keyPairKey, contract.keyPairCode, contract.playConstant, contract.playTimeFormat, contract.tablePath,
          contract.lookupPath, contract.lookupId, contract.successText})
        if (value.isEmpty())
            return fail(QStringLiteral("a constant is missing"));
    const QJsonArray requests = root.value("requests").toArray();
    if (requests.isEmpty())
        return fail(QStringLiteral("no requests"));
    for (const QJsonValue &value : requests) {
        const QJsonObject o = value.toObject();
        ContractRequest request;
        request.operation = o.value("operation").toString();
        request.service = o.value("service").toString();
        request.path = o.value("path").toString();
        const QJsonObject pathValues = o.value("pathValues").toObject();
        for (auto it = pathValues.begin(); it != pathValues.end(); ++it)
            request.pathValues.insert(it.key(), strings(it.value()));
        request.server = o.value("server").toString();
        request.methods = o.value("method").toString().split(u'|', Qt::SkipEmptyParts);
        request.identities = strings(o.value("identities"));
        request.sender = o.value("sender").toString();
        // Presence of the key, even with an empty list, is what switches problems() to form
        // checking.
        request.hasQuery = o.contains("query");
        request.query = strings(o.value("query"));
        request.optionalQuery = strings(o.value("optionalQuery"));
        request.hasForm = o.contains("form");
        request.form = strings(o.value("form"));
        request.body = o.value("body").toString();
        request.bodyKeys = strings(o.value("bodyKeys"));
        const QJsonObject fixed = o.value("fixed").toObject();
        for (auto it = fixed.begin(); it != fixed.end(); ++it)
            request.fixed.insert(it.key(), it.value().toString());
        if (request.server.isEmpty() || (request.service.isEmpty() && request.operation.isEmpty()))
            return fail(QStringLiteral("a request without a server, service or operation"));
        // Only datagram entries may have no method; the field is split on | with empty pieces
        // dropped.
        if (request.methods.isEmpty() && request.server != QLatin1String("datagram"))
            return fail(QStringLiteral("no method for ") + request.label());
        contract.all.append(request);
    }
    return contract;
}

QStringList RequestContract::serviceNames() const
{
    QStringList names;
    for (const ContractRequest &request : all)
        if (!request.service.isEmpty() && !names.contains(request.service))
            names.append(request.service);
    names.sort();
    return names;
}

QList<const ContractRequest *> RequestContract::ofService(const QString &name) const
{
    // The pointers refer into all and stay valid while this contract lives unchanged.
    QList<const ContractRequest *> found;
    for (const ContractRequest &request : all)
        if (request.service == name)
            found.append(&request);
    return found;
}

QList<const ContractRequest *> RequestContract::ofOperation(const QString &name) const
{
    QList<const ContractRequest *> found;
    // Entries with a service are skipped even when their operation matches.
    for (const ContractRequest &request : all)
        if (request.service.isEmpty() && request.operation == name)
            found.append(&request);
    return found;
}

QStringList RequestContract::problems(const ContractRequest &request, const ContractCall &call) const
{
    QStringList problems;
    if (!request.methods.contains(QString::fromLatin1(call.method)))
        problems.append(
            QStringLiteral("method %1, expected %2").arg(QString::fromLatin1(call.method), request.methods.join(u'|')));

    // Lowercased so the prefix tests match in any case; parameters after the type, such as a
    // charset, still pass.
    const QByteArray type = call.contentType.toLower();
    QList<QPair<QString, QString>> sent = call.query;
    if (request.hasForm) {
        // A form request expects no query, so every query key is unexpected. The form is read only
        // from a url-encoded body; any other type leaves sent empty, and then every form key is
        // missing too.
        checkKeys(QStringLiteral("query"), {}, {}, keysOf(call.query), problems);
        sent = type.startsWith("application/x-www-form-urlencoded") ? formPairs(call.body)
                                                                    : QList<QPair<QString, QString>>();
        if (!call.body.isEmpty() && !type.startsWith("application/x-www-form-urlencoded"))
            problems.append(QStringLiteral("body is not a url-encoded form"));
        checkKeys(QStringLiteral("form"), request.form, {}, keysOf(sent), problems);
    } else {
        checkKeys(QStringLiteral("query"), request.query, request.optionalQuery, keysOf(call.query), problems);
        if (request.body == QLatin1String("multipart")) {
            if (!type.startsWith("multipart/form-data"))
                problems.append(QStringLiteral("body is not multipart"));
            checkKeys(QStringLiteral("part"), request.bodyKeys, {}, partNames(call.body), problems);
        } else if (!call.body.isEmpty() && (request.body.isEmpty() || request.body == QLatin1String("none"))) {
            problems.append(QStringLiteral("unexpected body"));
        }
    }

    // Values are checked on the pairs checked above: the form's for a form request, else the
    // query's.
    const QStringList expectedKeys = request.hasForm ? request.form : request.query;
    // A key-pair key is compared with its constant only when the entry expects that key;
    // otherwise, as for any key, a fixed value of the entry must match exactly.
    for (const auto &[key, value] : sent) {
        // The key pair's values are the contract's constants; they are keys, so never repeated here.
        if ((key == QLatin1String("appKey") || key == QLatin1String("AppKey")) && expectedKeys.contains(key)) {
            if (value != keyPairKey)
                problems.append(QStringLiteral("wrong value of %1").arg(key));
        } else if (key == QLatin1String("appScrect") && expectedKeys.contains(key)) {
            if (value != keyPairCode)
                problems.append(QStringLiteral("wrong value of %1").arg(key));
        } else if (auto it = request.fixed.find(key); it != request.fixed.end() && value != it.value()) {
            // Only the contract's own value is shown: a sent value may be a user's secret.
            problems.append(key == QLatin1String("token")
                                ? QStringLiteral("token is not the fixed value")
                                : QStringLiteral("%1 is not the fixed \"%2\"").arg(key, it.value()));
        }
    }
    return problems;
}
