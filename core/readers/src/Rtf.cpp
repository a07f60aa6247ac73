// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Rich Text Format: a reader of the control words that carry text and tables (\par, \cell,
// \row, \trowd with its cell definitions, \'hh in the document's or the font's code page, \uN
// with its \ucN fallback skipped); the destinations that hold no text of the document (font and
// colour tables, styles, document information, pictures, \* destinations) are passed over.
#include "Documents.h"
#include "Sheet.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <map>
#include <unicode/ucnv.h>

namespace okonh::readers::detail {
namespace {

// Turns the bytes of an RTF document into one table and a list of paragraphs, then hands these on
// to be read as records. RtfReader::Read walks the bytes once, sending control words to Word,
// control symbols to Symbol, encoded bytes to Byte and ready characters to Char. All text gathers
// in m_text until a paragraph, cell or row end moves it out. Formatting that follows the braces
// lives on a stack of State, while the text, the table and the fallback count are shared by all
// groups. ReadRtf tries the table first and falls back to the paragraphs when no cell holds a
// code.
constexpr std::size_t kMostDepth = 10000;

// Plain ranges rather than std::isalpha: the answer does not hang on the locale, and a negative
// char, as bytes from 0x80 up may be, can be passed in.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The code page a font's \fcharset names; 0 for the document's own.
int CharsetCodePage(int charset) {
    switch (charset) {
    case 204:
        return 1251;
    case 238:
        return 1250;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    // Any other character set leaves the choice to Byte, which goes on to the document's code page
    // and then to 1252.
    default:
        return 0;
    }
}

// Converts a run of bytes in one code page to UTF-8. 1251 has its own converter, the other pages
// go through ICU by name: 1250 becomes "windows-1250", 866 and 20866 have names outside that
// pattern.
std::string BytesToUtf8(const std::string& bytes, int codePage) {
    if (codePage == 1251)
        return Cp1251ToUtf8(bytes);
    const std::string name = codePage == 866     ? "ibm-866"
                             : codePage == 20866 ? "KOI8-R"
                                                 : "windows-" + std::to_string(codePage);
    UErrorCode status = U_ZERO_ERROR;
    // A character from one byte can take three in UTF-8 (0x80 in 1252 is the euro sign, E2 82 AC),
    // and one more leaves room for the terminator; the resize below cuts the rest off.
    std::string out(bytes.size() * 3 + 1, '\0');
    const int32_t size =
        ucnv_convert("UTF-8", name.c_str(), out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) // a code page ICU does not know: the bytes say nothing readable
        return std::string(bytes.size(), '?');
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// Where the current group's characters go: into the document, nowhere, or nowhere while its \f and
// \fcharset words fill the font map.
enum class Destination { Text, Skip, FontTable };

// A text that names no font is in the default font (\deffN), as it is again after \plain.
constexpr int kDefaultFont = -1;

// What a group may change and its closing brace restores. Read copies the top of the stack at "{"
// and drops it at "}", so a group nested in a skipped one is skipped too.
struct State {
    Destination destination = Destination::Text;
    int uc = 1;
    int codePage = kDefaultFont; // of the current font; 0: the document's
};

// Call Read once, then the accessors: before it they give their starting values. The reader keeps
// a view, so the bytes must outlive the call to Read.
class RtfReader {
public:
    // The document states its code page (\ansicpg) and its fonts' character sets; an encoding
    // given for a text has nothing to say here.
    explicit RtfReader(std::string_view bytes) : m_bytes(bytes) {}

    void Read();

    // 0 when the document declares no code page.
    int codePage() const { return m_codePage; }
    bool unicode() const { return m_unicode; }
    // The file ends with groups open; and inside a paragraph, left out.
    bool cut() const { return m_cut; }
    bool cutParagraph() const { return m_cutParagraph; }
    // The encoding the text was read in, as a report names it.
    std::string encodingName() const;
    // Not const, so that the caller can move the rows out; the reader has no more use for them
    // after Read.
    Sheet& table() { return m_table; }
    std::vector<std::string>& paragraphs() { return m_paragraphs; }

private:
    void Word(const std::string& word, long parameter);
    void Symbol(char c);
    void Byte(char byte);
    void Char(char32_t cp);
    void Flush();
    void EndParagraph();
    void EndCell();
    void EndRow();
    // Uses up one fallback character if any is owed, so a call is not a mere question: ask once
    // per character, and after the checks that should leave the count alone.
    bool Skipping() { return m_skip > 0 ? (--m_skip, true) : false; }

    std::string_view m_bytes;
    std::size_t m_at = 0;
    int m_codePage = 0;
    std::vector<State> m_stack{State{}};
    // Font number to code page, 0 for the document's. A font missing here is treated like 0.
    std::map<long, int> m_fontCodePage;
    // The font table's entry being read, which the next \fcharset belongs to; -1 between entries.
    long m_fontDefined = -1;
    long m_defaultFont = -1; // none stated
    int m_skip = 0;          // fallback characters after \uN still to skip
    char32_t m_highSurrogate = 0;
    std::string m_pending; // \'hh bytes not yet converted
    // The page m_pending is in. All pending bytes share one page, so a change of page has to flush
    // first.
    int m_pendingCodePage = 0;
    std::map<int, std::size_t> m_bytesIn; // code page -> bytes of text read in it
    std::string m_text;                   // the paragraph or cell being read, UTF-8
    // Kept outside State: a closing brace does not end a table paragraph, \pard and \row do.
    bool m_inTable = false;
    Sheet m_table;
    Row m_row;
    // One \cellx of the row definition: whether the cell opens a vertical merge or carries on the
    // one above.
    struct CellDefinition {
        bool first = false;
        bool continues = false;
    };
    // Matched to the row's cells by position. They stay after \row, so a row without its own
    // \trowd uses the previous definition.
    std::vector<CellDefinition> m_cells;
    CellDefinition m_nextCell;
    // By column, the number of the row where the open vertical merge began; 0 for none, which is
    // free because rows count from 1.
    std::vector<std::size_t> m_mergeTop;
    std::vector<std::string> m_paragraphs;
    std::size_t m_fields = 0;
    bool m_cut = false;
    bool m_cutParagraph = false;
    bool m_starred = false; // after \*: the next word opens a destination to pass over
    bool m_unicode = false; // the text gave a letter as \uN
};

// Converts the waiting bytes and appends them to m_text. Whatever adds to or takes from m_text
// must call this first, or the bytes would land after text that follows them.
void RtfReader::Flush() {
    if (m_pending.empty())
        return;
    // With no page from the font or the document, bytes are read as 1252, and counted under that
    // number for encodingName.
    const int codePage = m_pendingCodePage == 0 ? 1252 : m_pendingCodePage;
    m_bytesIn[codePage] += m_pending.size();
    m_text += BytesToUtf8(m_pending, codePage);
    m_pending.clear();
}

// Takes one encoded byte of text. It waits in m_pending rather than being converted alone, since a
// character of a multi-byte page may be spread over two \'hh.
void RtfReader::Byte(char byte) {
    if (m_stack.back().destination != Destination::Text || Skipping())
        return;
    int codePage = m_stack.back().codePage;
    // The default font is looked up at each byte and not when \deff is met, because \deff stands
    // ahead of the font table that gives the font its character set.
    if (codePage == kDefaultFont) {
        const auto font = m_fontCodePage.find(m_defaultFont);
        codePage = m_defaultFont < 0 || font == m_fontCodePage.end() ? 0 : font->second;
    }
    // The order of choice is the font's page, then the document's, then 1252 in Flush. So 0xE9 is
    // й in a font with \fcharset204 and é where nothing is stated.
    if (codePage == 0)
        codePage = m_codePage;
    if (codePage != m_pendingCodePage)
        Flush();
    m_pendingCodePage = codePage;
    m_pending += byte;
}

void RtfReader::Char(char32_t cp) {
    if (m_stack.back().destination != Destination::Text)
        return;
    Flush();
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        m_highSurrogate = cp;
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        if (m_highSurrogate != 0)
            AppendUtf8(m_text, 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (cp - 0xDC00));
        m_highSurrogate = 0;
        return;
    }
    m_highSurrogate = 0;
    AppendUtf8(m_text, cp == 0 ? U'?' : cp);
}

void RtfReader::EndParagraph() {
    Flush();
    // A paragraph end inside a cell is not the end of the cell: its paragraphs are joined with a
    // space until \cell.
    if (m_inTable) {
        m_text += ' ';
        return;
    }
    m_paragraphs.push_back(std::move(m_text));
    // A moved-from string has no promised content, so it is emptied before the next paragraph.
    m_text.clear();
    CheckBound(m_paragraphs.size(), kMostLines, OKONH_N_("lines"));
}

void RtfReader::EndCell() {
    Flush();
    // The column is the count of cells so far, so each call appends one. PutCell grows the row
    // even for an empty text, which keeps later cells in step with their \cellx definitions.
    PutCell(m_row, m_row.cells.size(), m_text);
    m_text.clear();
    CheckBound(++m_fields, kMostFields, OKONH_N_("cells"));
}

// Closes the row, gives it its number and records its vertical merges. Text after the last \cell
// is dropped, as it belongs to no cell.
void RtfReader::EndRow() {
    Flush();
    m_text.clear();
    m_row.line = m_table.rows.size() + 1;
    if (m_mergeTop.size() < m_row.cells.size())
        m_mergeTop.resize(m_row.cells.size(), 0);
    for (std::size_t c = 0; c < m_row.cells.size(); ++c) {
        const CellDefinition def = c < m_cells.size() ? m_cells[c] : CellDefinition{};
        // A merge over rows 1 to 3 is recorded as 1-2 and then 1-3, each from the same top;
        // Prepare passes over rows it has already joined, so the overlap does no harm. A
        // continuation with no open merge above counts as an ordinary cell.
        if (def.continues && m_mergeTop[c] != 0)
            m_table.merges.push_back({m_mergeTop[c], m_row.line, c});
        else
            m_mergeTop[c] = def.first ? m_row.line : 0;
    }
    m_table.rows.push_back(std::move(m_row));
    m_row = Row{};
    m_inTable = false;
}

void RtfReader::Symbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // The destination is asked before Skipping, so that a symbol in a skipped group does not
        // use up the fallback count.
        if (m_stack.back().destination == Destination::Text && !Skipping())
            Char(static_cast<unsigned char>(c));
        break;
    case '~':
        if (!Skipping())
            Char(U' ');
        break;
    case '_':
        if (!Skipping())
            Char(U'-');
        break;
    case '*':
        m_starred = true;
        break;
    case '\n':
    case '\r':
        EndParagraph();
        break;
    default: // \- (optional hyphen), \: (index subentry)
        break;
    }
}

