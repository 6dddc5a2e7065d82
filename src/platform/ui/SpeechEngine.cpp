/*
 * Holds the recognizer's log and the check of a speech model folder. The log filters lines by
 * level under a mutex, can echo them to the speech logging category, and appends them with a
 * timestamp to a file in its directory. SpeechModelFiles::locate finds exactly one acoustic-model
 * subfolder, one dictionary and one language model. It then reads the acoustic model's binary
 * files and checks that their headers and sizes agree, so a damaged model is reported by file name
 * before any loading.
 */
#include "SpeechEngine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QtEndian>

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

// Log --------------------------------------------------------------------------------------------

void SpeechLog::setLevel(SpeechRecognizer::LogLevel level)
{
    QMutexLocker lock(&m_mutex);
    m_level = level;
}

void SpeechLog::setEcho(bool echo)
{
    QMutexLocker lock(&m_mutex);
    m_echo = echo;
}

void SpeechLog::setDirectory(const QString &directory)
{
    QMutexLocker lock(&m_mutex);
    m_directory = directory;
}

void SpeechLog::write(bool isError, const QString &line)
{
    QMutexLocker lock(&m_mutex);
    // None drops every line and Errors keeps only error lines; any other level keeps all of them.
    if (m_level == SpeechRecognizer::LogLevel::None || (m_level == SpeechRecognizer::LogLevel::Errors && !isError))
        return;
    if (m_echo) {
        if (isError)
            qCWarning(lcSpeech).noquote() << line;
        else
            qCInfo(lcSpeech).noquote() << line;
    }
    if (m_directory.isEmpty())
        return;
    // The component's own log, appended like a real one; it is not one of the app's stores.
    QDir().mkpath(m_directory);
    QFile file(QDir(m_directory).filePath(QString::fromLatin1(kFileName)));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + line + u'\n').toUtf8());
}

// Model folder -----------------------------------------------------------------------------------

namespace {

qint64 int32At(const QByteArray &bytes, qsizetype at)
{
    // -1 marks a read past either end. Callers reject it as a dimension, and the width sum in
    // arrayFileIsWhole counts it as 0.
    if (at < 0 || at + 4 > bytes.size())
        return -1;
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// A binary array file of the acoustic model: the text header up to "endhdr", the byte-order
// mark, the dimensions, the value count and the values (and a checksum when the header says
// so). Gaussians (means, variances) have codebooks, streams, densities and a vector length per
// stream as dimensions; the other arrays have three.
bool arrayFileIsWhole(const QString &path, bool gaussians, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The binary part starts seven bytes later, just past the "endhdr" line.
    const qsizetype end = bytes.indexOf("endhdr\n");
    if (!bytes.startsWith("s3\n") || end < 0) {
        *why = QStringLiteral("no array header");
        return false;
    }
    // Only the header text is searched, so the same bytes inside the binary data cannot turn the
    // checksum on.
    const bool checksum = bytes.left(end).contains("chksum0 yes");
    qsizetype at = end + 7;
    // The mark is read little-endian, so a file written in the other byte order reads as a
    // different number and is refused.
    if (int32At(bytes, at) != 0x11223344) {
        *why = QStringLiteral("not little-endian");
        return false;
    }
    at += 4;
    qint64 count = 0;
    if (gaussians) {
        // codebooks, feature streams, densities, then one vector length per stream
        const qint64 books = int32At(bytes, at), streams = int32At(bytes, at + 4), densities = int32At(bytes, at + 8);
        at += 12;
        // The limit of 16 streams bounds the loop below, which reads one vector length per stream.
        if (books <= 0 || streams <= 0 || streams > 16 || densities <= 0) {
            *why = QStringLiteral("bad dimensions");
            return false;
        }
        qint64 width = 0;
        for (qint64 s = 0; s < streams; ++s, at += 4)
            width += std::max<qint64>(0, int32At(bytes, at));
        // For example, 1 codebook, 8 densities and one stream of length 39 need 1 × 8 × 39 = 312
        // values.
        count = books * densities * width;
    } else {
        const qint64 a = int32At(bytes, at), b = int32At(bytes, at + 4), c = int32At(bytes, at + 8);
        at += 12;
        // Any dimension that is not positive makes the count -1, which the check below rejects.
        count = (a > 0 && b > 0 && c > 0) ? a * b * c : -1;
    }
    if (count <= 0 || int32At(bytes, at) != count) {
        *why = QStringLiteral("bad value count");
        return false;
    }
    // The file must end right after the count word, four bytes per value and an optional four-byte
    // checksum; 312 values with a checksum need at + 4 + 1248 + 4 bytes.
    if (bytes.size() != at + 4 + 4 * count + (checksum ? 4 : 0)) {
        *why = QStringLiteral("truncated or padded");
        return false;
    }
    return true;
}

// The compressed mixture weights: length-prefixed header texts ending with an empty one, the
// codeword and distribution counts, then one byte per stream, codeword and distribution.
bool senoneDumpIsWhole(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read");
        return false;
    }
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    qint64 clusters = 0, streams = 1;
    for (;;) {
        const qint64 length = int32At(bytes, at);
        // A length over 999, or one running past the end of the file, means the header is not
        // length-prefixed text.
        if (length < 0 || length > 999 || at + 4 + length > bytes.size()) {
            *why = QStringLiteral("bad header");
            return false;
        }
        at += 4;
        if (length == 0)
            break;
        // The last byte of each text is left out before its key is matched.
        const QByteArray text = bytes.mid(at, length - 1);
        if (text.startsWith("cluster_count "))
            clusters = text.mid(14).toLongLong();
        else if (text.startsWith("feature_count "))
            streams = text.mid(14).toLongLong();
        at += length;
    }
    const qint64 codewords = int32At(bytes, at), distributions = int32At(bytes, at + 4);
    if (codewords <= 0 || distributions <= 0 || streams <= 0) {
        *why = QStringLiteral("bad dimensions");
        return false;
    }
    at += 8;
    // With a cluster count in the header, any data past the counts is enough. Otherwise the file
    // must hold exactly one byte per stream, codeword and distribution, e.g. 1 × 256 × 5000 =
    // 1280000 bytes after the counts.
    const bool whole = clusters == 0 ? bytes.size() == at + streams * codewords * distributions : bytes.size() > at;
    if (!whole)
        *why = QStringLiteral("truncated or padded");
    return whole;
}

QString onlyFile(const QDir &dir, const QStringList &patterns, const QString &excluded = {})
{
    QStringList found = dir.entryList(patterns, QDir::Files);
    // Names containing the excluded text are removed before counting, so "-phone." language models
    // do not count.
    if (!excluded.isEmpty())
        found.removeIf([&excluded](const QString &name) { return name.contains(excluded); });
    // No match and several matches both give an empty path, which the caller reports as no single
    // file.
    return found.size() == 1 ? dir.filePath(found.first()) : QString();
}

} // namespace

