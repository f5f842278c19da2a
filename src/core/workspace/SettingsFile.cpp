/*
 * Reads and writes the program's remembered settings as a small XML file in AppDir, with the
 * groups lastproj, lastipadd, lastlang and lastinternet under one root. readSettings fills the
 * settings from whatever groups exist, and setDefaultSettings gives the values of a missing file.
 * Save_Setting rebuilds the whole document from the shared state and replaces the file, keeping a
 * copy of a broken earlier file once when the start-up asked for it.
 */
#include "core/workspace/SettingsFile.h"

#include "core/common/BrokenFileKeeper.h"
#include "core/common/Xml.h"
#include "core/workspace/Workspace.h"

namespace zz {

namespace {

// The leaf's text under root/group, each looked up by name on its own.
std::optional<QString> leafText(pugi::xml_node root, const char* group, const char* leaf) {
    // A missing group gives nullopt, so each caller's value_or default applies to it just as to a
    // missing leaf.
    const pugi::xml_node groupNode = xml::childElement(root, group);
    if (!groupNode)
        return std::nullopt;
    return xml::childText(groupNode, leaf);
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString settingsFilePath(const WorkspacePaths& paths) {
    return joinPath(paths.AppDir, kSettingsFileName);
}

void setDefaultSettings(UComon& state) {
    state.LastProjectName.clear();
    state.ProjectDir.clear();
    state.LastIpAddress = kDefaultIpAddress;
    state.LanguageName = kDefaultLanguage;
    state.EnableInternet = false;
    state.EnableUpdateCheck = false;
}

void readSettings(RememberedSettings& state, const QString& path) {
    pugi::xml_document doc;
    xml::load(doc, path);
    const pugi::xml_node root = xml::firstTopLevelNode(doc);

    state.LastProjectName = leafText(root, "lastproj", "projectname").value_or(QString());
    state.LastIpAddress = leafText(root, "lastipadd", "ipaddress").value_or(kDefaultIpAddress);
    state.LanguageName = leafText(root, "lastlang", "language").value_or(kDefaultLanguage);
    // A flag is set only by the exact text "1".
    state.EnableInternet = leafText(root, "lastinternet", "enable_internet") == QStringLiteral("1");
    state.EnableUpdateCheck = leafText(root, "lastinternet", "enable_update") == QStringLiteral("1");
}

void Save_Setting(UComon& state) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    xml::appendTextElement(root.append_child("lastproj"), "projectname", state.LastProjectName);
    xml::appendTextElement(root.append_child("lastipadd"), "ipaddress", state.LastIpAddress);
    xml::appendTextElement(root.append_child("lastlang"), "language", state.LanguageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    xml::appendTextElement(internet, "enable_internet", flagText(state.EnableInternet));
    xml::appendTextElement(internet, "enable_update", flagText(state.EnableUpdateCheck));

    const QString path = settingsFilePath(state);
    replaceKeepingBrokenFile(path, xml::bytesToSave(doc, path), state.KeepBrokenSettingsOnSave);
    // The flag is cleared only after the write returns, so just the first successful save keeps
    // the broken copy; if the write throws, the flag stays set for the next save.
    state.KeepBrokenSettingsOnSave = false;
}

} // namespace zz
