#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The store's side of the update offer, as pure functions so the settings screen's own check
// follows the same rule.
namespace VersionCheck {

// True only when the store's version is greater than the app's: both are split at ".",
// each part read as a number (its leading digits; none counts as 0), missing parts count as 0,
// and the first differing part decides. 1.2.1 over 1.2 is offered; 1.2 against 1.2.0 and
// 1.5 against 2.0 are not.
bool isUpdateOffered(const QString &appVersion, const QString &storeVersion);

struct StoreRelease
{
    QString version;
    QString releaseNotes; // empty when the store gives none
};

// The last result of a lookup answer ({"resultCount": n, "results": [...]}); nothing when the
// answer is empty or not JSON, counts no result, or its last result has no version.
std::optional<StoreRelease> storeRelease(const QByteArray &lookupAnswer);

} // namespace VersionCheck