SpeechModelFiles SpeechModelFiles::locate(const QString &folder, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("model folder %1: %2").arg(folder, why);
        return SpeechModelFiles();
    };
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return fail(QStringLiteral("missing"));

    SpeechModelFiles files;
    // An acoustic model is any subfolder holding an mdef file; a second such subfolder fails the
    // check instead of one being picked.
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(dir.filePath(sub + QStringLiteral("/mdef")))) {
            if (!files.acousticModel.isEmpty())
                return fail(QStringLiteral("more than one acoustic model"));
            files.acousticModel = dir.filePath(sub);
        }
    }
    if (files.acousticModel.isEmpty())
        return fail(QStringLiteral("no acoustic model (a folder with mdef)"));
    files.dictionary = onlyFile(dir, {QStringLiteral("*.dict"), QStringLiteral("*.dic")});
    if (files.dictionary.isEmpty())
        return fail(QStringLiteral("no single dictionary (*.dict, *.dic)"));
    files.languageModel =
        onlyFile(dir, {QStringLiteral("*.lm.bin"), QStringLiteral("*.lm"), QStringLiteral("*.lm.DMP")},
                 QStringLiteral("-phone."));
    if (files.languageModel.isEmpty())
        return fail(QStringLiteral("no single language model (*.lm.bin, *.lm, *.lm.DMP)"));
    // Only emptiness is checked here; the contents of these two files are not parsed.
    for (const QString &path : {files.dictionary, files.languageModel}) {
        if (QFileInfo(path).size() == 0)
            return fail(QFileInfo(path).fileName() + QStringLiteral(" is empty"));
    }

    const QDir acoustic(files.acousticModel);
    for (const char *name : {"mdef", "feat.params", "noisedict"}) {
        if (QFileInfo(acoustic.filePath(QLatin1String(name))).size() == 0)
            return fail(QLatin1String(name) + QStringLiteral(" is missing or empty"));
    }
    QFile mdef(acoustic.filePath(QStringLiteral("mdef")));
    // Only the first four bytes are read; an mdef that cannot be opened gives an empty start and
    // fails the check.
    const QByteArray mdefStart = mdef.open(QIODevice::ReadOnly) ? mdef.read(4) : QByteArray();
    if (mdefStart != "BMDF" && !mdefStart.startsWith("0.3"))
        return fail(QStringLiteral("mdef is not a model definition"));
    QString why;
    for (const char *name : {"means", "variances"}) {
        if (!arrayFileIsWhole(acoustic.filePath(QLatin1String(name)), true, &why))
            return fail(QLatin1String(name) + QStringLiteral(": ") + why);
    }
    if (!arrayFileIsWhole(acoustic.filePath(QStringLiteral("transition_matrices")), false, &why))
        return fail(QStringLiteral("transition_matrices: ") + why);
    const QString dump = acoustic.filePath(QStringLiteral("sendump"));
    const QString weights = acoustic.filePath(QStringLiteral("mixture_weights"));
    // sendump takes precedence: when it exists, mixture_weights is not checked at all.
    if (QFileInfo::exists(dump)) {
        if (!senoneDumpIsWhole(dump, &why))
            return fail(QStringLiteral("sendump: ") + why);
    } else if (!QFileInfo::exists(weights)) {
        return fail(QStringLiteral("no mixture weights (sendump or mixture_weights)"));
    } else if (!arrayFileIsWhole(weights, false, &why)) {
        return fail(QStringLiteral("mixture_weights: ") + why);
    }
    return files;
}
