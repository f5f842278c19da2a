/*
 * Parses ParGen.xml into two name-to-text maps, one under the first top-level node and one under
 * the General_Parameter element, and flags when something stands before that element. A missing
 * file gives nothing rather than an error.
 */
#include "core/params/ParGenDocument.h"

#include "core/common/Xml.h"

#include <QFileInfo>

namespace zz {

namespace {

ParGenKeys keysOf(pugi::xml_node parent) {
    ParGenKeys keys;
    for (const pugi::xml_node child : parent.children()) {
        // Only element children are taken, so text, comments and other node kinds between them are
        // skipped.
        if (child.type() == pugi::node_element)
            keys.add(QString::fromUtf8(child.name()), xml::text(child));
    }
    return keys;
}

} // namespace

std::optional<QString> ParGenKeys::text(const char* name) const {
    const auto it = m_texts.constFind(QString::fromUtf8(name));
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

void ParGenKeys::add(const QString& name, const QString& text) {
    // With duplicate names the earlier text wins: given two MODE children, the first one's text is
    // the one kept.
    if (!m_texts.contains(name))
        m_texts.insert(name, text);
}

ParGenDocument parGenDocument(const pugi::xml_document& doc) {
    ParGenDocument document;
    const pugi::xml_node first = xml::firstTopLevelNode(doc);
    document.firstNode = keysOf(first);
    document.byName = keysOf(xml::topLevelElement(doc, pargen::General_Parameter));
    document.beginsWithoutItsElement = first.type() != pugi::node_element && doc.document_element();
    return document;
}

std::optional<ParGenDocument> readParGenDocument(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    pugi::xml_document doc;
    xml::load(doc, path);
    return parGenDocument(doc);
}

} // namespace zz
