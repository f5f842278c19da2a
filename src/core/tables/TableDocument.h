#pragma once

#include <QString>
#include <QVector>
#include <optional>
#include <span>

namespace zz {

// One node under the root of a table file. Elements are rows; other nodes (comments,
// processing instructions, text that is not layout) are kept too, since the image counts them.
struct TableFileNode {
    bool isElement = false;
    int line = 0; // the line the node starts on, counted from 1
    // The attributes asked for, in that order; nothing where the attribute is absent. Empty
    // for a node that is not an element.
    QVector<std::optional<QString>> attributes;
};

// A table file (var.xml, EnableFunctions.xml) as parsed, once: the children of its first
// top-level node in document order, layout text between them left out. The dialogs, the
// checks and the image composer each apply their own rule to these nodes.
struct TableDocument {
    QVector<TableFileNode> nodes;
    int elementCount = 0;      // every child element of the root, also those not kept in `nodes`
    bool rootNotFirst = false; // another node precedes the element that holds the rows
};

// Reads the table file `path` taking the attributes `names` of each row. With `keepElements`
// greater than 0 the nodes after that many elements are only counted, which bounds what a huge
// file costs. Nothing when the file does not exist. Throws FileError when it cannot be read and
// XmlParseError when it is not well-formed.
std::optional<TableDocument> readTableDocument(const QString& path, std::span<const char* const> names,
                                               int keepElements = 0);

} // namespace zz
