// The quick well-formedness check against the readers: a document it settles is one the
// conforming reader accepts within the nesting bound and that pugixml reads into the same
// elements, and a document pugixml refuses is never settled by it.
#include "FuzzSupport.h"
#include "core/common/XmlQuickCheck.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <pugixml.hpp>

namespace {

// The element names in document order, as pugixml reads them.
QStringList pugixmlElements(const pugi::xml_document& doc) {
    QStringList names;
    pugi::xml_node at = doc.first_child();
    while (at) {
        if (at.type() == pugi::node_element)
            names.append(QString::fromUtf8(at.name()));
        if (at.first_child()) {
            at = at.first_child();
            continue;
        }
        while (at && !at.next_sibling())
            at = at.parent();
        if (at)
            at = at.next_sibling();
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kDepth = 8; // small, so that inputs reach it
    const QByteArray bytes = zz::fuzz::asBytes(data, size);
    const bool settled = zz::xml::isPlainWellFormedXml(bytes, kDepth);
    pugi::xml_document doc;
    const bool pugixmlReads = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                              pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                                  pugi::parse_doctype | pugi::parse_comments,
                                              pugi::encoding_utf8);
    if (!pugixmlReads)
        zz::fuzz::require(!settled, "settled a document pugixml refuses");
    if (!settled)
        return 0;
    QXmlStreamReader reader(bytes);
    QStringList elements;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            zz::fuzz::require(++depth <= kDepth, "settled a document nested past the bound");
            elements.append(reader.qualifiedName().toString());
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    zz::fuzz::require(!reader.hasError(), "settled a document the conforming reader refuses");
    zz::fuzz::require(pugixmlElements(doc) == elements,
                      "pugixml reads other elements than the conforming reader");
    return 0;
}
