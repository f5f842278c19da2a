#pragma once

#include <QString>
#include <QStringList>

namespace zz::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCheckFailed = 1;
inline constexpr int kExitError = 2;

// Gives closed standard streams a stand-in before anything is opened, so that no file the
// command opens takes their place (and a command's output never lands in it): reading gets
// nothing, writing fails as it would on the closed stream.
void guardStandardStreams();

// The command's exit status once standard output is flushed and closed: kExitError, with a
// message on standard error, when what the command printed could not all be written.
int finishStandardOutput(int status);

void printOut(const QString& text); // a line on standard output, UTF-8
void printErr(const QString& text); // a line on standard error, UTF-8

// The arguments "[--json] FILE" in any order. False (after printing `usage`) when they are not
// exactly one file and at most one --json.
bool parseFileAndJsonFlag(const QStringList& args, const QString& usage, QString* file, bool* json);

} // namespace zz::cli