void RtfReader::Word(const std::string& word, long parameter) {
    State& state = m_stack.back();
    if (m_starred) {
        m_starred = false;
        // Of the \* destinations only the text of a field's result is the document's.
        if (word != "fldrslt")
            state.destination = Destination::Skip;
        return;
    }
    if (word == "u") {
        if (Skipping())
            return;
        // The number is written as a signed 16-bit value: -3913 stands for 65536 - 3913 = 61623.
        // What is still outside 0 to 0xFFFF becomes U+FFFD.
        const long cp = parameter < 0 ? parameter + 65536 : parameter;
        m_unicode = m_unicode || (state.destination == Destination::Text && cp >= 0x80);
        Char(cp >= 0 && cp <= 0xFFFF ? static_cast<char32_t>(cp) : U'\uFFFD');
        m_skip = state.uc;
        return;
    }
    if (word == "bin") {
        const auto n = static_cast<std::size_t>(std::max(0L, parameter));
        // The N bytes are raw data and may hold braces or backslashes, so they are jumped over
        // unparsed. Read has already taken the delimiting space, so m_at is at the first of them;
        // a count past the end stops at the end.
        m_at = std::min(m_bytes.size(), m_at + n);
        return;
    }
    m_skip = 0;
    if (word == "uc") {
        state.uc = static_cast<int>(std::clamp(parameter, 0L, 16L));
    } else if (word == "ansicpg") {
        if (parameter > 0 && parameter < 100000)
            m_codePage = static_cast<int>(parameter);
    } else if (word == "pc" || word == "pca") {
        m_codePage = word == "pc" ? 437 : 850;
    } else if (word == "deff") {
        m_defaultFont = parameter;
    } else if (word == "plain") {
        state.codePage = kDefaultFont;
    } else if (word == "fonttbl") {
        state.destination = Destination::FontTable;
    } else if (word == "f") {
        // The same word defines a font inside the font table and selects one in text. Selection
        // copies the page at once, so the table has to come before the text that uses it.
        if (state.destination == Destination::FontTable) {
            m_fontDefined = parameter;
        } else {
            const auto font = m_fontCodePage.find(parameter);
            state.codePage = font == m_fontCodePage.end() ? 0 : font->second;
        }
    } else if (word == "fcharset") {
        if (state.destination == Destination::FontTable)
            m_fontCodePage[m_fontDefined] = CharsetCodePage(static_cast<int>(parameter));
    } else if (word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict" ||
               word == "object" || word == "header" || word == "headerl" || word == "headerr" ||
               word == "headerf" || word == "footer" || word == "footerl" || word == "footerr" ||
               word == "footerf" || word == "footnote" || word == "annotation" ||
               word == "fldinst" || word == "listtable" || word == "listoverridetable" ||
               word == "revtbl" || word == "rsidtbl" || word == "xmlnstbl" || word == "filetbl" ||
               word == "nonshppict" || word == "themedata" || word == "colorschememapping" ||
               word == "latentstyles" || word == "datastore" || word == "shpinst" || word == "sp" ||
               word == "txe" || word == "xe" || word == "tc" || word == "atnauthor" ||
               word == "atnid" || word == "generator") {
        // Holds for this group and those inside it, until its closing brace brings back the outer
        // state.
        state.destination = Destination::Skip;
    } else if (state.destination != Destination::Text) {
        return;
    } else if (word == "par" || word == "sect" || word == "page") {
        EndParagraph();
    } else if (word == "line") {
        if (m_inTable)
            Char(U' ');
        else
            EndParagraph();
    } else if (word == "tab") {
        Char(U'\t');
    } else if (word == "cell") {
        EndCell();
    } else if (word == "row") {
        EndRow();
    } else if (word == "nestcell" || word == "nestrow") {
        Char(U' ');
    } else if (word == "intbl") {
        m_inTable = true;
    } else if (word == "pard") {
        m_inTable = false;
    } else if (word == "trowd") {
        m_cells.clear();
        m_nextCell = {};
    } else if (word == "clvmgf") {
        m_nextCell.first = true;
    } else if (word == "clvmrg") {
        m_nextCell.continues = true;
    } else if (word == "cellx") {
        // Merge words come before the \cellx that ends their definition, so the flags gathered so
        // far go with it and the next cell starts without any.
        m_cells.push_back(m_nextCell);
        m_nextCell = {};
        CheckBound(m_cells.size(), kMostFields, OKONH_N_("cells"));
    } else if (word == "emdash") {
        Char(U'\u2014');
    } else if (word == "endash") {
        Char(U'\u2013');
    } else if (word == "lquote") {
        Char(U'\u2018');
    } else if (word == "rquote") {
        Char(U'\u2019');
    } else if (word == "ldblquote") {
        Char(U'\u201C');
    } else if (word == "rdblquote") {
        Char(U'\u201D');
    } else if (word == "bullet") {
        Char(U'\u2022');
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        Char(U' ');
    }
}

