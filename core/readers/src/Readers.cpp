// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/readers/Readers.h"

#include "CompoundFile.h"
#include "Documents.h"
#include "Formats.h"
#include "PublishedText.h"
#include "Text.h"
#include "okonh/Messages.h"

#include <algorithm>

namespace okonh::readers {
namespace {

using namespace detail;

// Folds only the ASCII letters A to Z, without asking the locale. Bytes from 0x80 up pass through
// unchanged, so a Cyrillic letter in UTF-8 is neither folded nor broken. The option parsers below
// compare the result with lower-case literals, which makes their words case-insensitive.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

// UTF-16, as a spreadsheet saves "Unicode Text", holds NUL bytes too, but its user can save it
// otherwise once told what it is.
void RefuseNulBytes(std::string_view bytes, const char* notWhat) {
    // The byte order mark is looked at only once a NUL has been found; input without one returns
    // here whatever its first bytes are.
    if (bytes.find('\0') == std::string_view::npos)
        return;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        throw ReadError(Msg("the file is in UTF-16 (as a spreadsheet saves \"Unicode Text\"), "
                            "which is not read: save it as CSV, in UTF-8 or Windows-1251"));
    throw ReadError(Msg("%1$s: the file holds NUL bytes", Msg(notWhat)));
}

// The order matters: NUL bytes are refused first, then the encoding is settled, since decoding
// needs it, and only the decoded lines go on to ReadLines. The encoding used is kept in the
// result, so Read can name it afterwards.
ReadResult ReadText(std::string_view bytes, const ReadOptions& options, Owned owned) {
    RefuseNulBytes(bytes, OKONH_N_("not a text, a dBase table or a web page"));
    ReadResult result;
    result.encoding =
        options.encoding == TextEncoding::Auto ? DetectEncoding(bytes) : options.encoding;
    std::vector<TextLine> lines = DecodeLines(bytes, result.encoding);
    // The lines hold the text from here on, so the raw bytes can go before parsing starts, and a
    // large file is not held twice. Where `owned` points at the string behind `bytes`, that view
    // is dead after this call and must not be read again. With an empty `owned` nothing happens.
    owned.Release();
    result.format = ReadLines(std::move(lines), options, result);
    return result;
}

// Declared ahead because Read calls it; the definition stands in the second unnamed namespace
// below, which is the same namespace within this source file.
ReadResult ReadForm(std::string_view bytes, const ReadOptions& options, const MemoFile* memo,
                    Owned owned);

// A text, a table or a web page is in the encoding it was told or found in; the other forms name
// their own code page, where they have one.
ReadResult Read(std::string_view bytes, const ReadOptions& options, const MemoFile* memo,
                Owned owned) {
    // The bytes and the memo may have been released by the time this returns, so what follows may
    // look at the result only.
    ReadResult result = ReadForm(bytes, options, memo, owned);
    // Each format is listed and there is no default, so a compiler that checks enum switches can
    // point here when a format is added.
    switch (result.format) {
    case Format::Xlsx:
    case Format::Ods:
    case Format::Docx:
    case Format::Xls:
    case Format::Doc:
    case Format::Rtf:
    case Format::Pdf:
        break;
    case Format::Auto:
    case Format::PublishedText:
    case Format::Delimited:
    case Format::NamesList:
    case Format::Dbf:
    case Format::Html:
        // A name the reader has already set is kept; only an empty one is filled from the
        // encoding.
        if (result.encodingName.empty())
            result.encodingName = EncodingName(result.encoding);
        break;
    }
    return result;
}

} // namespace

namespace detail {

// Swapping with a temporary gives the memory back, whereas clear() may keep the capacity. The
// method can be const because it changes the strings pointed at, not the pointers. A null pointer
// means there is nothing to release, and a second call does no harm.
void Owned::Release() const {
    if (bytes != nullptr)
        std::string().swap(*bytes);
    if (memo != nullptr)
        std::string().swap(memo->bytes);
}

// Picks the reader for decoded lines in a fixed order: delimited, then a sink if there is one,
// then a names list, then the published table. The first that applies takes the lines, and its
// format is returned for the caller to store.
Format ReadLines(std::vector<TextLine> lines, const ReadOptions& options, ReadResult& result) {
    // Stays 0 when the caller named the delimited format, because the || then skips
    // LooksDelimited, the only call here that could set it.
    char separator = 0;
    if (options.format == Format::Delimited ||
        (options.format == Format::Auto && LooksDelimited(lines, options, separator))) {
        ReadDelimited(std::move(lines), separator, options, result);
        return Format::Delimited;
    }
    // Tested before the layout, so with a sink neither --layout nor the names-list guess has a say
    // over plain text.
    if (options.sink != nullptr) {
        // A plain text: each line one cell, for the sink to split as its table needs.
        std::vector<TableRow> rows;
        rows.reserve(lines.size());
        for (const auto& line : lines)
            rows.push_back({line.number, {line.text}, line.lossy, {}, {}});
        options.sink->Take(Format::PublishedText, rows, {});
        return Format::PublishedText;
    }
    // Naming the format or the layout decides at once. The guess is made only when the layout is
    // auto and the format was not given as published text, so --layout=table also turns it off.
    if (options.format == Format::NamesList || options.layout == Layout::Names ||
        (options.layout == Layout::Auto && options.format != Format::PublishedText &&
         LooksLikeNamesList(lines))) {
        ReadNamesList(lines, options, result);
        return Format::NamesList;
    }
    // Must be worked out before the move below, which gives the lines away. It also serves as
    // `namesHint`: when false, ReadPublishedText leaves the hint out and the loop below adds it to
    // every problem that has a line number, so no message carries it twice.
    const bool columns = ShowsSecondColumn(lines);
    ReadPublishedText(std::move(lines), options, result, columns);
    // Read as a table, a text with no list column beside its names loses its lines to it.
    if (!columns)
        for (ReadProblem& p : result.problems)
            if (p.line > 0)
                p.message = Msg("%1$s (no line shows a column beside its name: if each holds just "
                                "a code and its name, import with --layout=names)",
                                p.message);
    return Format::PublishedText;
}

} // namespace detail

ReadResult ReadClassifier(std::string_view bytes, const ReadOptions& options) {
    return ReadClassifier(bytes, options, nullptr);
}

ReadResult ReadClassifier(std::string_view bytes, const ReadOptions& options,
                          const MemoFile* memo) {
    // The empty `{}` says that the bytes belong to the caller, so no reader releases them.
    return Read(bytes, options, memo, {});
}

namespace {

// `owned`: the caller's own bytes, which a reader may let go once it has read them.
ReadResult ReadForm(std::string_view bytes, const ReadOptions& options, const MemoFile* memo,
                    Owned owned) {
    // Refused before any detection, so the tests below always have at least one byte to look at.
    if (bytes.empty())
        throw ReadError(Msg("the file is empty"));
    Format format = options.format;
    // Detection runs only for Auto; a format the caller named goes straight to the switch,
    // whatever the bytes look like.
    if (format == Format::Auto) {
        // Documents told by their first bytes, before a text reader could take them for text.
        if (LooksLikeCompoundFile(bytes))
            format = IsWordDocument(bytes) ? Format::Doc : Format::Xls;
        else if (bytes.substr(0, 5) == "%PDF-")
            format = Format::Pdf;
        else if (LooksLikeRtf(bytes))
            format = Format::Rtf;
    }
    // XLSX, ODS and DOCX are all ZIP archives and begin with the same four bytes, so ZipFormat has
    // to tell them apart. An archive it cannot place is refused here instead of being tried as
    // text.
    if (format == Format::Auto && bytes.substr(0, 4) == "PK\x03\x04") {
        format = ZipFormat(bytes);
        if (format == Format::Auto)
            throw ReadError(Msg("a ZIP archive that is neither a workbook (XLSX, ODS) nor a Word "
                                "document (DOCX) is not read"));
    }
    // Reached as Auto only if no signature above matched. If neither test matches either, the
    // format stays Auto and the bytes are read as text.
    if (format == Format::Auto) {
        if (LooksLikeDbf(bytes))
            format = Format::Dbf;
        else if (LooksLikeHtml(bytes))
            format = Format::Html;
    }
    ReadResult result;
    switch (format) {
    case Format::Dbf:
        result.format = Format::Dbf;
        ReadDbf(bytes, memo, options, result, owned);
        return result;
    case Format::Html:
        result.format = Format::Html;
        ReadHtml(bytes, options, result, owned);
        return result;
    case Format::Xlsx:
    case Format::Ods:
    case Format::Docx:
    case Format::Xls:
    case Format::Doc:
    case Format::Rtf:
    case Format::Pdf: {
        result.format = format;
        // These readers share one signature, so one is picked as a function pointer. The last arm
        // needs no test, since the case labels leave only Pdf. They are not given `owned`, so the
        // bytes stay in memory while they work.
        const auto read = format == Format::Xlsx   ? ReadXlsx
                          : format == Format::Ods  ? ReadOds
                          : format == Format::Docx ? ReadDocx
                          : format == Format::Xls  ? ReadXls
                          : format == Format::Doc  ? ReadDoc
                          : format == Format::Rtf  ? ReadRtf
                                                   : ReadPdf;
        read(bytes, options, result);
        return result;
    }
    case Format::Auto:
    case Format::PublishedText:
    case Format::Delimited:
    case Format::NamesList:
        break;
    }
    return ReadText(bytes, options, owned);
}

} // namespace

std::string ReadRegularFile(const std::string& path) {
    std::string bytes, why;
    // The okonh:: prefix is needed: the function being defined has the same name and hides the
    // outer one.
    if (!okonh::ReadRegularFile(path, kMaxInputSize, bytes, why))
        throw ReadError(why);
    return bytes;
}

// Both strings live in this function and Read gets pointers to them, so a reader can free them
// early. Only here is the path known, so only here can a memo file be looked for.
ReadResult ReadClassifierFile(const std::string& path, const ReadOptions& options) {
    std::string bytes = ReadRegularFile(path);
    // This test decides only whether to look for a memo, not the format: ReadForm makes its own
    // choice from the same bytes. A table with no memo file found falls through to the call below
    // and is read with a null memo.
    if (options.format == Format::Dbf || (options.format == Format::Auto && LooksLikeDbf(bytes)))
        if (auto memo = FindMemoFile(path, bytes))
            return Read(bytes, options, &*memo, {&bytes, &*memo});
    return Read(bytes, options, nullptr, {&bytes, nullptr});
}

DecodedText DecodeText(std::string_view bytes, TextEncoding encoding) {
    RefuseNulBytes(bytes, OKONH_N_("not a text"));
    DecodedText text;
    text.encoding = encoding == TextEncoding::Auto ? DetectEncoding(bytes) : encoding;
    text.lines = DecodeLines(bytes, text.encoding);
    return text;
}

DecodedText ReadTextFile(const std::string& path, TextEncoding encoding) {
    // The temporary string lives until the whole expression ends, so the view of it holds for as
    // long as DecodeText runs.
    return DecodeText(ReadRegularFile(path), encoding);
}

std::string_view FormatName(Format format) {
    switch (format) {
    case Format::PublishedText:
        return OKONH_N_("published text");
    case Format::Delimited:
        return "CSV/TSV";
    case Format::Dbf:
        return "DBF";
    case Format::Html:
        return "HTML";
    case Format::NamesList:
        return OKONH_N_("names list");
    case Format::Xlsx:
        return "XLSX";
    case Format::Ods:
        return "ODS";
    case Format::Docx:
        return "DOCX";
    case Format::Xls:
        return "XLS";
    case Format::Doc:
        return "DOC";
    case Format::Rtf:
        return "RTF";
    case Format::Pdf:
        return "PDF";
    case Format::Auto:
        break;
    }
    return "auto";
}

// Each name returned here, put in lower case, is a word ParseEncodingName accepts; keep the two in
// step.
std::string_view EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Windows1251:
        return "Windows-1251";
    case TextEncoding::Cp866:
        return "CP866";
    case TextEncoding::Koi8r:
        return "KOI8-R";
    case TextEncoding::Auto:
        break;
    }
    return "auto";
}

