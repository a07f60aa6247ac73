// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <libxml/tree.h>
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

// Element by its local name, whatever its namespace prefix (a strict OOXML file uses other
// namespaces than a transitional one).
bool IsElement(const xmlNode* node, const char* localName);
const xmlNode* FirstChild(const xmlNode* node, const char* localName);
// An attribute by its local name; empty when absent.
std::string Attribute(const xmlNode* node, const char* localName);
bool HasAttribute(const xmlNode* node, const char* localName);

} // namespace okonh::readers::detail
