#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace FileUtil {

// Writes the whole file or nothing: the bytes go to a temporary file beside it that then
// replaces the old one, so a crash mid-write never leaves a half-written file.
bool writeAtomically(const QString &path, const QByteArray &bytes);

// The whole file, or nothing when it is missing or unreadable.
std::optional<QByteArray> read(const QString &path);

// Where folders that nothing outlives the run go (a throwaway home): the temporary folder the
// user named, else memory where the system offers it (writing, syncing and removing files
// there costs no disk work), else the usual temporary folder.
QString throwawayParent();

} // namespace FileUtil
