// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Readers of the classifier as users keep it: the published table text, CSV/TSV, dBase tables,
// saved web pages, workbooks and documents. The format and the encoding are told from the content.
namespace okonh::readers {

enum class Format {
    Auto,
    PublishedText,
    Delimited,
    Dbf,
    Html,
    Xlsx,
    Ods,
    Docx,
    Xls,
    Doc,
    Rtf,
    Pdf,
    NamesList
};
enum class TextEncoding { Auto, Utf8, Windows1251, Cp866, Koi8r };

// A column given by its header text (UTF-8, any case) or by its number counted from 1.
// Empty: found by content.
struct ColumnNames {
    std::string code;
    std::string checkDigit;
    std::string name;
    std::string enterprises;
};

// How a text of lines that begin with codes is laid out: the published table (name and list in
// columns), or one name to a code. Auto: a list of names when no line shows a second column.
enum class Layout { Auto, Table, Names };

// One row of a table as read: a CSV line, a DBF record, an HTML <tr>, or a line of a plain
// text. Cells are Windows-1251, as the file holds them.
struct TableRow {
    std::size_t line = 0;
    std::vector<std::string> cells;
    bool lossy = false; // a character had no Windows-1251 form
    std::string fault;  // set: the row is broken (an unclosed quote...)
    // Cells a cell of a row above spans into (an HTML rowspan); empty when none is.
    std::vector<bool> spanned;
};

// Takes a table's rows in place of the classifier's records, for a reader of another table kept
// in the same forms (the transition key): every form the readers read feeds it.
class TableSink {
public:
    virtual ~TableSink() = default;
    // The cells that tell a table's layout (its separator, the page's table) as codes do.
    virtual bool IsKeyCell(std::string_view cp1251) const = 0;
    // `header` names the columns of a table without a header row of its own (a DBF).
    virtual void Take(Format format, const std::vector<TableRow>& rows,
                      const std::vector<std::string>& header) = 0;
};

struct ReadOptions {
    Format format = Format::Auto;
    Layout layout = Layout::Auto;
    TextEncoding encoding = TextEncoding::Auto;
    // The published text ends with a whole record (else its last one may go on overleaf).
    bool endsWhole = false;
    ColumnNames columns;
    // code -> Windows-1251 name; settles the published text's lines whose columns collapsed.
    std::map<std::string, std::string> knownNames;
    // The most the records read may take once stored (UTF-8, a line each); the read ends with a
    // ReadError as soon as they pass it. 0: no bound.
    std::size_t mostStoredBytes = 0;
    // The store's own bound, named in that refusal: the room left is that bound less what the
    // store holds, a figure the user never meets. 0: name mostStoredBytes.
    std::size_t storeLimitBytes = 0;
    // Set: the rows go there and the result holds no records.
    TableSink* sink = nullptr;
};

// Texts are Windows-1251; an empty name or list means the input does not give it.
struct ReadRecord {
    std::string code;
    std::string name;
    std::string enterprises;
    std::size_t line = 0; // line of the text, row of a DBF table (from 1)
};

// English, for a user; line 0 when the problem belongs to the whole input.
struct ReadProblem {
    std::size_t line = 0;
    std::string message;
    // The records it stands for: a note on the whole file (line 0) may speak for many.
    std::size_t records = 1;
    bool textsOnly = false; // those records are read, only a text of each left out
};

struct ReadResult {
    Format format = Format::Auto;
    TextEncoding encoding = TextEncoding::Auto;
    // The encoding as the report names it: the text's (EncodingName(encoding), or an RTF's or an
    // Excel 5 workbook's code page); empty for a form that keeps its text in Unicode itself
    // (XLSX, ODS, DOCX, DOC, PDF, an Excel 97 workbook, an RTF of \uN letters).
    std::string encodingName;
    std::vector<ReadRecord> records;
    std::vector<ReadProblem> problems; // records left out, and why
    // Lines under a table that hold no code (its notes, a signature): no records, so none is
    // left out. One for each table, its line the first of them; `records` 0.
    std::vector<ReadProblem> passedOver;
};

// The input as a whole is refused: its message says why in a user's words.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest file ReadClassifierFile reads.
inline constexpr std::uint64_t kMaxInputSize = kMaxDataFileBytes;

ReadResult ReadClassifier(std::string_view bytes, const ReadOptions& options);

// The memo file of a dBase table, which holds the texts of its memo fields: .dbt (dBase III/IV)
// or .fpt (FoxPro) beside the .dbf.
struct MemoFile {
    std::string name;  // the file found, or the names looked for; for messages
    std::string bytes; // empty when not found
    bool found = false;
    bool foxPro = false; // an .fpt
};
// As above, with the table's memo file; null when none was looked for.
ReadResult ReadClassifier(std::string_view bytes, const ReadOptions& options, const MemoFile* memo);

// Regular files only (a FIFO, a device or a folder is refused without reading it), up to
// kMaxInputSize. A dBase table with memo fields is read with its memo file beside it.
ReadResult ReadClassifierFile(const std::string& path, const ReadOptions& options);

// The bytes of a regular file up to kMaxInputSize; throws ReadError as ReadClassifierFile does
// (a FIFO, a device or a folder is refused without reading it).
std::string ReadRegularFile(const std::string& path);

// A plain text (an introduction, say) as Windows-1251 lines, its encoding told as for a table
// (or given). Lines split on LF, CRLF or a lone CR; a UTF-8 byte-order mark is dropped.
struct TextLine {
    std::size_t number = 0; // from 1
    std::string text;       // Windows-1251
    bool lossy = false;     // a character had no Windows-1251 form and became '?'
};
struct DecodedText {
    TextEncoding encoding = TextEncoding::Auto;
    std::vector<TextLine> lines;
};
// Throws ReadError for NUL bytes or an encoding that cannot be told.
DecodedText DecodeText(std::string_view bytes, TextEncoding encoding);
DecodedText ReadTextFile(const std::string& path, TextEncoding encoding);

// Names for messages and options: "published text", "CSV/TSV", "DBF", "HTML", "XLSX", "ODS",
// "DOCX", "XLS", "DOC", "RTF", "PDF", "names list";
// "UTF-8", "Windows-1251", "CP866", "KOI8-R".
std::string_view FormatName(Format format);
std::string_view EncodingName(TextEncoding encoding);
// Parses an option's value ("utf-8", "cp1251", "windows-1251", "cp866", "koi8-r", "auto"...);
// false when unknown.
bool ParseEncodingName(std::string_view text, TextEncoding& encoding);
bool ParseFormatName(std::string_view text, Format& format);

// A name --input-format takes (in lower case; any case is taken). The listed ones are those
// messages name; the others are other spellings of them.
struct FormatNaming {
    std::string_view name;
    Format format;
    bool listed;
};
// Every name ParseFormatName takes, in the order messages list them.
std::span<const FormatNaming> FormatNames();
// The listed names, joined by `separator`.
std::string ListedFormatNames(std::string_view separator);

// The reading options of both importers, by their command-line names: --input-format,
// --encoding, --layout, --code-column, --check-digit-column, --name-column, --enterprises-column.
// Each takes a value.
bool IsReadOptionName(std::string_view name);
// Sets `options` from one of them; false with `error` (English, naming the option) for a value
// it cannot take.
bool SetReadOption(std::string_view name, const std::string& value, ReadOptions& options,
                   std::string& error);
// A word on an option the importers no longer take: --format, which is the look-up's output
// form, names the input format as --input-format. Empty for any other option.
std::string RenamedReadOption(std::string_view name);

// The check digit printed after a code in the published table: weights 1..5 modulo 11, then
// 3..7, and 10 becomes 0.
char CheckDigit(std::string_view code);

} // namespace okonh::readers
