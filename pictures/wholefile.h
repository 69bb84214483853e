#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pictures {

// The whole content of a file, opened by its full name so that any character
// of it counts, and read while other programs may read the file but not write
// it. Without a content, failure holds the system's own description of why, in
// the user's language, as the system words it.
std::optional<QByteArray> readWholeFile(const QString& path, QString& failure);

} // namespace pictures
