#include "core/tables/TableDocument.h"

#include "core/common/FileIo.h"
#include "core/common/Xml.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace zz {

namespace {

// Blank text between elements is layout, not a node of the table (the parser keeps a lone one).
bool isLayoutText(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata)
        return false;
    const char* value = node.value();
    return std::all_of(value, value + std::strlen(value),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// When the first top-level node is not the element holding the rows (a declaration or a
// comment comes first), no rows are read; say so when some later element holds rows.
bool rowsStandBehindAnotherNode(pugi::xml_node root) {
    if (root.type() == pugi::node_element)
        return false;
    for (pugi::xml_node node = root; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element &&
            node.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; }))
            return true;
    }
    return false;
}

// Counts lines up to increasing offsets, so a whole file costs one pass.
class LineCounter {
public:
    explicit LineCounter(const QByteArray& bytes)
        : m_bytes(bytes) {}

    int lineAt(std::ptrdiff_t offset) {
        const auto end = std::clamp<qsizetype>(offset, m_position, m_bytes.size());
        m_line +=
            static_cast<int>(std::count(m_bytes.constBegin() + m_position, m_bytes.constBegin() + end, '\n'));
        m_position = end;
        return m_line;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
    int m_line = 1;
};

} // namespace

std::optional<TableDocument> readTableDocument(const QString& path, std::span<const char* const> names,
                                               int keepElements) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QByteArray bytes = readWholeFile(path);
    pugi::xml_document doc;
    xml::parse(doc, bytes, path);

    TableDocument document;
    const pugi::xml_node root = xml::firstTopLevelNode(doc);
    document.rootNotFirst = rowsStandBehindAnotherNode(root);
    LineCounter lines(bytes);
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (isLayoutText(node))
            continue;
        const bool isElement = node.type() == pugi::node_element;
        const bool keep = keepElements <= 0 || document.elementCount < keepElements;
        if (isElement)
            ++document.elementCount;
        if (!keep)
            continue;
        TableFileNode& kept = document.nodes.emplace_back();
        kept.isElement = isElement;
        kept.line = lines.lineAt(node.offset_debug());
        if (isElement) {
            kept.attributes.reserve(static_cast<qsizetype>(names.size()));
            for (const char* name : names)
                kept.attributes.append(xml::attribute(node, name));
        }
    }
    return document;
}

} // namespace zz
