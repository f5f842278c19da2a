/*
 * Starts the desktop program. Arguments are first parsed under a plain QCoreApplication, so
 * argument errors and --help need no display. Then the guarded GUI application is created and
 * styled, the arguments are parsed again, and the workspace folder is chosen. Missing language
 * files are filled in, and the shared state, dialogs, URL opener, version checker and updater
 * runner are gathered into an AppContext. Finally the main window opens on the workspace folder.
 */
#include "app/ProgramOptions.h"
#include "core/update/IcmpEcho.h"
#include "core/update/ProcessUpdaterRunner.h"
#include "core/workspace/UComon.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceLocation.h"
#include "gui/seams/AppContext.h"
#include "gui/seams/GuardedApplication.h"
#include "gui/seams/QtSeams.h"
#include "gui/widgets/AppStyle.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "net/HttpVersionChecker.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

namespace {

// Printed after an argument error and at the top of the help text.
const char* const kUsage = "usage: zevazerazu [--workspace DIR] [--server URL] [--help]";

zz::WorkspaceLocation workspaceOf(const zz::ProgramOptions& options) {
    // The choice draws on the executable's folder, the --workspace value (empty when not given)
    // and the per-user data folder; the rule itself is applied by chooseWorkspace.
    return zz::chooseWorkspace(QCoreApplication::applicationDirPath(), options.workspace,
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void printHelp(const zz::ProgramOptions& options) {
    // The help ends with the workspace rule as it applies to these options, so the user sees which
    // folder this run would use.
    std::printf("%s\n\n"
                "  --workspace DIR  keep MASTER, PROJECTS, LANGUAGE and Zevazerazu.xml in DIR\n"
                "  --server URL     the web server of the version check\n"
                "  --help           this text\n\n"
                "Without --workspace a copy run from its build or unpacked folder keeps them beside the\n"
                "executable; an installed copy (<prefix>/bin with <prefix>/share/zevazerazu) keeps them\n"
                "in the per-user data folder.\n%s\n",
                kUsage, qPrintable(zz::workspaceRuleDescription(workspaceOf(options))));
}

} // namespace

int main(int argc, char* argv[]) {
    // The per-user data folder is named after the program.
    QCoreApplication::setApplicationName(QStringLiteral("zevazerazu"));
    {
        // Parsed before the window system is reached, so --help works without a display.
        const QCoreApplication plain(argc, argv);
        QString error;
        const zz::ProgramOptions options = zz::parseProgramOptions(QCoreApplication::arguments(), &error);
        if (!error.isEmpty()) {
            // Argument errors exit with status 2, and the usage line follows the message.
            std::fprintf(stderr, "zevazerazu: %s\n%s\n", qPrintable(error), kUsage);
            return 2;
        }
        if (options.help) {
            printHelp(options);
            return 0;
        }
    }

    // The plain application was destroyed at the end of the block above. Qt allows only one
    // application object at a time, so it must be gone before this one is built.
    zz::GuardedApplication app(argc, argv);
    zz::style::applyApplicationStyle(app);
    QString error;
    // The error is not checked here, because the first parse already returned on any error.
    const zz::ProgramOptions options = zz::parseProgramOptions(QApplication::arguments(), &error);

    const zz::WorkspaceLocation workspace = workspaceOf(options);
    // A fresh LANGUAGE folder gets English.lng and the flags, so English is always offered.
    zz::addMissingLanguageFiles(zz::joinPath(workspace.folder, QStringLiteral("LANGUAGE")),
                                workspace.shippedLanguageDir);

    zz::UComon state;
    zz::QtUserDialogs dialogs(zz::kMainTitle.trimmed(), &state.Texts);
    // Errors reported by the application are shown through these dialogs and phrased with the
    // state's texts.
    app.setErrorReporting(&dialogs, &state.Texts);
    zz::DesktopUrlOpener urls;
    zz::HttpVersionChecker versionChecker(options.server);
    zz::ProcessUpdaterRunner updater(state.Texts);
    // Each empty brace pair leaves that member of the context at its default value.
    zz::AppContext context{
        state, dialogs, urls, versionChecker, options.server, {}, {}, zz::makeSystemIcmpEcho(), {}, updater};

    // The window gets the context and the chosen workspace folder; the exit status is whatever
    // exec returns.
    zz::TFZevazerazueFirmWare mainWindow(context, workspace.folder);
    mainWindow.show();
    return app.exec();
}
