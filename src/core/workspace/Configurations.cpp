/*
 * Decides whether a configuration name can become a folder under PROJECTS, creates that folder,
 * and lists and finds the ones already there. checkConfigurationName finds the first fault of a
 * name. checkNewConfigurationName adds the empty and already-existing cases, and
 * createConfigurationFolder and createConfiguration build on it in that order. refusalMessage
 * turns a refused outcome back into a text, adding the name's fault line again when the outcome is
 * NotValid.
 */
#include "core/workspace/Configurations.h"

#include "core/common/TextRules.h"
#include "core/common/Xml.h"
#include "core/lang/AddedTexts.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace zz {

NameCheck checkConfigurationName(const QString& name) {
    // The checks run in a fixed order and the first fault found is returned, so for example " .x"
    // is caught by the trailing check only if nothing earlier fails.
    if (name.isEmpty())
        return {NameFault::Empty, {}};
    if (name.startsWith(u'.'))
        return {NameFault::LeadingDot, {}};
    for (const QChar c : name) {
        // Control characters are named by code point, since they cannot be shown: a tab gives
        // "U+0009".
        if (c.unicode() < 32)
            return {NameFault::ForbiddenCharacter,
                    QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'))};
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            return {NameFault::ForbiddenCharacter, QStringLiteral("'%1'").arg(c)};
    }
    // Checked after the characters, so "a*." reports the '*' and not the trailing dot.
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return {NameFault::TrailingDotOrBlank, {}};
    // Windows takes these as devices whatever the case and whatever extension follows.
    static const QRegularExpression reserved(
        QStringLiteral(
            "^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\u00B9\u00B2\u00B3]|LPT[0-9\u00B9\u00B2\u00B3])"
            "(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored and allows only a dot after the device name. "com1.log" is refused
    // with detail "com1", while "CONSOLE" passes.
    const QRegularExpressionMatch match = reserved.match(name);
    if (match.hasMatch())
        return {NameFault::ReservedByWindows, match.captured(1)};
    return {};
}

bool isPortableConfigurationName(const QString& name) {
    return checkConfigurationName(name).fault == NameFault::None;
}

namespace {

// A folder under PROJECTS whose name equals `name` but for letter case, hidden ones included:
// on a file system that ignores case the two would be one folder.
bool hasCaseTwin(const QString& projectsDir, const QString& name) {
    const QStringList entries =
        QDir(projectsDir).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // This also counts hidden and system folders, which listConfigurations leaves out, so a name
    // can be refused because of a folder the list never shows.
    return std::any_of(entries.begin(), entries.end(), [&name](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString faultLine(const TextTable& texts, const NameCheck& check) {
    switch (check.fault) {
    case NameFault::LeadingDot:
        return texts[added::NameBeginsWithDot];
    case NameFault::ForbiddenCharacter:
        return texts[added::NameHoldsCharacter].arg(check.detail);
    case NameFault::TrailingDotOrBlank:
        return texts[added::NameEndsWithDotOrBlank];
    case NameFault::ReservedByWindows:
        return texts[added::NameReservedByWindows].arg(check.detail);
    case NameFault::None:
    // An empty name and a valid one have no fault line; refusalMessage then adds nothing.
    case NameFault::Empty:
        break;
    }
    return {};
}

} // namespace

int textIndexOf(CreateOutcome outcome) {
    switch (outcome) {
    case CreateOutcome::EmptyName:
        // These are indices into the text table, read by refusalMessage. Created has no text and
        // gives -1.
        return 32;
    case CreateOutcome::AlreadyExists:
        return 31;
    case CreateOutcome::NotValid:
        return 30;
    case CreateOutcome::Created:
        break;
    }
    return -1;
}

CreateOutcome checkNewConfigurationName(const UComon& state, const QString& name) {
    // The empty case comes before the name check, so it gets its own outcome rather than NotValid.
    if (name.isEmpty())
        return CreateOutcome::EmptyName;
    // A name that is not one portable folder would create a folder elsewhere or one that other
    // machines cannot open; it is refused before anything touches the disk.
    if (!isPortableConfigurationName(name))
        return CreateOutcome::NotValid;
    const QString folder = joinPath(state.ProjectsDir, name);
    // Both an exact folder and a folder differing only in letter case count as existing.
    if (QFileInfo(folder).isDir() || hasCaseTwin(state.ProjectsDir, name))
        return CreateOutcome::AlreadyExists;
    return CreateOutcome::Created;
}

CreateOutcome createConfigurationFolder(const UComon& state, const QString& name) {
    const CreateOutcome check = checkNewConfigurationName(state, name);
    if (check != CreateOutcome::Created)
        return check;
    const QString folder = joinPath(state.ProjectsDir, name);
    // A failure to make a folder that passed every check is reported as NotValid. refusalMessage
    // then finds no fault in the name and shows only the general text.
    if (!QDir().mkdir(folder))
        return CreateOutcome::NotValid;
    QDir().mkpath(joinPath(folder, QStringLiteral("bin")));
    return CreateOutcome::Created;
}

CreateOutcome createConfiguration(UComon& state, const QString& name) {
    const CreateOutcome outcome = createConfigurationFolder(state, name);
    if (outcome != CreateOutcome::Created)
        return outcome;
    const QString folder = joinPath(state.ProjectsDir, name);
    state.LastProjectName = name;
    state.ProjectDir = folder;
    // State is updated only when the folder was made, and Set_Files sees the new ProjectDir.
    Set_Files(state);
    return CreateOutcome::Created;
}

QString refusalMessage(const TextTable& texts, CreateOutcome outcome, const QString& name) {
    QString message = texts[textIndexOf(outcome)];
    if (outcome == CreateOutcome::NotValid) {
        // The name is checked again here only to explain the refusal; the outcome alone does not
        // carry the fault.
        const QString line = faultLine(texts, checkConfigurationName(name));
        if (!line.isEmpty())
            message += u'\n' + line;
    }
    return message;
}

QStringList listConfigurations(const QString& projectsDir) {
    QStringList names;
    // Without QDir::Hidden and QDir::System, hidden and system entries stay out.
    QDirIterator it(projectsDir, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

// Returns the index of the first name that matches by equalsFoldingAsciiLetters, or -1 when none
// does or `names` is empty.
int Search_Open_Conf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (equalsFoldingAsciiLetters(names[i], name))
            return i;
    }
    return -1;
}

QString activeConfigurationFolderName(const UComon& state) {
    if (state.ProjectDir.isEmpty())
        return {};
    // Takes ProjectDir to start with ProjectsDir and one separator: with ProjectsDir "/p" and
    // ProjectDir "/p/Alpha", mid(3) gives "Alpha".
    return state.ProjectDir.mid(state.ProjectsDir.size() + 1);
}

} // namespace zz
