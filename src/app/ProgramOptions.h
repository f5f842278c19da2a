#pragma once

#include "core/options/MakerLinks.h"

#include <QString>
#include <QStringList>

namespace zz {

// What the desktop program was started with.
struct ProgramOptions {
    QString workspace; // the application folder; the executable's folder when empty
    QString server = kMakerServer;
    bool help = false; // --help: print the usage and the workspace rule, then end
};

// Parses the program's arguments (--workspace DIR, --server URL, --help). Unknown arguments are an
// error reported in `error`.
ProgramOptions parseProgramOptions(const QStringList& arguments, QString* error);

} // namespace zz
