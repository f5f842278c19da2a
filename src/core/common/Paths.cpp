/*
 * Concatenates with QDir::separator() and no cleaning, so a trailing separator doubles.
 */
#include "core/common/Paths.h"

#include <QDir>

namespace zz {

QString joinPath(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

} // namespace zz
