// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"
#include "Grid.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <shapefil.h>
#include <sys/stat.h>

namespace okonh::readers::detail {
namespace {

// shapelib reads through file hooks; these serve the bytes already in memory, so the reader
// never touches the file system. The hooks take no user data: the bytes come per thread.
struct MemoryFile {
    std::string_view bytes;
    // Never past bytes.size(): Read advances by what is left at most, and Seek refuses a target
    // beyond the end.
    SAOffset at = 0;
};

// Set only around DBFOpenLL in ReadDbf. Open copies the view into its MemoryFile, so later reads
// do not depend on it, and two threads can open different tables at once.
thread_local std::string_view tCurrent;

SAFile Open(const char* name, const char* access) {
    const std::string_view n(name);
    // Only the table itself: a code-page side file (.cpg) or a memo file is not there.
    if (std::strpbrk(access, "wa+") != nullptr || n.size() < 4 ||
        (n.substr(n.size() - 4) != ".dbf" && n.substr(n.size() - 4) != ".DBF"))
        return nullptr;
    // The table library holds this object as its file handle until it calls Close, which deletes
    // it.
    return reinterpret_cast<SAFile>(new MemoryFile{tCurrent, 0});
}

MemoryFile& File(SAFile file) {
    return *reinterpret_cast<MemoryFile*>(file);
}

// Counts as fread does, in whole items: with 100 bytes left, a request for 5 items of 32 copies 96
// bytes and returns 3. The test for size 0 also guards the division.
SAOffset Read(void* into, SAOffset size, SAOffset count, SAFile file) {
    MemoryFile& f = File(file);
    if (size == 0 || f.at >= f.bytes.size())
        return 0;
    const SAOffset items = std::min<SAOffset>(count, (f.bytes.size() - f.at) / size);
    std::memcpy(into, f.bytes.data() + f.at, items * size);
    f.at += items * size;
    return items;
}

SAOffset Write(void*, SAOffset, SAOffset, SAFile) {
    return 0;
}

// SAOffset is unsigned, so the offset is compared alone first; the sum with the base then cannot
// wrap round. A position exactly at the end is allowed, and Read returns 0 there.
SAOffset Seek(SAFile file, SAOffset offset, int whence) {
    MemoryFile& f = File(file);
    const SAOffset base = whence == SEEK_CUR ? f.at : whence == SEEK_END ? f.bytes.size() : 0;
    if (offset > f.bytes.size() || base + offset > f.bytes.size())
        return static_cast<SAOffset>(-1);
    f.at = base + offset;
    return 0;
}

SAOffset Tell(SAFile file) {
    return File(file).at;
}

int Flush(SAFile) {
    return 0;
}

// Frees the MemoryFile that Open made; the bytes it views belong to the caller of ReadDbf.
int Close(SAFile file) {
    delete reinterpret_cast<MemoryFile*>(file);
    return 0;
}

int Remove(const char*) {
    return -1;
}

// The library's own messages are dropped; ReadDbf tells a failed open by the null handle and words
// the error itself.
void Error(const char*) {}

double Atof(const char* text) {
    return std::strtod(text, nullptr);
}

// Little-endian, as the table header keeps its sizes: bytes 61 00 (hex) give 97. Callers make sure
// that both bytes exist.
unsigned Word(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t Long(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// For the .fpt memo file, which stores its numbers high byte first, unlike the table itself. The
// result has room for a `size` of up to 4.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Decides only which memo extension FindMemoFile tries first; how the memo file is laid out
// follows from the extension found.
bool IsFoxPro(unsigned char version) {
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 ||
           version == 0xFB;
}

// The memo file's header is one block of 512 bytes (FoxPro's block size is its own).
constexpr std::size_t kMemoHeader = 512;

// The text of the memo at `block`, or false with why not.
bool MemoAt(const MemoFile& memo, unsigned char version, std::uint64_t block, std::string& text,
            std::string& why) {
    const std::string_view m = memo.bytes;
    text.clear();
    if (block == 0)
        return true; // no memo
    if (m.size() < kMemoHeader) {
        why = Msg("the memo file %1$s is too short for its header", memo.name);
        return false;
    }
    std::uint64_t blockSize = 512;
    // The block size comes from the memo file for FoxPro and from the table's version byte for
    // dBase IV. A dBase IV size under 32 is not believed, and the 512 stays.
    if (memo.foxPro)
        blockSize = BigEndian(m, 6, 2);
    else if ((version == 0x8B || version == 0xCB) && Word(m, 20) >= 32)
        blockSize = Word(m, 20); // dBase IV states its block size
    // Only a FoxPro header can bring a zero here, as the other paths leave 512 or at least 32.
    if (blockSize == 0) {
        why = Msg("the memo file %1$s gives no block size", memo.name);
        return false;
    }
    // The product fits: a block number has at most ten digits and a block size at most 16 bits.
    // With FoxPro blocks of 64 bytes, block 8 starts at 512, the first place allowed, while block
    // 7 starts at 448, inside the header.
    const std::uint64_t at = block * blockSize;
    if (at < kMemoHeader) {
        why = Msg("it points at block %1$s, inside the header of the memo file %2$s", block,
                  memo.name);
        return false;
    }
    if (at >= m.size()) {
        why = Msg("it points at block %1$s, past the end of the memo file %2$s", block, memo.name);
        return false;
    }
    const auto runsPast = [&] {
        return Msg("its text at block %1$s runs past the end of the memo file %2$s", block,
                   memo.name);
    };
    // At least 1, since a start at or past the end has been refused above.
    const std::uint64_t left = m.size() - at;
    if (memo.foxPro) {
        // A FoxPro block opens with a four-byte kind and a four-byte text length. `left < 8` has
        // to come first: it keeps both reads in range and `left - 8` from wrapping. With 100 bytes
        // left, the longest text accepted is 92.
        if (left < 8 || BigEndian(m, at + 4, 4) > left - 8) {
            why = runsPast();
            return false;
        }
        // Kind 1 is text; other kinds, such as pictures, are reported and not read as text.
        if (BigEndian(m, at, 4) != 1) {
            why = Msg("block %1$s holds no text", block);
            return false;
        }
        text = m.substr(at + 8, BigEndian(m, at + 4, 4));
    } else if (left >= 8 && m.substr(at, 4) == std::string_view("\xFF\xFF\x08\x00", 4)) {
        // dBase IV: the length counts the block's own eight bytes.
        const std::uint32_t length = Long(m, at + 4);
        // Without this test `length - 8` below would wrap to a huge count. A length of 20 gives 12
        // bytes of text.
        if (length < 8) {
            why = Msg("its text at block %1$s gives a length shorter than the block's own "
                      "header",
                      block);
            return false;
        }
        if (length > left) {
            why = runsPast();
            return false;
        }
        text = m.substr(at + 8, length - 8);
    } else {
        // dBase III: the text runs to an end mark.
        const auto end = m.find('\x1A', at);
        // A missing mark is an error, so that a memo file cut short does not pass off a partial
        // text as whole.
        if (end == std::string_view::npos) {
            why = Msg("its text at block %1$s has no end mark in the memo file %2$s", block,
                      memo.name);
            return false;
        }
        text = m.substr(at, end - at);
    }
    return true;
}

// The block number a memo field holds: ten digits (dBase, FoxPro 2) or four bytes (Visual
// FoxPro). False with why when it is neither.
bool MemoBlock(std::string_view raw, std::uint64_t& block, std::string& why) {
    block = 0;
    // The width alone tells the binary form, so this comes before the trimming, which could strip
    // bytes that belong to the number.
    if (raw.size() == 4) {
        block = Long(raw, 0);
        return true;
    }
    while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\0'))
        raw.remove_prefix(1);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\0'))
        raw.remove_suffix(1);
    // Ten digits reach 9999999999, which overflows 32 bits but not the 64 of `block`. Blanks
    // trimmed to nothing pass this test and leave block 0, an empty memo; "0000000012" gives 12.
    if (raw.size() > 10 ||
        !std::all_of(raw.begin(), raw.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The field may hold arbitrary bytes, so the message quotes at most ten of them, with '?'
        // for each one outside printable ASCII.
        std::string shown(raw.substr(0, 10));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                c = '?';
        why = Msg("its block number, \"%1$s\", is not a number", shown);
        return false;
    }
    for (const char c : raw)
        block = block * 10 + static_cast<unsigned>(c - '0');
    return true;
}

// A field's name as messages quote it: the standard keeps names ASCII, not every writer does.
std::string AsciiName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return name;
}

// Why the bytes are not a dBase table, or empty when they are one.
std::string DbfFault(std::string_view bytes) {
    static constexpr unsigned char kVersions[] = {0x03, 0x04, 0x05, 0x30, 0x31, 0x43, 0x63,
                                                  0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    // The least a table can be: 32 bytes of header, one field description of 32 and the end mark.
    if (bytes.size() < 65)
        return Msg("too short for a dBase table");
    const auto version = static_cast<unsigned char>(bytes[0]);
    if (std::find(std::begin(kVersions), std::end(kVersions), version) == std::end(kVersions))
        return Msg("no dBase version byte");
    const auto month = static_cast<unsigned char>(bytes[2]);
    const auto day = static_cast<unsigned char>(bytes[3]);
    // Zero is let through for both, so a table whose date was left blank is still accepted.
    if (month > 12 || day > 31)
        return Msg("no date of last change in the header");
    const unsigned headerSize = Word(bytes, 8);
    const unsigned recordSize = Word(bytes, 10);
    // ReadDbf relies on these bounds: it subtracts the header size from the file size and divides
    // by the record size. A record needs its deletion mark and at least one byte of data.
    if (headerSize < 65 || headerSize > bytes.size() || recordSize < 2)
        return Msg("header size out of range");
    unsigned fields = 0;
    unsigned widths = 1; // the deletion mark
    std::size_t at = 32;
    // Field descriptions take 32 bytes each, with the width at byte 16. The loop stops at the end
    // mark and not at the header's end, because a header may go on after the mark.
    for (; at + 32 <= headerSize && bytes[at] != '\x0D'; at += 32) {
        ++fields;
        widths += static_cast<unsigned char>(bytes[at + 16]);
    }
    if (fields == 0 || at >= headerSize || bytes[at] != '\x0D')
        return Msg("the field list does not end where the header says");
    // Two fields of 10 and 50 bytes need a record size of 61, the mark included. Besides telling a
    // table from chance bytes, this keeps the field offsets that ReadDbf works out inside the
    // record.
    if (widths != recordSize)
        return Msg("the fields' widths do not add up to the record size");
    return {};
}

// Closes the table when an error is thrown halfway through ReadDbf as well.
struct Closer {
    void operator()(DBFHandle h) const { DBFClose(h); }
};

} // namespace

// The same test that ReadDbf makes, so a file recognised here is not refused there for its header.
bool LooksLikeDbf(std::string_view bytes) {
    return DbfFault(bytes).empty();
}

// No value means that no memo file is needed: the bytes are no table, or no field is of type M. A
// result with `found` false means that one is needed but absent, and its name then lists the names
// looked for.
std::optional<MemoFile> FindMemoFile(const std::string& path, std::string_view bytes) {
    if (!LooksLikeDbf(bytes))
        return std::nullopt;
    bool memoFields = false;
    for (std::size_t at = 32; at + 32 <= Word(bytes, 8) && bytes[at] != '\x0D'; at += 32)
        memoFields = memoFields || bytes[at + 11] == 'M';
    if (!memoFields)
        return std::nullopt;
    std::string stem = path;
    if (stem.size() > 4) {
        std::string end = stem.substr(stem.size() - 4);
        for (char& c : end)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // Only the ending is lowered for the comparison, so the path keeps its own case: "A.DBF"
        // gives the stem "A". A path with another ending keeps it, and the memo extension is added
        // after it.
        if (end == ".dbf")
            stem.resize(stem.size() - 4);
    }
    const bool fox = IsFoxPro(static_cast<unsigned char>(bytes[0]));
    const char* const dbase[] = {".dbt", ".DBT", ".fpt", ".FPT"};
    const char* const foxFirst[] = {".fpt", ".FPT", ".dbt", ".DBT"};
    for (const char* extension : fox ? foxFirst : dbase) {
        const std::string candidate = stem + extension;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) != 0) {
            // Only a file that is not there lets the search go on. Another failure, such as a
            // folder without permission, stops the reading, since the memos would otherwise be
            // reported as absent.
            if (errno == ENOENT || errno == ENOTDIR)
                continue;
            throw ReadError(
                Msg("the memo file %1$s cannot be looked at: %2$s", candidate, SystemError(errno)));
        }
        MemoFile memo;
        std::string why;
        if (!okonh::ReadRegularFile(candidate, kMaxInputSize, memo.bytes, why))
            throw ReadError(Msg("the memo file %1$s: %2$s", candidate, why));
        memo.name = candidate;
        memo.found = true;
        // Taken from the extension and not from the table's version, because a table of either
        // family may be paired with either kind; MemoAt chooses the layout by it.
        memo.foxPro = extension[1] == 'f' || extension[1] == 'F';
        return memo;
    }
    MemoFile missing;
    missing.name =
        Msg("%1$s or %2$s", stem + (fox ? ".fpt" : ".dbt"), stem + (fox ? ".dbt" : ".fpt"));
    return missing;
}

void ReadDbf(std::string_view bytes, const MemoFile* memo, const ReadOptions& options,
             ReadResult& result, Owned owned) {
    // Checked before the library opens the table, as the code below indexes the header and the
    // field list directly.
    if (const std::string fault = DbfFault(bytes); !fault.empty())
        throw ReadError(Msg("not a dBase (DBF) table: %1$s", fault));
    SAHooks hooks{};
    hooks.FOpen = Open;
    hooks.FRead = Read;
    hooks.FWrite = Write;
    hooks.FSeek = Seek;
    hooks.FTell = Tell;
    hooks.FFlush = Flush;
    hooks.FClose = Close;
    hooks.Remove = Remove;
    hooks.Error = Error;
    hooks.Atof = Atof;
    tCurrent = bytes;
    std::unique_ptr<std::remove_pointer_t<DBFHandle>, Closer> dbf(
        DBFOpenLL("table.dbf", "rb", &hooks));
    // The open handle has its own copy of the view; clearing this one leaves no pointer to the
    // buffer behind on the thread.
    tCurrent = {};
    if (!dbf)
        throw ReadError(Msg("the dBase (DBF) table cannot be read"));

    const int fieldCount = DBFGetFieldCount(dbf.get());
    const unsigned headerSize = Word(bytes, 8);
    const unsigned recordSize = Word(bytes, 10);
    // A table cut short holds fewer records than its header counts.
    const auto available =
        static_cast<int>(std::min<std::size_t>((bytes.size() - headerSize) / recordSize, 1u << 30));
    // With a header of 97 bytes and records of 61, a file of 432 bytes has room for (432 - 97) /
    // 61 = 5 whole records, so 5 are read even if the header counts 8.
    const int recordCount = std::min(DBFGetRecordCount(dbf.get()), available);
    // The number of cells is checked before any is read. Negative counts are taken as 0, since the
    // cast would turn them into enormous ones.
    CheckBound(static_cast<std::size_t>(std::max(recordCount, 0)) *
                   static_cast<std::size_t>(std::max(fieldCount, 0)),
               kMostFields, OKONH_N_("fields"));

    std::vector<std::string> names;
    std::vector<bool> text;
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals);
        names.emplace_back(name);
        // Memo fields hold block numbers of the memo file. shapelib calls them FTString: only
        // the field's own letter tells them.
        text.push_back(DBFGetNativeFieldType(dbf.get(), i) != 'M');
    }
    // Where each field stands in its record, after the deletion mark.
    std::vector<std::size_t> offsets;
    // Widths of 10, 50 and 10 give the offsets 1, 11 and 61.
    for (std::size_t at = 32, offset = 1; offsets.size() < static_cast<std::size_t>(fieldCount);
         at += 32) {
        offsets.push_back(offset);
        offset += static_cast<unsigned char>(bytes[at + 16]);
    }
    // False both when no memo file was looked for (a null pointer) and when none was found; the
    // problems reported below tell the two apart.
    const bool readMemos = memo != nullptr && memo->found;

