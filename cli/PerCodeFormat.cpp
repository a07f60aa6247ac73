// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PerCodeFormat.h"

#include "CommandParts.h"
#include "OkvedColumn.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <ostream>

namespace okonh::cli {
namespace {

std::string Note(const std::optional<CodeAnswer>& answer, const HeldCounts& held) {
    if (!answer)
        return "the line holds no code";
    switch (answer->status) {
    case CodeStatus::Found:
        if (answer->enterprises)
            return {};
        // The classifier lists no enterprises for a top-level branch: that is no gap.
        if (answer->code.size() == 5 && answer->code.substr(1) == "0000")
            return "a top-level branch, which lists no enterprises";
        return "no enterprise list in the program's tables";
    case CodeStatus::Missing:
        return "no record in the program's tables, which hold " + std::to_string(held.names) +
               " of " + std::to_string(kPublishedNames) + " names";
    case CodeStatus::Impossible:
        switch (answer->impossibility) {
        case Impossibility::LeadingZero:
            return "no OKONH code begins with 0";
        case Impossibility::LeadingFour:
            return "no OKONH code begins with 4";
        case Impossibility::TooLong:
        case Impossibility::None:
            break;
        }
        return "more than five digits: no OKONH code";
    }
    return {};
}

std::string Kind(const std::optional<SourceKind>& kind) {
    return kind ? std::string(SourceKindName(*kind)) : std::string();
}

std::string Level(const CodeAnswer& a) {
    return a.level ? Cp1251ToUtf8(CodeLevelName(*a.level)) : std::string();
}

std::string JsonOrNull(const std::optional<std::string>& utf8) {
    return utf8 ? JsonString(*utf8) : "null";
}

std::optional<std::string> Text(const std::optional<std::string>& cp1251) {
    if (!cp1251)
        return std::nullopt;
    return Cp1251ToUtf8(*cp1251);
}

std::optional<std::string> NonEmpty(std::string s) {
    if (s.empty())
        return std::nullopt;
    return s;
}

} // namespace

bool ParsePerCodeFormat(const std::string& value, PerCodeFormat& format, std::string& error) {
    if (value == "tsv" || value == "json") {
        format = value == "tsv" ? PerCodeFormat::Tsv : PerCodeFormat::Json;
        return true;
    }
    if (value.empty())
        error = "--format needs tsv or json";
    else
        error = "unknown output format \"" + value + "\": --format takes tsv or json";
    readers::Format input;
    if (!value.empty() && readers::ParseFormatName(value, input))
        error += "; to import a file of that format, use --import --input-format=" + value;
    return false;
}

std::string_view StatusWord(CodeStatus status) {
    switch (status) {
    case CodeStatus::Found:
        return "found";
    case CodeStatus::Missing:
        return "missing";
    case CodeStatus::Impossible:
        return "impossible";
    }
    return "missing";
}

std::string PerCodeTsvHeader() {
    return "line\tkey\tcode\tstatus\tlevel\tname\tname_source\tenterprises\tenterprises_source\t"
           "parents\tnote\tokved\tokved_note\n";
}

std::string PerCodeTsv(std::size_t line, const std::optional<CodeAnswer>& answer,
                       const HeldCounts& held, const KeyLoad* key) {
    std::string out = std::to_string(line) + "\t";
    if (!answer)
        return out + "\t\tno-code\t\t\t\t\t\t\t" + Note(answer, held) + "\t\t\n";
    const OkvedColumn okved = OkvedOf(key, answer);
    const CodeAnswer& a = *answer;
    std::string parents;
    for (const auto& p : a.parents)
        parents += (parents.empty() ? "" : " ") + p.code;
    out += TsvField(a.key) + "\t" + a.code + "\t" + std::string(StatusWord(a.status)) + "\t" +
           Level(a) + "\t" + TsvField(Text(a.name).value_or("")) + "\t" + Kind(a.nameKind) + "\t" +
           TsvField(Text(a.enterprises).value_or("")) + "\t" + Kind(a.enterprisesKind) + "\t" +
           parents + "\t" + Note(answer, held) + "\t" + TsvField(OkvedText(okved)) + "\t" +
           TsvField(okved.note) + "\n";
    return out;
}

std::string PerCodeJson(std::size_t line, const std::optional<CodeAnswer>& answer,
                        const HeldCounts& held, const KeyLoad* key) {
    std::string out = "{\"line\": " + std::to_string(line) + ", ";
    if (!answer)
        return out +
               "\"key\": null, \"code\": null, \"status\": \"no-code\", \"level\": null, "
               "\"name\": null, \"name_source\": null, \"enterprises\": null, "
               "\"enterprises_source\": null, \"parents\": [], \"note\": " +
               JsonString(Note(answer, held)) + ", \"okved\": [], \"okved_note\": null}";
    const OkvedColumn okved = OkvedOf(key, answer);
    const CodeAnswer& a = *answer;
    std::string parents = "[";
    for (const auto& p : a.parents)
        parents += std::string(parents.size() > 1 ? ", " : "") +
                   "{\"code\": " + JsonString(p.code) +
                   ", \"name\": " + JsonString(Cp1251ToUtf8(p.name)) + "}";
    parents += "]";
    out += "\"key\": " + JsonString(a.key) + ", \"code\": " + JsonOrNull(NonEmpty(a.code)) +
           ", \"status\": " + JsonString(std::string(StatusWord(a.status))) +
           ", \"level\": " + JsonOrNull(NonEmpty(Level(a))) +
           ", \"name\": " + JsonOrNull(Text(a.name)) +
           ", \"name_source\": " + JsonOrNull(NonEmpty(Kind(a.nameKind))) +
           ", \"enterprises\": " + JsonOrNull(Text(a.enterprises)) +
           ", \"enterprises_source\": " + JsonOrNull(NonEmpty(Kind(a.enterprisesKind))) +
           ", \"parents\": " + parents + ", \"note\": " + JsonOrNull(NonEmpty(Note(answer, held))) +
           ", \"okved\": " + OkvedJson(okved) +
           ", \"okved_note\": " + JsonOrNull(NonEmpty(okved.note)) + "}";
    return out;
}

PerCodeWriter::PerCodeWriter(std::ostream& out, PerCodeFormat format, HeldCounts held)
    : m_out(out), m_format(format), m_held(held) {}

void PerCodeWriter::Begin() {
    m_out << (m_format == PerCodeFormat::Tsv ? PerCodeTsvHeader() : std::string("["));
}

void PerCodeWriter::Write(std::size_t line, const std::optional<CodeAnswer>& answer) {
    if (m_format == PerCodeFormat::Tsv) {
        m_out << PerCodeTsv(line, answer, m_held, m_key);
        return;
    }
    m_out << (m_first ? "\n  " : ",\n  ") << PerCodeJson(line, answer, m_held, m_key);
    m_first = false;
}

void PerCodeWriter::End() {
    if (m_format == PerCodeFormat::Json)
        m_out << (m_first ? "]\n" : "\n]\n");
}

} // namespace okonh::cli
