#include "core/tables/TableDocument.h"

#include "core/common/FileIo.h"
#include "core/common/Xml.h"
#include "core/common/XmlQuickCheck.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>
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

// The shape of a document the quick check settled, found by walking its markup without a
// tree: a file of millions of tiny rows would otherwise cost a node each.
struct RowsScan {
    bool rootIsElement = false;
    bool laterElementHoldsElements = false; // when the root is not the first node
    QByteArray rootName;
    int elements = 0;   // child elements of the root
    qsizetype cut = -1; // where the child element after the first `keep` begins
};

RowsScan scanRows(const QByteArray& bytes, int keep) {
    RowsScan scan;
    const qsizetype size = bytes.size();
    const auto at = [&bytes](qsizetype i, const char* text) {
        return QByteArrayView(bytes).sliced(i).startsWith(text);
    };
    const auto after = [&bytes, size](qsizetype from, const char* end, qsizetype length) {
        const qsizetype found = bytes.indexOf(end, from);
        return found < 0 ? size : found + length;
    };
    qsizetype i = at(0, "\xEF\xBB\xBF") ? 3 : 0;
    int depth = 0;
    bool firstNode = true;
    while (i < size) {
        if (bytes[i] != '<') {
            const qsizetype next = bytes.indexOf('<', i);
            i = next < 0 ? size : next;
            continue;
        }
        if (at(i, "<!--") || at(i, "<?")) {
            firstNode = firstNode && depth != 0;
            i = at(i, "<!--") ? after(i + 4, "-->", 3) : after(i + 2, "?>", 2);
            continue;
        }
        if (at(i, "<![CDATA[")) {
            i = after(i + 9, "]]>", 3);
            continue;
        }
        if (at(i, "</")) {
            --depth;
            i = after(i + 2, ">", 1);
            continue;
        }
        // A start tag: its end is the first ">" outside a quoted value.
        const qsizetype start = i;
        qsizetype end = i + 1;
        char quote = 0;
        for (; end < size; ++end) {
            const char c = bytes[end];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        const bool empty = end < size && bytes[end - 1] == '/';
        if (depth == 0) {
            if (firstNode) {
                scan.rootIsElement = true;
                qsizetype nameEnd = start + 1;
                while (nameEnd < end && bytes[nameEnd] != '/' &&
                       !std::isspace(static_cast<unsigned char>(bytes[nameEnd])))
                    ++nameEnd;
                scan.rootName = bytes.mid(start + 1, nameEnd - start - 1);
            }
            firstNode = false;
        } else if (depth == 1) {
            if (scan.rootIsElement && ++scan.elements == keep + 1)
                scan.cut = start;
            if (!scan.rootIsElement)
                scan.laterElementHoldsElements = true;
        }
        if (!empty)
            ++depth;
        i = end + 1;
    }
    return scan;
}

} // namespace

std::optional<TableDocument> readTableDocument(const QString& path, std::span<const char* const> names,
                                               int keepElements) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QByteArray bytes = readWholeFile(path);
    TableDocument document;
    pugi::xml_document doc;
    std::optional<int> elementsInFile;
    // Of a document the quick check settles, the rows past those kept are only counted: the tree
    // is built from the part up to them, closed where the next row would begin.
    if (keepElements > 0 && xml::isPlainWellFormedXml(bytes, xml::kMaxDepth)) {
        const RowsScan scan = scanRows(bytes, keepElements);
        if (!scan.rootIsElement) {
            document.rootNotFirst = scan.laterElementHoldsElements;
            return document;
        }
        if (scan.cut >= 0) {
            // In place: the rest of the file is not needed again, and a copy would double it.
            bytes.truncate(scan.cut);
            bytes += "</" + scan.rootName + ">";
            xml::parse(doc, bytes, path);
            elementsInFile = scan.elements;
        }
    }
    if (!elementsInFile)
        xml::parse(doc, bytes, path);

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
    if (elementsInFile)
        document.elementCount = *elementsInFile;
    return document;
}

} // namespace zz
