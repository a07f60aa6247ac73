// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Xml.h"

#include "Text.h"
#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <memory>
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

namespace {

// What the parser reads through: a failure of the source is kept, not thrown through the parser,
// and thrown once it has stopped.
struct Pull {
    const XmlSource* read;
    std::size_t tags = 0;
    std::exception_ptr failure;
};

int PullPiece(void* context, char* buffer, int size) {
    auto& pull = *static_cast<Pull*>(context);
    try {
        const std::size_t n = (*pull.read)(buffer, static_cast<std::size_t>(std::max(size, 0)));
        pull.tags += static_cast<std::size_t>(std::count(buffer, buffer + n, '<'));
        // Each tag is a node to be walked, as in a parsed tree.
        CheckBound(pull.tags, kMostFields, OKONH_N_("tags"));
        return static_cast<int>(n);
    } catch (...) {
        pull.failure = std::current_exception();
        return -1;
    }
}

} // namespace

void StreamXml(const XmlSource& read, const std::string& what, const XmlVisit& visit) {
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    Pull pull{&read, 0, nullptr};
    const std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForIO(PullPiece, nullptr, &pull, nullptr, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
    if (pull.failure)
        std::rethrow_exception(pull.failure);
    if (!reader)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", what));
    bool root = false;
    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const auto* name = xmlTextReaderConstLocalName(reader.get());
        const auto* value = xmlTextReaderConstValue(reader.get());
        const int depth = xmlTextReaderDepth(reader.get());
        root = root || type == XML_READER_TYPE_ELEMENT;
        visit(type, name == nullptr ? std::string_view() : reinterpret_cast<const char*>(name),
              depth, xmlTextReaderIsEmptyElement(reader.get()) == 1,
              value == nullptr ? std::string_view() : reinterpret_cast<const char*>(value));
    }
    if (pull.failure)
        std::rethrow_exception(pull.failure);
    if (status != 0 || !root)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", what));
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
