#pragma once

#include <QByteArray>
#include <QString>

namespace zz::gateway {

// The image the engine runs: a bank file's 18432 bytes, or a configuration folder composed in
// memory exactly as `compose` composes it (nothing is written). Throws Error naming the file
// when it cannot be read or composed.
QByteArray imageOfInput(const QString& bankFileOrConfigDir);

} // namespace zz::gateway