    // The code page: stated by the language-driver byte, given, or told from the texts.
    TextEncoding encoding = options.encoding;
    // An encoding given by the user wins, and the header's byte is then not looked at.
    if (encoding == TextEncoding::Auto) {
        switch (static_cast<unsigned char>(bytes[29])) {
        case 0x26: // Russian MS-DOS
        case 0x65: // Russian MS-DOS, CP866
            encoding = TextEncoding::Cp866;
            break;
        case 0xC9: // Russian Windows
            encoding = TextEncoding::Windows1251;
            break;
        default:
            break;
        }
    }
    // Row k of `raw`, `rowNumbers` and `faults` is the same record, so the three are filled
    // together at the end of each turn of the loop.
    std::vector<std::vector<std::string>> raw;
    std::vector<int> rowNumbers;
    std::vector<std::string> faults; // a memo that cannot be read, by row
    // By memo field, when the memo file is not read: the records whose text is in it.
    std::vector<std::size_t> unread(static_cast<std::size_t>(fieldCount), 0);
    const auto version = static_cast<unsigned char>(bytes[0]);
    for (int r = 0; r < recordCount; ++r) {
        if (DBFIsRecordDeleted(dbf.get(), r))
            continue;
        std::vector<std::string> cells;
        std::string fault;
        for (int i = 0; i < fieldCount; ++i) {
            const auto field = static_cast<std::size_t>(i);
            if (text[field]) {
                // The library returns a pointer into a buffer that its next call may overwrite, so
                // the text is copied at once.
                const char* value = DBFReadStringAttribute(dbf.get(), r, i);
                cells.emplace_back(value == nullptr ? "" : value);
            } else {
                cells.emplace_back();
                std::uint64_t block = 0;
                std::string why;
                const std::size_t record = headerSize + static_cast<std::size_t>(r) * recordSize;
                // Cut from the record itself and not read through the library: a four-byte block
                // number may contain a zero byte, which would end a C string early.
                const std::string_view rawBlock =
                    bytes.substr(record + offsets[field],
                                 static_cast<unsigned char>(bytes[32 + 32 * field + 16]));
                // `fault.empty()` stands last so that each memo field is still read after an
                // earlier one failed; only the first fault of the record is kept. MemoBlock has to
                // succeed before MemoAt uses the block it sets.
                if (readMemos &&
                    (!MemoBlock(rawBlock, block, why) ||
                     !MemoAt(*memo, version, block, cells.back(), why)) &&
                    fault.empty())
                    fault = Msg("the memo field %1$s: %2$s", AsciiName(names[field]), why);
                // Block 0 (or blanks) is a memo left empty: no text is lost with the file.
                else if (!readMemos && (!MemoBlock(rawBlock, block, why) || block != 0))
                    ++unread[field];
            }
        }
        raw.push_back(std::move(cells));
        faults.push_back(std::move(fault));
        // Deleted records keep their place in the count: when record 2 is deleted, the rows are
        // numbered 1 and 3, as the table itself numbers them.
        rowNumbers.push_back(r + 1);
    }
    // Every text is out of the table and its memo file: they need not be held any longer.
    dbf.reset();
    // Comes after the handle is closed, because its MemoryFile views these bytes. From here on the
    // code works from the copies in `raw` and reads neither the table's bytes nor the memo's.
    owned.Release();
    // The encoding is judged from all the texts together, as a single short cell may say too
    // little. The line breaks keep the end of one cell from joining the start of the next into one
    // character or word.
    std::string allText;
    for (const auto& cells : raw)
        for (const auto& cell : cells) {
            allText += cell;
            allText += '\n';
        }
    // Only an encoding taken from the header is checked against the texts; one given by the user
    // is not.
    if (encoding != TextEncoding::Auto && options.encoding == TextEncoding::Auto)
        CheckStatedEncoding(allText, encoding, OKONH_N_("the table's header"));
    if (encoding == TextEncoding::Auto) {
        // The error is thrown again with a note that the header was no help either, which tells
        // the user why an encoding has to be named.
        try {
            encoding = DetectEncoding(allText);
        } catch (const ReadError& e) {
            throw ReadError(
                Msg("%1$s (the table's header does not state its code page)", e.what()));
        }
    }
    result.encoding = encoding;
    allText.clear();
    allText.shrink_to_fit();
    // Reached when UTF-8 was given or detected, as the header's byte never leads to it. Cells are
    // checked one by one, so that the message can name the record.
    if (encoding == TextEncoding::Utf8)
        for (std::size_t k = 0; k < raw.size(); ++k)
            for (const auto& cell : raw[k])
                if (FirstMalformedUtf8(cell) != std::string_view::npos)
                    throw ReadError(
                        Msg("not well-formed UTF-8 in record %1$s; name the table's own encoding "
                            "with --encoding, or leave it out to have it told",
                            rowNumbers[k]));

