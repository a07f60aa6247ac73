// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <memory>
#include <string>
#include <string_view>

namespace okonh::readers::detail {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// The XML of a workbook or document, parsed without network, without loading a DTD and without
// substituting entities: an entity, a local file's or any other, stays a reference and brings
// nothing in. Throws ReadError naming `what` when it is not well-formed.
XmlDoc ParseXml(std::string_view bytes, const std::string& what);

// The same XML read as a stream of nodes, under the same rules, for a member too large to be
// held as a tree: `visit` gets each node's type (XML_READER_TYPE_...), local name, depth (the
// root 0), whether it is an empty element, and a text node's text. Throws as ParseXml does.
using XmlVisit = std::function<void(int type, std::string_view name, int depth, bool empty,
                                    std::string_view text)>;
// The XML comes from `read`, which gives up to `size` more bytes (0 at the end) and may throw
// ReadError; the tags are counted as they come.
using XmlSource = std::function<std::size_t(char* buffer, std::size_t size)>;
void StreamXml(const XmlSource& read, const std::string& what, const XmlVisit& visit);

// A member read as a stream of nodes under ParseXml's rules, for members too large to be held as
// a tree: the reader walks the elements that hold others and builds a tree only of each small
// one it takes whole (a row), which the next step frees. Throws as ParseXml does, and what the
// source throws once the parser has stopped.
class XmlStream {
public:
    XmlStream(XmlSource read, std::string what);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next node in document order; false at the end of a well-formed document.
    bool Read();
    // Past the node and everything inside it; false at the end, as Read.
    bool Skip();
    int Type() const; // XML_READER_TYPE_...
    bool IsElement(const char* localName) const;
    std::string_view Name() const; // local name
    std::string_view Value() const;
    int Depth() const;
    bool IsEmpty() const;
    // The element's attribute by its local name (namespace declarations aside); empty when absent.
    std::string Attribute(const char* localName);
    // The element as a tree, valid until the next Read or Skip; throws when it is damaged.
    const xmlNode* Expand();

    struct Pull; // what the parser reads through

private:
    bool Step(int status);
    std::unique_ptr<Pull> m_pull;
    xmlTextReader* m_reader = nullptr;
    std::string m_what;
    bool m_root = false;
};

// Calls `child` on each element right inside the one `xml` stands on; `child` leaves the stream
// past that element (Skip, or Enter). Leaves the stream on the element's end.
template <typename Child> void Children(XmlStream& xml, Child&& child) {
    if (xml.IsEmpty())
        return;
    const int depth = xml.Depth();
    bool more = xml.Read();
    while (more && !(xml.Type() == XML_READER_TYPE_END_ELEMENT && xml.Depth() == depth)) {
        if (xml.Type() == XML_READER_TYPE_ELEMENT && xml.Depth() == depth + 1) {
            child();
            more = xml.Type() != XML_READER_TYPE_NONE;
        } else {
            more = xml.Read();
        }
    }
}

// Walks the elements right inside the one `xml` stands on with `child`, then steps past it.
template <typename Child> void Enter(XmlStream& xml, Child&& child) {
    Children(xml, child);
    xml.Read();
}

// Runs `root` on the document's root element, then reads to the end, so that a document damaged
// past what was taken is refused as a parsed tree would be.
template <typename Root> void WalkDocument(XmlStream& xml, Root&& root) {
    while (xml.Read())
        if (xml.Type() == XML_READER_TYPE_ELEMENT) {
            root();
            break;
        }
    while (xml.Read()) {
    }
}

// Element by its local name, whatever its namespace prefix (a strict OOXML file uses other
// namespaces than a transitional one).
bool IsElement(const xmlNode* node, const char* localName);
const xmlNode* FirstChild(const xmlNode* node, const char* localName);
// An attribute by its local name; empty when absent.
std::string Attribute(const xmlNode* node, const char* localName);
bool HasAttribute(const xmlNode* node, const char* localName);

} // namespace okonh::readers::detail
