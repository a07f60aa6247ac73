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

// Element by its local name, whatever its namespace prefix (a strict OOXML file uses other
// namespaces than a transitional one).
bool IsElement(const xmlNode* node, const char* localName);
const xmlNode* FirstChild(const xmlNode* node, const char* localName);
// An attribute by its local name; empty when absent.
std::string Attribute(const xmlNode* node, const char* localName);
bool HasAttribute(const xmlNode* node, const char* localName);

} // namespace okonh::readers::detail
