/*
 * Turns a bank file into a new configuration and builds the texts of the boxes around that step.
 * analyseBankFile reads and analyses the file, and createConfigurationFromImage writes the
 * analysed configuration into a new folder and makes it active. The message functions only
 * assemble strings from the text table. When there are many reasons or values, each message keeps
 * its heading and hands the list to atMostLines to shorten.
 */
#include "core/workspace/ConfigurationFromBankFile.h"

#include "core/common/Errors.h"
#include "core/image/ImageDecoder.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/workspace/Workspace.h"

#include <QDir>

namespace zz {

namespace {

// The heading stays on its own first line, and the lines atMostLines keeps follow it, one per
// line.
QString listed(const QString& heading, const QStringList& lines, const TextTable& texts, int shown) {
    QStringList parts{heading};
    parts += atMostLines(lines, texts, shown);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

image::RestoreAnalysis analyseBankFile(const QString& bankFile) {
    // Reading comes first, so a file that cannot be read throws before any analysis starts.
    return image::analyseForRestore(image::readBankFile(bankFile));
}

CreateOutcome createConfigurationFromImage(UComon& state, const QString& name,
                                           const image::RestoredConfiguration& configuration) {
    // Name checks and the folder creation are shared with createConfiguration, so a refused name
    // never reaches the writing step.
    const CreateOutcome outcome = createConfigurationFolder(state, name);
    if (outcome != CreateOutcome::Created)
        return outcome;
    const QString folder = joinPath(state.ProjectsDir, name);
    try {
        image::writeRestoredConfiguration(configuration, folder);
    } catch (const Error&) {
        // The folder is the one made just above, so nothing of the user's goes with it; a
        // half-written configuration would compose another image than the bank file.
        QDir(folder).removeRecursively();
        throw;
    }
    // The active configuration changes only after the files are written; a throw above leaves
    // LastProjectName and ProjectDir untouched.
    state.LastProjectName = name;
    state.ProjectDir = folder;
    // Runs after ProjectDir is set, so it gets the new folder through `state`.
    Set_Files(state);
    return CreateOutcome::Created;
}

QString bankFileUnreadableMessage(const TextTable& texts, const QString& bankFile, const QString& problem) {
    // The file is shown with the platform's separators, for example "C:/data/bank.bin" becomes
    // "C:\data\bank.bin" on Windows. The problem follows on the next line.
    return texts[added::BankFileUnreadable].arg(QDir::toNativeSeparators(bankFile)) + u'\n' + problem;
}

QString bankFileRefusedMessage(const TextTable& texts, const QString& bankFile, const QStringList& reasons,
                               int shown) {
    return listed(texts[added::BankFileRefused].arg(QDir::toNativeSeparators(bankFile)), reasons, texts,
                  shown);
}

QString restoredFilesNotWrittenMessage(const TextTable& texts, const QString& error) {
    return texts[added::RestoredFilesNotWritten] + u'\n' + error;
}

QString defaultsTakenMessage(const TextTable& texts, const QStringList& defaultsTaken, int shown) {
    // No defaults taken means no warning at all, which restoredConfigurationWarning relies on to
    // leave this part out.
    if (defaultsTaken.isEmpty())
        return {};
    return listed(texts[added::RestoredDefaultsTaken], defaultsTaken, texts, shown);
}

QString restoredConfigurationWarning(const TextTable& texts,
                                     const image::RestoredConfiguration& configuration, int shown) {
    QStringList parts;
    if (const QStringList refused = image::refusedValues(configuration, texts); !refused.isEmpty())
        parts.append(listed(texts[added::RestoredValuesRefused], refused, texts, shown));
    if (const QString defaults = defaultsTakenMessage(texts, configuration.defaultsTaken, shown);
        !defaults.isEmpty())
        parts.append(defaults);
    // Parts that are empty are never appended, so a single part has no blank line around it, and
    // two parts are split by exactly one blank line.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace zz
