/*
 * Provides the command-line output helpers: guarding the standard streams at start-up, printing
 * UTF-8 lines to standard output and standard error, and a final flush-and-close of standard
 * output that turns any lost write into the error status. It also holds the shared "[--json] FILE"
 * argument parser. guardStandardStreams belongs before any file is opened, and
 * finishStandardOutput after the last printOut, because it closes stdout.
 */
#include "cli/CliOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zz::cli {

void guardStandardStreams() {
#ifdef Q_OS_UNIX
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD fails with EBADF only when the descriptor is not open; checking errno keeps
        // other failures from triggering a replacement.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // Opened read-only: a write to it fails with EBADF, as on the closed stream.
            const int standIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (standIn >= 0 && standIn != fd) {
                ::dup2(standIn, fd);
                ::close(standIn);
            }
        }
    }
#endif
}

int finishStandardOutput(int status) {
    const bool failedBefore = std::ferror(stdout) != 0;
    // errno is cleared first so that a value left by an earlier call is not reported as the
    // flush's reason.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    int error = errno;
    // Closing reports what a file system only says at the close.
    const bool closed = std::fclose(stdout) == 0;
    // The flush's error takes precedence; the close's errno is used only when the flush set none.
    if (error == 0)
        error = errno;
    if (!failedBefore && flushed && closed)
        return status;
    // With no errno at all, for example when the stream's error flag was already set by an earlier
    // write, a generic reason is printed.
    const QString reason =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("write error");
    printErr(QStringLiteral("zevazerazu-cli: standard output cannot be written: %1").arg(reason));
    return kExitError;
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    // The fwrite result is not checked here; a failed write sets the stream's error flag, which
    // finishStandardOutput checks at the end.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printErr(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

bool parseFileAndJsonFlag(const QStringList& args, const QString& usage, QString* file, bool* json) {
    *json = false;
    file->clear();
    for (const QString& arg : args) {
        // A second --json, a second file, or any other argument starting with "--" falls to the
        // usage error.
        if (arg == QStringLiteral("--json") && !*json) {
            *json = true;
        } else if (file->isEmpty() && !arg.startsWith(QStringLiteral("--"))) {
            *file = arg;
        } else {
            printErr(usage);
            return false;
        }
    }
    if (file->isEmpty()) {
        printErr(usage);
        return false;
    }
    return true;
}

} // namespace zz::cli
