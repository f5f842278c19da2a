/*
 * Runs a command and turns any escaping exception into a line on standard error, prefixed with the
 * tool name. An Error prints its message, another std::exception prints what(), and anything else
 * prints a generic line; each case returns kExitError.
 */
#include "cli/CommandGuard.h"

#include "cli/CliOutput.h"
#include "core/common/Errors.h"

#include <exception>

namespace zz::cli {

int runGuarded(const std::function<int()>& command) {
    try {
        return command();
    } catch (const Error& e) {
        printErr(QStringLiteral("zevazerazu-cli: %1").arg(e.message()));
    } catch (const std::exception& e) {
        printErr(
            QStringLiteral("zevazerazu-cli: unexpected error: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        printErr(QStringLiteral("zevazerazu-cli: unexpected error"));
    }
    return kExitError;
}

} // namespace zz::cli
