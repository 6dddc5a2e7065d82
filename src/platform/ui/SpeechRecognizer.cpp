/*
 * Implements the speech component's shared plumbing: lookups in a listening's ordered result
 * pairs, access to the installed recogniser through OutsideComponent with LocalSpeechRecognizer as
 * the default, and the log level's text names.
 */
#include "SpeechRecognizer.h"

#include "LocalSpeechRecognizer.h"
#include "OutsideComponent.h"

QStringList SpeechResult::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto &[key, confidence] : m_entries)
        keys.append(key);
    return keys;
}

int SpeechResult::value(const QString &key) const
{
    // A linear search, so for a repeated key ("is it is") the confidence of its first occurrence
    // is returned.
    for (const auto &[k, confidence] : m_entries) {
        if (k == key)
            return confidence;
    }
    return -1;
}

SpeechRecognizer &SpeechRecognizer::shared()
{
    return OutsideComponent<SpeechRecognizer, LocalSpeechRecognizer>::shared();
}

void SpeechRecognizer::install(std::unique_ptr<SpeechRecognizer> recognizer)
{
    OutsideComponent<SpeechRecognizer, LocalSpeechRecognizer>::install(std::move(recognizer));
}

QString SpeechRecognizer::logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::None:
        return QStringLiteral("none");
    case LogLevel::Errors:
        return QStringLiteral("errors");
    case LogLevel::All:
        return QStringLiteral("all");
    }
    // Reached only for a value outside the enum, such as one cast from an integer.
    return QStringLiteral("none");
}