// One pass over the bytes, with m_at on the next unread one. Afterwards it settles what is left: a
// last paragraph without \par is kept in a whole document, while in a cut one the leftover is
// marked as partial.
void RtfReader::Read() {
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at++];
        if (c == '{') {
            Flush();
            // The stack starts with one State that no brace opened, and each open group adds one.
            // The limit keeps a run of opening braces from growing it without end.
            if (m_stack.size() >= kMostDepth)
                throw ReadError(
                    Msg("the RTF document nests its groups deeper than any document does"));
            m_stack.push_back(m_stack.back());
            // Fallback does not reach across a brace, on opening or on closing.
            m_skip = 0;
        } else if (c == '}') {
            Flush();
            // The bottom State stays even when there are more closing braces than opening ones, so
            // that m_stack.back() is valid everywhere.
            if (m_stack.size() > 1)
                m_stack.pop_back();
            m_skip = 0;
            m_starred = false;
        } else if (c == '\\') {
            if (m_at >= m_bytes.size())
                break;
            const char next = m_bytes[m_at];
            if (next == '\'') {
                ++m_at;
                const auto hex = [](char h) {
                    return IsAsciiDigit(h)        ? h - '0'
                           : h >= 'a' && h <= 'f' ? h - 'a' + 10
                           : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                  : -1;
                };
                const int high = m_at < m_bytes.size() ? hex(m_bytes[m_at]) : -1;
                const int low = m_at + 1 < m_bytes.size() ? hex(m_bytes[m_at + 1]) : -1;
                // Without two hex digits the \' is dropped and what follows is read as usual. With
                // them, \'e9 gives 14 * 16 + 9 = 233.
                if (high < 0 || low < 0)
                    continue;
                m_at += 2;
                Byte(static_cast<char>(high * 16 + low));
            } else if (IsAsciiLetter(next)) {
                std::string word;
                while (m_at < m_bytes.size() && IsAsciiLetter(m_bytes[m_at]) && word.size() < 32)
                    word += m_bytes[m_at++];
                bool negative = false;
                long parameter = 0;
                if (m_at < m_bytes.size() && m_bytes[m_at] == '-') {
                    negative = true;
                    ++m_at;
                }
                for (int digits = 0; m_at < m_bytes.size() && IsAsciiDigit(m_bytes[m_at]);
                     ++digits) {
                    // Digits past the tenth are still consumed, so they do not turn up as text,
                    // but no longer change the number.
                    if (digits < 10)
                        parameter = parameter * 10 + (m_bytes[m_at] - '0');
                    ++m_at;
                }
                parameter =
                    std::clamp(negative ? -parameter : parameter, -2147483648L, 2147483647L);
                // One space is taken; a second one is text.
                if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
                    ++m_at; // the delimiter belongs to the word
                Flush();
                Word(word, parameter);
            } else {
                ++m_at;
                Flush();
                Symbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            continue; // line ends in RTF source are not text
        } else if (m_stack.back().destination == Destination::Text) {
            // A raw byte from 0x80 up is encoded text like \'hh and goes the same way; ASCII needs
            // no code page.
            if (static_cast<unsigned char>(c) >= 0x80)
                Byte(c);
            else if (!Skipping() && c != '\0')
                Char(static_cast<unsigned char>(c));
        } else if (m_stack.back().destination == Destination::FontTable && c == ';') {
            // The semicolon ends a font's entry, so a later \fcharset is not put down to that
            // font.
            m_fontDefined = -1;
        }
    }
    Flush();
    // The outermost group closes at the document's end: a file that stops with groups open
    // was cut short, and what it held last is partial.
    m_cut = m_stack.size() > 1;
    if (!m_cut) {
        if (!m_text.empty() && !m_inTable)
            m_paragraphs.push_back(std::move(m_text));
        return;
    }
    // The partial row is kept, with its unfinished text as the last cell, and carries a fault that
    // ReadRtf looks for. Clearing m_text makes the test below true for a paragraph outside a table
    // only.
    if (m_inTable || !m_row.cells.empty()) {
        if (!m_text.empty())
            PutCell(m_row, m_row.cells.size(), m_text);
        m_text.clear();
        if (!m_row.cells.empty()) {
            m_row.fault = Msg("the file ends inside a table row: it may be cut short");
            EndRow();
        }
    }
    m_cutParagraph = !m_text.empty();
}

