#pragma once

#include <QString>

namespace zz {

// Joins two path parts with the platform's separator.
QString joinPath(const QString& folder, const QString& name);

} // namespace zz
