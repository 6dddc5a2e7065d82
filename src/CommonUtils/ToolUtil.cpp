/*
 * Keeps two capped word histories, newest last, as comma-joined strings in user defaults. It also
 * keeps whole-second play positions, keyed by address, in two JSON files. New positions go to
 * whichever file is filling. When the file being written is full, the other file is deleted and
 * restarted, and each write removes the address from the other file. Reads check the filling file
 * first.
 */
#include "ToolUtil.h"

#include "AppPaths.h"
#include "CommonUtilsLog.h"
#include "FileUtil.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonDocument>

#include <limits>

namespace {

const QString kSearchHistory = QStringLiteral("SearchHistory");
const QString kTVHistory = QStringLiteral("TVHistory");
constexpr qsizetype kSearchHistoryLimit = 20;
constexpr qsizetype kTVHistoryLimit = 40;
constexpr qsizetype kPositionsPerFile = 200;

QString storedHistory(const QString &key)
{
    QString text = UserDefaults::standard().stringForKey(key);
    qsizetype start = 0;
    // Drops leading commas: moving the only entry to the end writes ",x", which reads back as "x".
    while (start < text.size() && text.at(start) == u',')
        ++start;
    return text.mid(start);
}

// Splitting at "," is the stored format: a word holding "," reads back as two entries.
void addHistoryWord(const QString &key, qsizetype limit, const QString &word)
{
    // Empty words and words made only of spaces are not stored.
    if (QString(word).remove(u' ').isEmpty())
        return;
    const QString old = storedHistory(key);
    QStringList entries = old.split(u',');
    QString stored;
    if (entries.contains(word)) {
        entries.removeAll(word);
        stored = entries.join(u',') + u',' + word; // moves to the newest place
    } else if (entries.size() == limit) {
        // At the cap the oldest entry is dropped: with 20 entries a..t, adding u stores b..u.
        stored = entries.mid(1).join(u',') + u',' + word;
    } else if (entries.constFirst().isEmpty()) {
        stored = word;
    } else {
        stored = old + u',' + word;
    }
    UserDefaults::standard().setObject(key, stored);
}

QStringList readHistory(const QString &key)
{
    // With nothing stored this returns a one-element list holding an empty string.
    return storedHistory(key).split(u',');
}

// A missing file, one that does not decode and one that is not an object all count as empty.
QJsonObject readPositions(const QString &path)
{
    const auto bytes = FileUtil::read(path);
    if (!bytes)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    return document.isObject() ? document.object() : QJsonObject();
}

void writePositions(const QString &path, const QJsonObject &positions)
{
    // Atomic: a crash mid-write must not cost the other entries of the file.
    if (!FileUtil::writeAtomically(path, QJsonDocument(positions).toJson(QJsonDocument::Indented)))
        qCWarning(lcCommonUtils) << "could not write play positions to" << path;
}

bool isFilling(const QJsonObject &positions)
{
    // Empty files and full files of 200 entries both count as not filling.
    return !positions.isEmpty() && positions.size() < kPositionsPerFile;
}

qint32 positionValue(const QJsonValue &value)
{
    // A non-number reads as 0. NaN and values beyond qint32 fail the range test and give 0. A
    // value of 12.9 becomes 12.
    const double seconds = value.toDouble();
    if (!(seconds >= std::numeric_limits<qint32>::min() && seconds <= std::numeric_limits<qint32>::max()))
        return 0;
    return static_cast<qint32>(seconds);
}

// Sets the address in `own` (below 200 entries) or, when `own` is full, deletes `other` and
// starts it again. An address lives in one file only, so a read never finds an older position.
void writeInto(const QString &ownPath, const QString &otherPath, const QString &url, qint32 time,
               void (*writeOther)(const QString &, qint32))
{
    QJsonObject own = readPositions(ownPath);
    if (own.size() >= kPositionsPerFile) {
        // Deleting first makes writeOther find an empty file, so the mutual call inserts there and
        // stops after one level. Its second half then removes the address from this full file.
        QFile::remove(otherPath);
        writeOther(url, time);
        return;
    }
    own.insert(url, time);
    writePositions(ownPath, own);
    QJsonObject other = readPositions(otherPath);
    if (other.contains(url)) {
        other.remove(url);
        writePositions(otherPath, other);
    }
}

} // namespace

void ToolUtil::writePlist(const QString &key, const QVariant &value)
{
    UserDefaults::standard().setObject(key, value);
}

void ToolUtil::writeSearchHistoryPlist(const QString &word)
{
    addHistoryWord(kSearchHistory, kSearchHistoryLimit, word);
}

QStringList ToolUtil::readSearchHistoryPlist()
{
    return readHistory(kSearchHistory);
}

void ToolUtil::removeSearchHistoryPlist()
{
    UserDefaults::standard().removeObjectForKey(kSearchHistory);
}

void ToolUtil::writeTVHistoryPlist(const QString &name)
{
    addHistoryWord(kTVHistory, kTVHistoryLimit, name);
}

QStringList ToolUtil::readTVHistoryPlist()
{
    return readHistory(kTVHistory);
}

QString ToolUtil::firstUrlPath()
{
    return AppPaths::documentsFile(QStringLiteral("firstUrl.plist"));
}

QString ToolUtil::secondUrlPath()
{
    return AppPaths::documentsFile(QStringLiteral("secondUrl.plist"));
}

void ToolUtil::writeUrl(const QString &url, qint32 time)
{
    // A second file with 1 to 199 entries takes new writes. Otherwise the first file does, which
    // may in turn spill into the second.
    if (isFilling(readPositions(secondUrlPath())))
        writeSecondUrl(url, time);
    else
        writeFirstUrl(url, time);
}

qint32 ToolUtil::readUrl(const QString &url)
{
    const QJsonObject first = readPositions(firstUrlPath());
    const QJsonObject second = readPositions(secondUrlPath());
    const bool secondFirst = isFilling(second);
    // The first match wins. A stored value that is not a number gives 0, as if nothing were
    // stored.
    for (const QJsonObject *positions : {secondFirst ? &second : &first, secondFirst ? &first : &second}) {
        if (positions->contains(url))
            return positionValue(positions->value(url));
    }
    return 0;
}

void ToolUtil::writeFirstUrl(const QString &url, qint32 time)
{
    writeInto(firstUrlPath(), secondUrlPath(), url, time, &ToolUtil::writeSecondUrl);
}

void ToolUtil::writeSecondUrl(const QString &url, qint32 time)
{
    writeInto(secondUrlPath(), firstUrlPath(), url, time, &ToolUtil::writeFirstUrl);
}