std::string CodePageName(int codePage) {
    switch (codePage) {
    case 866:
        return "CP866";
    case 20866:
        return "KOI8-R";
    case 437:
    case 850:
        return "CP" + std::to_string(codePage);
    default:
        return "Windows-" + std::to_string(codePage);
    }
}

// The code page most of the text's bytes were in; else none when the text came as \uN (its
// fallback bytes skipped), as for the other forms that keep their text in Unicode; else the
// code page declared (or RTF's own, 1252).
std::string RtfReader::encodingName() const {
    // On equal counts max_element gives the first, which in this map is the lowest code page.
    const auto most =
        std::max_element(m_bytesIn.begin(), m_bytesIn.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most != m_bytesIn.end())
        return CodePageName(most->first);
    if (m_unicode)
        return "";
    return CodePageName(m_codePage == 0 ? 1252 : m_codePage);
}

} // namespace

// Also false for input shorter than five bytes, as substr takes what there is.
bool LooksLikeRtf(std::string_view bytes) {
    return bytes.substr(0, 5) == "{\\rtf";
}

// Throws ReadError when the signature is missing. Once a table cell holds a code, the paragraphs
// around the table are not read.
void ReadRtf(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    if (!LooksLikeRtf(bytes))
        throw ReadError(Msg("not an RTF document: it does not begin with {\\rtf"));
    RtfReader reader(bytes);
    reader.Read();
    // A document that states no Cyrillic code page and gives its letters as \uN (LibreOffice's)
    // is read in Unicode.
    result.encoding = reader.codePage() == 1251  ? TextEncoding::Windows1251
                      : reader.codePage() == 866 ? TextEncoding::Cp866
                      : reader.unicode()         ? TextEncoding::Utf8
                                                 : TextEncoding::Auto;
    result.encodingName = reader.encodingName();
    std::vector<Sheet> tables{std::move(reader.table())};
    tables[0].name = "document";
    // Asked before ReadSheets, which moves the rows out of the table.
    const bool rowCut =
        reader.cut() && !tables[0].rows.empty() && !tables[0].rows.back().fault.empty();
    if (!ReadSheets(tables, options, result)) {
        // No cell held a code, so the document is read as lines of text.
        const std::vector<TextLine> lines = ParagraphLines(reader.paragraphs());
        ReadDocumentText(lines, options, result);
        if (reader.cutParagraph()) {
            result.problems.push_back(
                {lines.size() + 1,
                 Msg("the file ends inside this paragraph: it may be cut short; not imported")});
            // The cut is already reported at its paragraph, so the general message below would say
            // it twice; likewise for a cut row, whose fault carries the message.
            return;
        }
    } else if (rowCut) {
        return;
    }
    // Left for a cut that fell between paragraphs or rows, or in a row of a table that was not
    // used: no line to name, hence 0.
    if (reader.cut())
        result.problems.push_back(
            {0, Msg("the RTF document ends before its groups close: it may be cut short, and "
                    "what came after is lost")});
}

} // namespace okonh::readers::detail