    std::vector<std::string> header;
    for (const auto& name : names) {
        std::string converted;
        // Field names are converted with the encoding settled for the texts, so they can be
        // compared with column names in the same form as the cells.
        ToCp1251(name, encoding, converted);
        header.push_back(converted);
    }
    // A list of enterprises kept in a memo field would otherwise go missing without a word.
    // Counted by the records whose text is lost, as the count of lines left out reads it. A
    // field whose memos are all empty loses nothing without its file.
    for (std::size_t i = 0; i < text.size() && !readMemos; ++i)
        if (!text[i] && unread[i] > 0)
            result.problems.push_back(
                {0,
                 memo == nullptr
                     ? NMsg("the memo field %1$s is not read: its texts stand in a separate file "
                            "(.dbt or .fpt), which was not given; the text of %2$s record is "
                            "left out",
                            "the memo field %1$s is not read: its texts stand in a separate file "
                            "(.dbt or .fpt), which was not given; the texts of %2$s records are "
                            "left out",
                            unread[i], Cp1251ToUtf8(header[i]), unread[i])
                     : NMsg("the memo field %1$s is not read: its memo file, %2$s, is not beside "
                            "the table; put it there, or save the table as CSV; the text of %3$s "
                            "record is left out",
                            "the memo field %1$s is not read: its memo file, %2$s, is not beside "
                            "the table; put it there, or save the table as CSV; the texts of %3$s "
                            "records are left out",
                            unread[i], Cp1251ToUtf8(header[i]), memo->name, unread[i]),
                 unread[i], true});
    std::vector<Row> rows;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        Row row;
        row.line = static_cast<std::size_t>(rowNumbers[k]);
        // A memo that could not be read travels with its row, so ReadRows receives the reason
        // along with the cells that were read.
        row.fault = faults[k];
        for (const auto& cell : raw[k]) {
            std::string converted;
            // One character without a Windows-1251 form is enough to mark the whole row.
            if (!ToCp1251(cell, encoding, converted))
                row.lossy = true;
            row.cells.push_back(std::move(converted));
        }
        // Swapping with an empty vector gives the memory back at once, so the unconverted and
        // converted copies of a large table are not both held whole.
        std::vector<std::string>().swap(raw[k]);
        rows.push_back(std::move(row));
    }
    raw.clear();
    raw.shrink_to_fit();
    ReadRows(std::move(rows), header, options, result);
}

} // namespace okonh::readers::detail
