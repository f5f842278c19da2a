#pragma once

#include "support/QtPrinters.h"

#include <QByteArray>
#include <QStringList>

namespace zz::test {

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built zevazerazu-cli with `args` and waits for it.
CliResult runCli(const QStringList& args);

// Where the standard output of runCliWithOutput goes.
enum class StandardOutput {
    FullDevice, // /dev/full: every write fails with ENOSPC
    Closed,     // no standard output at all
};

// runCli with the standard output replaced; `out` of the result stays empty.
CliResult runCliWithOutput(const QStringList& args, StandardOutput output);

} // namespace zz::test