// On an unknown word it returns false and leaves `encoding` as it was.
bool ParseEncodingName(std::string_view text, TextEncoding& encoding) {
    const std::string word = Lower(text);
    if (word == "auto")
        encoding = TextEncoding::Auto;
    else if (word == "utf-8" || word == "utf8")
        encoding = TextEncoding::Utf8;
    else if (word == "windows-1251" || word == "cp1251" || word == "1251")
        encoding = TextEncoding::Windows1251;
    else if (word == "cp866" || word == "ibm866" || word == "866" || word == "dos")
        encoding = TextEncoding::Cp866;
    else if (word == "koi8-r" || word == "koi8r" || word == "koi8")
        encoding = TextEncoding::Koi8r;
    else
        return false;
    return true;
}

namespace {

// The third field says whether a name is offered in messages; the others are accepted without
// being listed, as "htm" is beside "html". Names must be in lower case, since ParseFormatName
// folds only its input. The names list has no entry, being asked for with --layout=names.
constexpr FormatNaming kFormatNames[] = {
    {"auto", Format::Auto, true},
    {"text", Format::PublishedText, true},
    {"published", Format::PublishedText, false},
    {"csv", Format::Delimited, true},
    {"tsv", Format::Delimited, true},
    {"delimited", Format::Delimited, false},
    {"dbf", Format::Dbf, true},
    {"html", Format::Html, true},
    {"htm", Format::Html, false},
    {"xls", Format::Xls, true},
    {"xlsx", Format::Xlsx, true},
    {"ods", Format::Ods, true},
    {"doc", Format::Doc, true},
    {"docx", Format::Docx, true},
    {"rtf", Format::Rtf, true},
    {"pdf", Format::Pdf, true},
};

} // namespace

