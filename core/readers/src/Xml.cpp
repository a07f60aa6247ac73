// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Xml.h"

#include "Text.h"
#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <libxml/parser.h>
#include <mutex>

namespace okonh::readers::detail {

namespace {

// The parser reads the bytes where they lie, a block at a time: given the whole text, it would
// first copy it into a buffer of its own.
int ReadPiece(void* context, char* buffer, int size) {
    auto& rest = *static_cast<std::string_view*>(context);
    const std::size_t n = std::min(rest.size(), static_cast<std::size_t>(std::max(size, 0)));
    std::memcpy(buffer, rest.data(), n);
    rest.remove_prefix(n);
    return static_cast<int>(n);
}

} // namespace

XmlDoc ParseXml(std::string_view bytes, const std::string& what) {
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ReadError(Msg("%1$s is too large", what));
    // Each tag becomes a node, and each node costs far more than its bytes.
    CheckBound(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<')), kMostFields,
               OKONH_N_("tags"));
    std::string_view rest = bytes;
    XmlDoc doc(xmlReadIO(ReadPiece, nullptr, &rest, nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", what));
    return doc;
}

bool IsElement(const xmlNode* node, const char* localName) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

const xmlNode* FirstChild(const xmlNode* node, const char* localName) {
    for (const xmlNode* n = node == nullptr ? nullptr : node->children; n != nullptr; n = n->next)
        if (IsElement(n, localName))
            return n;
    return nullptr;
}

namespace {

const xmlAttr* FindAttribute(const xmlNode* node, const char* localName) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next)
        if (a->name != nullptr &&
            std::strcmp(reinterpret_cast<const char*>(a->name), localName) == 0)
            return a;
    return nullptr;
}

} // namespace

std::string Attribute(const xmlNode* node, const char* localName) {
    const xmlAttr* a = FindAttribute(node, localName);
    std::string out;
    if (a == nullptr)
        return out;
    for (const xmlNode* n = a->children; n != nullptr; n = n->next)
        if (n->type == XML_TEXT_NODE && n->content != nullptr)
            out += reinterpret_cast<const char*>(n->content);
    return out;
}

bool HasAttribute(const xmlNode* node, const char* localName) {
    return FindAttribute(node, localName) != nullptr;
}

} // namespace okonh::readers::detail
