/*
 * Tests runGuarded. A command's own exit status passes through untouched with nothing printed. Any
 * exception escaping the command, whether the program's own error type, a standard exception,
 * std::bad_alloc or a thrown non-exception value, is printed on standard error and becomes
 * kExitError. The guard helper captures standard error at the file descriptor level for the
 * duration of a single call.
 */
#include "cli/CommandGuard.h"

#include "cli/CliOutput.h"
#include "core/common/Errors.h"

#include <QByteArray>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace zz::cli {
namespace {

// What runGuarded wrote on standard error while `run` ran.
struct Guarded {
    // The status runGuarded returned.
    int status = 0;
    // Everything written to descriptor 2 during the call.
    QByteArray err;
};

// The first fflush keeps text buffered earlier from landing in the capture. dup keeps the real
// descriptor 2 and dup2 points 2 at the temporary file. The second fflush pushes buffered output
// into the file before descriptor 2 is restored. The file is then rewound and read back in
// 4096-byte chunks.
Guarded guard(const std::function<int()>& command) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    Guarded out;
    out.status = runGuarded(command);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(capture);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, capture)) > 0)
        out.err.append(buffer, static_cast<qsizetype>(n));
    std::fclose(capture);
    return out;
}

TEST(CommandGuardTest, TheCommandsOwnStatusPassesThrough) {
    // Each status returned by the command must come back unchanged, with standard error left
    // empty.
    for (int status : {kExitOk, kExitCheckFailed, kExitError}) {
        const Guarded run = guard([status] { return status; });
        EXPECT_EQ(run.status, status);
        EXPECT_TRUE(run.err.isEmpty());
    }
}

struct EscapeCase {
    const char* name;
    std::function<int()> command;
    const char* said;
};

class CommandGuardEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CommandGuardEscapeTest, AnEscapingExceptionIsPrintedAndGivesStatus2) {
    const Guarded run = guard(GetParam().command);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_TRUE(run.err.contains(GetParam().said)) << run.err.constData();
}

// Each case throws a different kind of value and names the fragment the printed error must
// contain. The last lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CommandGuardEscapeTest,
    ::testing::Values(EscapeCase{"ProgramError",
                                 []() -> int {
                                     throw FileError(QStringLiteral("var.xml"),
                                                     QStringLiteral("cannot be read"));
                                 },
                                 "var.xml"},
                      EscapeCase{"StandardException",
                                 []() -> int { throw std::runtime_error("broken invariant"); },
                                 "unexpected error: broken invariant"},
                      EscapeCase{"OutOfMemory", []() -> int { throw std::bad_alloc(); }, "unexpected error"},
                      EscapeCase{"AnythingElse", []() -> int { throw 42; }, "unexpected error"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zz::cli