std::span<const FormatNaming> FormatNames() {
    return kFormatNames;
}

// With "|" it gives "auto|text|csv|tsv|dbf|html" and so on, in table order.
std::string ListedFormatNames(std::string_view separator) {
    std::string out;
    for (const auto& f : kFormatNames)
        if (f.listed) {
            if (!out.empty())
                out += separator;
            out += f.name;
        }
    return out;
}

bool ParseFormatName(std::string_view text, Format& format) {
    const std::string word = Lower(text);
    for (const auto& f : kFormatNames)
        if (word == f.name) {
            format = f.format;
            return true;
        }
    return false;
}

// Holds the same seven names that SetReadOption handles; an option added to one must be added to
// the other.
bool IsReadOptionName(std::string_view name) {
    return name == "--input-format" || name == "--encoding" || name == "--layout" ||
           name == "--code-column" || name == "--check-digit-column" || name == "--name-column" ||
           name == "--enterprises-column";
}

// Sets one option from its text value. On failure it returns false with `error` filled and the
// options unchanged; on success `error` is not touched.
bool SetReadOption(std::string_view name, const std::string& value, ReadOptions& options,
                   std::string& error) {
    // Comes before the name is looked at, so an unknown option with an empty value is told that it
    // needs a value.
    if (value.empty()) {
        error = Msg("%1$s needs a value", name);
        return false;
    }
    if (name == "--input-format") {
        if (ParseFormatName(value, options.format))
            return true;
        error =
            Msg("unknown input format \"%1$s\": use one of %2$s", value, ListedFormatNames(", "));
        return false;
    }
    if (name == "--encoding") {
        if (ParseEncodingName(value, options.encoding))
            return true;
        error =
            Msg("unknown encoding \"%1$s\": use auto, utf-8, windows-1251, cp866 or koi8-r", value);
        return false;
    }
    if (name == "--layout") {
        const std::string word = Lower(value);
        if (word == "auto")
            options.layout = Layout::Auto;
        else if (word == "table")
            options.layout = Layout::Table;
        else if (word == "names")
            options.layout = Layout::Names;
        else {
            error = Msg("unknown layout \"%1$s\": use auto, table or names", value);
            return false;
        }
        return true;
    }
    auto& columns = options.columns;
    // Points at the field to fill, or is null when the name matches none. The value is stored as
    // given, without folding its case.
    std::string* column = name == "--code-column"          ? &columns.code
                          : name == "--check-digit-column" ? &columns.checkDigit
                          : name == "--name-column"        ? &columns.name
                          : name == "--enterprises-column" ? &columns.enterprises
                                                           : nullptr;
    if (column == nullptr) {
        error = Msg("unknown option %1$s", name);
        return false;
    }
    *column = value;
    return true;
}

// Returns an empty string for any name but --format, which tells the caller there is nothing to
// explain.
std::string RenamedReadOption(std::string_view name) {
    if (name != "--format")
        return {};
    // Made from the readers' own names, so that a reader added is named too.
    return Msg("the input format is named with --input-format=%1$s (--format is okonh's output "
               "form for --per-code, --find and --export)",
               ListedFormatNames("|"));
}

// Weights the digits 1, 2, 3 and so on and takes the sum modulo 11. A remainder of 10 is not one
// digit, so the sum is made again with weights from 3; if that gives 10 too, the answer is '0'.
// For "12", 1*1 + 2*2 = 5 gives '5'. For "43", 4*1 + 3*2 = 10, so 4*3 + 3*4 = 24 gives '2'. The
// code must hold digits only, as each character is taken as its distance from '0'.
char CheckDigit(std::string_view code) {
    for (int firstWeight = 1; firstWeight <= 3; firstWeight += 2) {
        int sum = 0;
        for (std::size_t i = 0; i < code.size(); ++i)
            sum += (code[i] - '0') * (firstWeight + static_cast<int>(i));
        if (sum % 11 != 10)
            return static_cast<char>('0' + sum % 11);
    }
    return '0';
}

} // namespace okonh::readers
