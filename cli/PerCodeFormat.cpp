// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PerCodeFormat.h"

#include "CommandParts.h"
#include "OkvedColumn.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <ostream>

namespace okonh::cli {
namespace {

// Builds the per-code records as TSV, JSON or CSV and checks the values of --format. A
// PerCodeWriter is used in the order Begin, then Write or WriteKey for the records, then End. Each
// record joins the columns that belong to the input line with those that depend on the code alone,
// so WriteKey can keep the second part and reuse it when a code comes again. Both parts go through
// Fields, which also writes the header from the same calls, so names and values cannot fall out of
// step.
std::string Note(const std::optional<CodeAnswer>& answer, const HeldCounts& held) {
    if (!answer)
        return Msg("the line holds no code");
    switch (answer->status) {
    case CodeStatus::Found:
        if (answer->enterprises)
            return {};
        // The classifier lists no enterprises for a top-level branch: that is no gap.
        if (answer->code.size() == 5 && answer->code.substr(1) == "0000")
            return Msg("a top-level branch, which lists no enterprises");
        // Reached by a found code below the top level: for 11000, substr(1) is "1000" and not
        // "0000", so the missing list is worth a note.
        return Msg("no enterprise list in the program's tables");
    case CodeStatus::Missing:
        // held.names is passed twice, first to choose the plural form and then as the text's first
        // value.
        return NMsg("no record in the program's tables, which hold %1$s of %2$s names",
                    "no record in the program's tables, which hold %1$s of %2$s names", held.names,
                    held.names, kPublishedNames);
    case CodeStatus::Impossible:
        switch (answer->impossibility) {
        case Impossibility::LeadingZero:
            return Msg("no OKONH code begins with 0");
        case Impossibility::LeadingFour:
            return Msg("no OKONH code begins with 4");
        case Impossibility::TooLong:
        case Impossibility::None:
            break;
        }
        return Msg("more than five digits: no OKONH code");
    }
    return {};
}

// An absent source becomes an empty view, which Fields::Word in turn writes as an absent value.
std::string_view Kind(const std::optional<SourceKind>& kind) {
    return kind ? SourceKindName(*kind) : std::string_view();
}

std::string Level(const std::optional<CodeAnswer>& a) {
    return a && a->level ? Cp1251ToUtf8(CodeLevelName(*a->level)) : std::string();
}

// Keeps absent apart from empty: in JSON the first becomes null and the second "".
std::optional<std::string> Utf8(const std::optional<std::string>& cp1251) {
    if (!cp1251)
        return std::nullopt;
    return Cp1251ToUtf8(*cp1251);
}

// A field is quoted only when it holds the separator, a quote or a line break, and quotes inside
// are doubled: a;b"c becomes "a;b""c".
void AppendCsvField(std::string& out, std::string_view utf8) {
    // A plain loop: find_first_of looks each byte up in the set with a call of its own.
    const auto special = [](char c) { return c == ';' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(utf8.begin(), utf8.end(), special)) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendNumber(std::string& out, std::size_t value) {
    // A 64-bit number has at most 20 digits, so to_chars cannot run out of room. It writes no
    // terminating null, hence the append up to end.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Writes one record's fields in the chosen form, or the column names for the header. Each field
// after the first is preceded by the form's separator; an absent value is empty, or null in JSON.
class Fields {
public:
    // `following`: other fields come before these, so the first one is preceded too.
    Fields(std::string& out, PerCodeFormat format, bool header, bool following)
        : m_out(out), m_format(format), m_header(header), m_firstField(!following) {}

    // Name comes first even when there is no value, so an absent field still gets its separator
    // and the columns after it keep their places.
    void Text(std::string_view name, std::optional<std::string_view> utf8) {
        if (Name(name))
            return;
        if (m_format == PerCodeFormat::Json) {
            if (utf8)
                AppendJsonString(m_out, *utf8);
            else
                m_out += "null";
        } else if (utf8) {
            Plain(*utf8);
        }
    }
    // Text that is absent when empty.
    void Word(std::string_view name, std::string_view utf8) {
        Text(name, utf8.empty() ? std::nullopt : std::optional(utf8));
    }
    void Number(std::string_view name, std::size_t value) {
        if (!Name(name))
            AppendNumber(m_out, value);
    }
    // JSON lists the parents as objects with code and name. The other forms hold only the codes,
    // parted by spaces, as in "10000 11000". No parents give [] or an empty field.
    void Parents(std::string_view name, const std::vector<CodeParent>& parents) {
        if (Name(name))
            return;
        if (m_format == PerCodeFormat::Json) {
            m_out += '[';
            for (std::size_t i = 0; i < parents.size(); ++i) {
                m_out += i ? ", {\"code\": " : "{\"code\": ";
                AppendJsonString(m_out, parents[i].code);
                m_out += ", \"name\": ";
                AppendJsonString(m_out, Cp1251ToUtf8(parents[i].name));
                m_out += '}';
            }
            m_out += ']';
            return;
        }
        std::string codes;
        for (const auto& p : parents)
            codes += (codes.empty() ? "" : " ") + p.code;
        Plain(codes);
    }
    // JSON: [{"code", "name", "edition"}, ...]; else "01.24 name (edition); ...".
    void Okved(std::string_view name, const OkvedColumn& column) {
        if (Name(name))
            return;
        if (m_format != PerCodeFormat::Json) {
            Plain(OkvedText(column));
            return;
        }
        m_out += '[';
        for (std::size_t i = 0; i < column.targets.size(); ++i) {
            const KeyTarget& t = column.targets[i];
            m_out += i ? ", {\"code\": " : "{\"code\": ";
            AppendJsonString(m_out, t.okved);
            m_out += ", \"name\": ";
            // The key may hold a code without a name. The member is still written, as null, so
            // that each object has the same three members.
            if (t.name)
                AppendJsonString(m_out, Cp1251ToUtf8(*t.name));
            else
                m_out += "null";
            m_out += ", \"edition\": ";
            AppendJsonString(m_out, EditionName(t.edition));
            m_out += '}';
        }
        m_out += ']';
    }

private:
    // The separator, then the name in a header (true: nothing more to write) or JSON's key.
    bool Name(std::string_view name) {
        // The separator goes before a field and not after it, so a record needs no special case
        // for its last column.
        if (!m_firstField)
            m_out += m_format == PerCodeFormat::Json  ? ", "
                     : m_format == PerCodeFormat::Csv ? ";"
                                                      : "\t";
        m_firstField = false;
        if (m_header) {
            m_out += name;
            return true;
        }
        if (m_format == PerCodeFormat::Json) {
            m_out += '"';
            // The name is written without escaping, so column names must hold no quote or
            // backslash.
            m_out += name;
            m_out += "\": ";
        }
        return false;
    }
    void Plain(std::string_view utf8) {
        if (m_format == PerCodeFormat::Csv)
            AppendCsvField(m_out, utf8);
        else
            AppendTsvField(m_out, utf8);
    }

    std::string& m_out;
    PerCodeFormat m_format;
    bool m_header;
    // False from the start when the fields continue a record begun elsewhere: the first of them
    // then gets a separator too.
    bool m_firstField;
};

// The columns that differ from one record of a code to the next; the key is absent for a line
// that holds no code.
void KeyColumns(Fields& f, std::size_t line, std::optional<std::string_view> key) {
    f.Number("line", line);
    f.Text("key", key);
}

// The columns that depend on the code alone, after the key, in order, for every form and the
// header: a column added here is added to all of them.
void CodeColumns(Fields& f, const std::optional<CodeAnswer>& answer, const HeldCounts& held,
                 const KeyLoad* key) {
    // A line without a code reads its columns from an empty answer, so that all the columns are
    // written for it as well. The status is the exception: it is tested on answer itself, since
    // the default one would pass for a real result.
    static const CodeAnswer kNone{};
    const CodeAnswer& a = answer ? *answer : kNone;
    const std::string level = Level(answer);
    const std::optional<std::string> name = Utf8(a.name);
    const std::optional<std::string> enterprises = Utf8(a.enterprises);
    f.Word("code", a.code);
    f.Text("status", answer ? StatusWord(a.status) : "no-code");
    f.Word("level", level);
    f.Text("name", name);
    f.Word("name_source", Kind(a.nameKind));
    f.Text("enterprises", enterprises);
    f.Word("enterprises_source", Kind(a.enterprisesKind));
    f.Parents("parents", a.parents);
    f.Word("note", Note(answer, held));
    // Last, so that scripts reading the columns before them by number go on working.
    const OkvedColumn okved = OkvedOf(key, answer);
    f.Okved("okved", okved);
    f.Word("okved_note", okved.note);
}

// Counts the numbers 0 to 99999 that five digits can write, and doubles as the mark for a key
// outside them.
constexpr std::size_t kCodes = 100000;

// The number of a possible five-digit code of `key`, or kCodes for a key that stands for none.
std::size_t CodeNumber(std::string_view key) {
    if (key.empty() || key.size() > 5)
        return kCodes;
    std::size_t value = 0;
    // Short keys are filled with zeros on the right, so "11" gives 11000, the same number as the
    // key "11000". A leading zero keeps its place: "01" gives 1000, while "1000" gives 10000. The
    // key must hold digits only, as each character is reduced by '0'.
    for (std::size_t i = 0; i < 5; ++i)
        value = value * 10 + (i < key.size() ? static_cast<std::size_t>(key[i] - '0') : 0);
    return value;
}

} // namespace

std::span<const std::string_view> InputFormatNames() {
    // Static, because the span returned only points at the array.
    static constexpr std::string_view kNames[] = {
        "auto", "text", "published", "csv", "tsv", "delimited", "dbf", "html",
        "htm",  "xls",  "xlsx",      "ods", "doc", "docx",      "rtf", "pdf"};
    return kNames;
}

// Ignores the case of ASCII letters, so "XLSX" matches "xlsx". Other bytes are compared as they
// are, whatever the locale.
bool IsInputFormatName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    const auto names = InputFormatNames();
    return std::find(names.begin(), names.end(), lower) != names.end();
}

std::string CsvOutsideExport() {
    return Msg("--format=csv goes with --export; elsewhere --format takes tsv or json; to import "
               "a file of that format, use --import --input-format=csv");
}

// Sets format only when it returns true, and error only when it returns false. The values are
// matched in lower case only.
bool ParsePerCodeFormat(const std::string& value, PerCodeFormat& format, std::string& error,
                        bool csvToo) {
    if (value == "tsv" || value == "json" || (csvToo && value == "csv")) {
        format = value == "tsv"    ? PerCodeFormat::Tsv
                 : value == "json" ? PerCodeFormat::Json
                                   : PerCodeFormat::Csv;
        return true;
    }
    // The order matters: "csv" is also an input format name, so it has to be tested before the
    // general case to get its own message.
    if (value.empty())
        error = Msg("--format needs tsv or json, or csv with --export");
    else if (value == "csv")
        error = CsvOutsideExport();
    else if (IsInputFormatName(value))
        error = Msg("unknown output format \"%1$s\": --format takes tsv or json, or csv with "
                    "--export; to import a file of that format, use --import --input-format=%1$s",
                    value);
    else
        error = Msg("unknown output format \"%1$s\": --format takes tsv or json, or csv with "
                    "--export",
                    value);
    return false;
}

// These words are data for scripts, so unlike the notes they are not translated.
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

namespace {

// Runs the same column functions as a record does. In header mode Name returns true before a value
// is written, so the line number 0, the absent answer and the null key never show.
std::string Header(PerCodeFormat format) {
    std::string out;
    Fields f(out, format, true, false);
    KeyColumns(f, 0, std::nullopt);
    CodeColumns(f, std::nullopt, {}, nullptr);
    return out;
}

} // namespace

std::string PerCodeTsvHeader() {
    return Header(PerCodeFormat::Tsv) + "\n";
}

PerCodeWriter::PerCodeWriter(std::ostream& out, PerCodeFormat format, HeldCounts held)
    : m_out(out), m_format(format), m_held(held) {}

PerCodeWriter::~PerCodeWriter() = default;

// The JSON form writes only the bracket here; the line break after it comes with the first record,
// so that an empty result stays on one line.
void PerCodeWriter::Begin() {
    switch (m_format) {
    case PerCodeFormat::Tsv:
        m_out << PerCodeTsvHeader();
        break;
    case PerCodeFormat::Json:
        m_out << '[';
        break;
    case PerCodeFormat::Csv:
        // The mark tells a spreadsheet the file is UTF-8, which it would read as Windows-1251.
        m_out << "\xEF\xBB\xBF" << Header(PerCodeFormat::Csv) << "\r\n";
        break;
    }
}

// Writes the part of a record that follows the key, starting with a separator. Nothing in it may
// depend on the input line or on how the key was typed, since WriteKey reuses the text for other
// lines.
void PerCodeWriter::Columns(std::string& out, const std::optional<CodeAnswer>& answer) const {
    out.clear();
    Fields f(out, m_format, false, true);
    CodeColumns(f, answer, m_held, m_key);
}

void PerCodeWriter::Record(std::size_t line, std::optional<std::string_view> key,
                           std::string_view columns) {
    m_record.clear();
    if (m_format == PerCodeFormat::Json) {
        // The comma goes before each record but the first, because it is not known while writing
        // whether another will follow.
        m_record += m_first ? "\n  {" : ",\n  {";
        m_first = false;
    }
    Fields f(m_record, m_format, false, false);
    KeyColumns(f, line, key);
    m_record += columns;
    m_record += m_format == PerCodeFormat::Json  ? "}"
                : m_format == PerCodeFormat::Csv ? "\r\n"
                                                 : "\n";
    // The record is put together in a buffer used again for each one and goes to the stream in a
    // single write.
    m_out.write(m_record.data(), static_cast<std::streamsize>(m_record.size()));
}

void PerCodeWriter::Write(std::size_t line, const std::optional<CodeAnswer>& answer) {
    Columns(m_columns, answer);
    // The key column shows answer->key, not answer->code, which has a column of its own.
    Record(line, answer ? std::optional<std::string_view>(answer->key) : std::nullopt, m_columns);
}

// Keeps the columns of each code it has answered, so a code that comes again costs no second
// look-up or conversion. For the kept text to stay right, the tables passed and the key set must
// be the same throughout, with the key set before the first call.
bool PerCodeWriter::WriteKey(std::size_t line, std::string_view key, const CodeTables& tables) {
    const std::size_t number = CodeNumber(key);
    // A key that is empty or longer than five digits has no slot in the table and is answered
    // afresh each time.
    if (number >= kCodes) {
        const CodeAnswer answer = AnswerCode(key, tables);
        Write(line, answer);
        return answer.status == CodeStatus::Found;
    }
    // The table is made at the first key that needs it, so a writer used only through Write never
    // allocates it. calloc fills it with zeros, which marks every code as not yet answered.
    if (!m_byCode) {
        m_byCode.reset(static_cast<Remembered*>(std::calloc(kCodes, sizeof(Remembered))));
        if (!m_byCode)
            throw std::bad_alloc();
    }
    Remembered& r = m_byCode.get()[number];
    // Size 0 can safely mean "not yet answered": columns begin with a separator, so their text is
    // never empty.
    if (r.size == 0) {
        const CodeAnswer answer = AnswerCode(key, tables);
        Columns(m_columns, answer);
        // The place is kept as an offset because m_remembered may move as it grows, which would
        // leave a pointer dangling. Offsets are 32 bits wide, so the text kept for all codes
        // together has to stay below 4 GiB.
        r.offset = static_cast<std::uint32_t>(m_remembered.size());
        r.size = static_cast<std::uint32_t>(m_columns.size());
        r.found = answer.status == CodeStatus::Found;
        m_remembered += m_columns;
    }
    // The line and the key are written anew: "11" and "11000" share the columns, yet each record
    // shows the key as it was given.
    Record(line, key, std::string_view(m_remembered).substr(r.offset, r.size));
    return r.found != 0;
}

void PerCodeWriter::End() {
    // Without records the output is "[]" on one line; otherwise the closing bracket gets a line to
    // itself. TSV and CSV need no ending.
    if (m_format == PerCodeFormat::Json)
        m_out << (m_first ? "]\n" : "\n]\n");
}

} // namespace okonh::cli
