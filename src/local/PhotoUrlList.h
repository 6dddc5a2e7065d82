#pragma once

#include <QStringList>

#include <memory>

// An album's photos as address texts, in the album's order. One list is shared by the screens
// that show the album: the local media browser may still be filling it while the grid and the
// viewer read it, so they hold the list itself, never a copy.
using PhotoUrlList = std::shared_ptr<QStringList>;
