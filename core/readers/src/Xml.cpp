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
    // The view behind `context` is itself the reading position: each call shrinks it from the
    // front, so the next one goes on where this one stopped.
    auto& rest = *static_cast<std::string_view*>(context);
    // A negative size counts as zero. With 10000 bytes left and a buffer of 4000, the calls give
    // 4000, 4000, 2000 and then 0, which libxml2 takes as the end of the input.
    const std::size_t n = std::min(rest.size(), static_cast<std::size_t>(std::max(size, 0)));
    std::memcpy(buffer, rest.data(), n);
    rest.remove_prefix(n);
    return static_cast<int>(n);
}

} // namespace

XmlDoc ParseXml(std::string_view bytes, const std::string& what) {
    // Several threads may parse at once, and libxml2's global state must be set up by one of them
    // before the others go on.
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ReadError(Msg("%1$s is too large", what));
    // Each tag becomes a node, and each node costs far more than its bytes.
    CheckBound(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<')), kMostFields,
               OKONH_N_("tags"));
    // ReadPiece consumes this copy of the view, not the bytes; the document is built before the
    // call returns, so the view may be a local.
    std::string_view rest = bytes;
    // The last two flags keep libxml2 from printing its complaints; without XML_PARSE_RECOVER, XML
    // that is not well-formed comes back as a null document, tested next.
    XmlDoc doc(xmlReadIO(ReadPiece, nullptr, &rest, nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", what));
    return doc;
}

// What the parser reads through: a failure of the source is kept, not thrown through the parser,
// and thrown once it has stopped.
struct XmlStream::Pull {
    XmlSource read;
    // A running total over all pieces, so the bound holds for the whole document and not for one
    // block.
    std::size_t tags = 0;
    // Set by PullPiece; the constructor, Step and Expand look at it before they judge what the
    // parser reported.
    std::exception_ptr failure;
};

namespace {

// Called from libxml2's C code, which no exception may cross: whatever is thrown here is caught,
// stored and turned into an error code.
int PullPiece(void* context, char* buffer, int size) {
    auto& pull = *static_cast<XmlStream::Pull*>(context);
    try {
        const std::size_t n = pull.read(buffer, static_cast<std::size_t>(std::max(size, 0)));
        // Only the new piece is scanned. The mark is one byte, so a tag split between two pieces
        // still counts once; `<a></a>` counts as two.
        pull.tags += static_cast<std::size_t>(std::count(buffer, buffer + n, '<'));
        // Each tag is a node to be walked, as in a parsed tree.
        CheckBound(pull.tags, kMostFields, OKONH_N_("tags"));
        return static_cast<int>(n);
    } catch (...) {
        pull.failure = std::current_exception();
        // A negative count tells libxml2 that reading failed, so it stops asking for more.
        return -1;
    }
}

} // namespace

XmlStream::XmlStream(XmlSource read, std::string what)
    : m_pull(new Pull{std::move(read), 0, nullptr}), m_what(std::move(what)) {
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    // The reader keeps the raw pointer to Pull and may already ask for the first bytes here, so a
    // failure can be waiting before any Read.
    m_reader = xmlReaderForIO(PullPiece, nullptr, m_pull.get(), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Thrown from here, the reader would outlive no destructor.
    if (m_pull->failure) {
        // A destructor does not run for an object whose constructor throws, so the reader is freed
        // by hand; a null one is accepted.
        xmlFreeTextReader(m_reader);
        std::rethrow_exception(m_pull->failure);
    }
    if (m_reader == nullptr)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", m_what));
}

XmlStream::~XmlStream() {
    // Runs before the members are destroyed, so Pull is still there while the reader that points
    // to it is closed.
    xmlFreeTextReader(m_reader);
}

bool XmlStream::Step(int status) {
    // Comes first, because a failed source also looks like broken XML to the parser, and its own
    // error would be lost behind the general one.
    if (m_pull->failure)
        std::rethrow_exception(m_pull->failure);
    if (status == 1) {
        // Remembers that an element was seen at some step; the check at the end depends on it.
        m_root = m_root || Type() == XML_READER_TYPE_ELEMENT;
        return true;
    }
    // libxml2 gives 0 at the end and a negative status on an error. An end reached without any
    // element is refused too, as ParseXml refuses a document without a root.
    if (status != 0 || !m_root)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", m_what));
    return false;
}

bool XmlStream::Read() {
    return Step(xmlTextReaderRead(m_reader));
}

bool XmlStream::Skip() {
    // In `<r><a>1</a><b/></r>`, a skip from `a` lands on `b`, and one from `b` lands on the end of
    // `r`.
    return Step(xmlTextReaderNext(m_reader));
}

int XmlStream::Type() const {
    // Children relies on this being XML_READER_TYPE_NONE once the document has ended.
    return xmlTextReaderNodeType(m_reader);
}

std::string_view XmlStream::Name() const {
    // The string belongs to the reader, so the view must not be kept past its next move. While the
    // reader stands on an attribute, this is the attribute's name.
    const auto* name = xmlTextReaderConstLocalName(m_reader);
    return name == nullptr ? std::string_view() : reinterpret_cast<const char*>(name);
}

bool XmlStream::IsElement(const char* localName) const {
    return Type() == XML_READER_TYPE_ELEMENT && Name() == localName;
}

std::string_view XmlStream::Value() const {
    const auto* value = xmlTextReaderConstValue(m_reader);
    return value == nullptr ? std::string_view() : reinterpret_cast<const char*>(value);
}

int XmlStream::Depth() const {
    return xmlTextReaderDepth(m_reader);
}

bool XmlStream::IsEmpty() const {
    // True for `<a/>` but not for `<a></a>`. The first form brings no end node, so a caller must
    // not wait for one.
    return xmlTextReaderIsEmptyElement(m_reader) == 1;
}

std::string XmlStream::Attribute(const char* localName) {
    std::string out;
    for (int more = xmlTextReaderMoveToFirstAttribute(m_reader); more == 1;
         more = xmlTextReaderMoveToNextAttribute(m_reader)) {
        // `xmlns:id` has the local name `id` as well, so declarations are passed over before names
        // are compared.
        if (xmlTextReaderIsNamespaceDecl(m_reader) == 1 || Name() != localName)
            continue;
        out = Value();
        break;
    }
    // The loop moved the reader onto the attributes; without this step, Type, Name and Depth would
    // go on describing one of them instead of the element.
    xmlTextReaderMoveToElement(m_reader);
    return out;
}

const xmlNode* XmlStream::Expand() {
    // This reads on to the element's end, so the source can fail here as in Step. The tree stays
    // the reader's own and is not freed by the caller.
    const xmlNode* node = xmlTextReaderExpand(m_reader);
    if (m_pull->failure)
        std::rethrow_exception(m_pull->failure);
    if (node == nullptr)
        throw ReadError(Msg("%1$s is damaged (not well-formed XML)", m_what));
    return node;
}

void StreamXml(const XmlSource& read, const std::string& what, const XmlVisit& visit) {
    XmlStream stream(read, what);
    while (stream.Read())
        visit(stream.Type(), stream.Name(), stream.Depth(), stream.IsEmpty(), stream.Value());
}

bool IsElement(const xmlNode* node, const char* localName) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

const xmlNode* FirstChild(const xmlNode* node, const char* localName) {
    // Looks at direct children only. A null node gives null, so calls can be chained without a
    // test between them.
    for (const xmlNode* n = node == nullptr ? nullptr : node->children; n != nullptr; n = n->next)
        if (IsElement(n, localName))
            return n;
    return nullptr;
}

namespace {

const xmlAttr* FindAttribute(const xmlNode* node, const char* localName) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return nullptr;
    // Namespace declarations are not in this list. If two attributes share a local name under
    // different prefixes, the first one wins.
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
    // The value is a list of nodes. Entities are not substituted, so a reference is a node of its
    // own and is left out: `a&x;b` gives `ab`.
    for (const xmlNode* n = a->children; n != nullptr; n = n->next)
        if (n->type == XML_TEXT_NODE && n->content != nullptr)
            out += reinterpret_cast<const char*>(n->content);
    return out;
}

bool HasAttribute(const xmlNode* node, const char* localName) {
    // Tells an attribute that is present but empty from an absent one, which Attribute cannot.
    return FindAttribute(node, localName) != nullptr;
}

} // namespace okonh::readers::detail
