// The client's declared addresses and shared constants against the interface contract
// (docs/interface/requests.json), which neither the client nor the sample service owns: a path
// or service name spelt differently here would reach no server.
#include "ServiceConstants.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// Reads the contract from the data directory fixed at build time. A missing or unreadable file, or
// one that is not a JSON object, gives an empty object, which initTestCase turns into a failure.
QJsonObject readContract()
{
    QFile file(QStringLiteral(TOLVA_TEST_DATA_DIR "/../docs/interface/requests.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const QJsonObject &contract()
{
    // The file is read once, at the first call, and the same object serves every later call.
    static const QJsonObject root = readContract();
    return root;
}

QJsonArray requests()
{
    // An absent "requests" key gives an empty array, so every check built on it would see no
    // requests.
    return contract().value("requests").toArray();
}

// "server path" of every request with a fixed path.
QSet<QString> contractPaths()
{
    QSet<QString> paths;
    // Requests with no path or an empty one are skipped. The server name is prefixed, so the same
    // path on two servers gives two entries.
    for (const QJsonValue &request : requests())
        if (const QString path = request["path"].toString(); !path.isEmpty())
            paths.insert(request["server"].toString() + u' ' + path);
    return paths;
}

// A value of the contract's "constants": constant("store", "id"), or constant("successMessage").
QString constant(const char *group, const char *key = nullptr)
{
    const QJsonValue value = contract().value("constants").toObject().value(QLatin1String(group));
    // With a key, the group must be an object holding that key; without one, the group itself must
    // be text. Anything else gives an empty string, which sharedConstantsAreTheContracts rejects.
    return key ? value.toObject().value(QLatin1String(key)).toString() : value.toString();
}

} // namespace

class ContractTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void declaredPathsAreInTheContract_data();
    void declaredPathsAreInTheContract();
    void everyContractPathIsDeclared();
    void serviceNamesAreTheContracts();
    void sharedConstantsAreTheContracts_data();
    void sharedConstantsAreTheContracts();

private:
    // The fixed paths the client declares, with the server each goes to.
    static QList<std::pair<QString, QString>> declaredPaths();
};

QList<std::pair<QString, QString>> ContractTest::declaredPaths()
{
    using namespace ServiceConstants;
    // The compose entries are this prefix plus a file name. {column} is kept as written, so the
    // contract must spell that template the same way.
    const QString compose(composePathPrefix);
    return {
        {"api", QString(initPath)},
        {"api", QString(allTagPath)},
        {"api", QString(menuConfigPath)},
        {"api", QString(tagVideoPath)},
        {"api", QString(posterPath)},
        {"api", QString(launcherIndexPath)},
        {"api", QString(allWordsPath)},
        {"api", QString(starProfilesPath)},
        {"api", compose + QStringLiteral("{column}.json")},
        {"api", compose + QStringLiteral("sports.json")},
        {"api", QString(openLoginPath)},
        {"api", QString(modifyNickPath)},
        {"api", QString(modifyPwdPath)},
        {"api", QString(modifyAvatarPath)},
        {"ad", QString(adInfoPath)},
        {"play", QString(playApiPath)},
        {"static", QString(staticConfigPath)},
        {"prize", QString(prizePagePath)},
    };
}

void ContractTest::initTestCase()
{
    // Fails the run at once when the contract is empty. Otherwise everyContractPathIsDeclared
    // could pass by comparing against nothing.
    QVERIFY2(!requests().isEmpty(), "docs/interface/requests.json is missing or unreadable");
}

void ContractTest::declaredPathsAreInTheContract_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    for (const auto &[server, path] : declaredPaths())
        QTest::newRow(qPrintable(path)) << server << path;
}

void ContractTest::declaredPathsAreInTheContract()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    // Server and path are matched together, so the right path under the wrong server still fails.
    QVERIFY2(contractPaths().contains(server + u' ' + path),
             qPrintable(QStringLiteral("%1 is no path of the %2 server in the contract").arg(path, server)));
}

void ContractTest::everyContractPathIsDeclared()
{
    // The servers the client's own constants address; the cast peers keep theirs elsewhere.
    QSet<QString> declared;
    for (const auto &[server, path] : declaredPaths())
        declared.insert(server + u' ' + path);
    QStringList undeclared;
    for (const QString &entry : contractPaths())
        if (!entry.startsWith(QLatin1String("airplay ")) && !entry.startsWith(QLatin1String("dongle ")) &&
            !declared.contains(entry))
            undeclared.append(entry);
    // Sorted so the failure message lists the undeclared entries in a fixed order.
    undeclared.sort();
    QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(QStringLiteral(", "))));
}

void ContractTest::serviceNamesAreTheContracts()
{
    QSet<QString> contractNames;
    for (const QJsonValue &request : requests())
        if (const QString name = request["service"].toString(); !name.isEmpty())
            contractNames.insert(name);
    QSet<QString> declared;
    for (const QLatin1StringView name : ServiceConstants::serviceNames) {
        // A name listed twice in serviceNames fails here, before the set could hide the duplicate.
        QVERIFY2(!declared.contains(QString(name)), qPrintable(QString(name) + QStringLiteral(" declared twice")));
        declared.insert(QString(name));
    }
    // Set differences in both directions: client names the contract lacks, and contract names the
    // client lacks, are reported separately.
    QStringList unknown = (declared - contractNames).values();
    QStringList missing = (contractNames - declared).values();
    unknown.sort();
    missing.sort();
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("not in the contract: ") + unknown.join(u' ')));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not declared by the client: ") + missing.join(u' ')));
}

void ContractTest::sharedConstantsAreTheContracts_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("contract");
    using namespace ServiceConstants;
    QTest::newRow("appKey") << QString(appKey) << constant("keyPair", "appKey");
    QTest::newRow("appScrect") << QString(appScrect) << constant("keyPair", "appScrect");
    QTest::newRow("signing constant") << QString(playSigningConstant) << constant("playSignature", "constant");
    QTest::newRow("signature time format")
        << QString(playSignatureTimeFormat) << constant("playSignature", "timeFormat");
    QTest::newRow("service table") << QString(initPath) << constant("serviceTable", "path");
    QTest::newRow("store lookup") << QString(storeLookupPath) << constant("store", "path");
    QTest::newRow("store id") << QString(storeId) << constant("store", "id");
    // successMessage is read as UTF-8, so non-ASCII text compares equal with the contract's JSON
    // string.
    QTest::newRow("success message") << QString::fromUtf8(successMessage) << constant("successMessage");
}

void ContractTest::sharedConstantsAreTheContracts()
{
    QFETCH(QString, client);
    QFETCH(QString, contract);
    // An empty contract value means the key is missing. Without this check an empty client
    // constant would match it.
    QVERIFY(!contract.isEmpty());
    QCOMPARE(client, contract);
}

QTEST_GUILESS_MAIN(ContractTest)
#include "tst_contract.moc"
