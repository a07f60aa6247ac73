// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandParts.h"

#include "okonh/Messages.h"

#include <ostream>

namespace okonh::cli {

// Helpers that the commands share: one takes option values from the arguments, some word messages
// for standard error, some load the tables of a run, and some escape text for JSON and TSV.
// Messages go to `err` behind the "okonh: " prefix, so `out` carries only the report. Both table
// loaders pass the status they get through WarnUnused, and RunTables builds its kinds and indexes
// on top of LoadTablesForRun. The string-returning escapers wrap the Append forms, which add to
// the caller's buffer.
int UsageError(std::ostream& err, const std::string& message) {
    err << "okonh: " << Msg("%1$s (see okonh --help)", message) << "\n";
    return kExitUsage;
}

bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::optional<std::string>& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        // The next argument is taken whatever it looks like, so "--limit --json" gives the value
        // "--json". With {"--limit", "5"} and i = 0 the value is "5" and `i` becomes 1, which
        // keeps the caller's loop from reading the 5 again.
        value = i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
        if (!value)
            value = std::string(); // present without a value: the caller says so
        return true;
    }
    // The "=" is part of the prefix compared, so a longer option that merely starts with `name`
    // does not match. "--limit=" gives an empty value, the same as a value left out.
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// The flush brings out errors still hidden in the buffer, and a stream that failed earlier stays
// failed, so one call at the end covers the whole report.
bool ReportWritten(std::ostream& out, std::ostream& err, const std::string& done) {
    if (out.flush())
        return true;
    err << "okonh: "
        << Msg("%1$s; the report could not be written (status %2$s)", done, kExitIoError) << "\n";
    return false;
}

bool IsImportCommand(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        // Arguments after "--" are operands, so a file named "--import" there does not count.
        if (a == "--")
            return false;
        if (a == "--import" || a == "--forget-import")
            return true;
    }
    return false;
}

namespace {

// Silent when nothing was imported or the import is in use; other states get the warning.
void WarnUnused(const UserDataStatus& s, std::ostream& err) {
    if (s.state != UserDataState::Absent && s.state != UserDataState::InUse)
        err << "okonh: "
            << Msg("the imported classifier in %1$s cannot be used (%2$s); the compiled-in "
                   "tables are used. Remove it with okonh --forget-import, then import again.",
                   s.path, s.detail)
            << "\n";
}

} // namespace

ClassifierData LoadTablesForRun(std::ostream& err) {
    ClassifierData data = LoadClassifierData();
    WarnUnused(data.status, err);
    return data;
}

LookupTables LoadLookupTablesForRun(const std::vector<std::string>& keys, std::ostream& err) {
    LookupTables tables = LoadLookupTables(UserDataFolder(), keys);
    WarnUnused(tables.status, err);
    return tables;
}

// Members are initialised in the order the class declares them, so m_data must stay first: the
// kinds and indexes are built from it.
RunTables::RunTables(std::ostream& err)
    : m_data(LoadTablesForRun(err)), m_nameKinds(NameKindsInUse(m_data)),
      m_enterpriseKinds(EnterpriseKindsInUse(m_data)), m_nameIndex(m_data.names),
      m_enterpriseIndex(m_data.enterprises) {}

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // As in TSV, the runs between characters to escape go in whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be escaped
        // as control characters; the cast lets them through unchanged.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.substr(from, i - from));
        from = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    out.append(utf8.substr(from));
    out += '"';
}

std::string JsonString(std::string_view utf8) {
    std::string out;
    AppendJsonString(out, utf8);
    return out;
}

void AppendTsvField(std::string& out, std::string_view utf8) {
    // The runs between characters to escape go in whole: most fields hold none, and a whole
    // table exported a byte at a time spends a fifth of its time here.
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const char* const escaped = c == '\t'   ? "\\t"
                                    : c == '\n' ? "\\n"
                                    : c == '\r' ? "\\r"
                                    : c == '\\' ? "\\\\"
                                                : nullptr;
        if (escaped == nullptr)
            continue;
        out.append(utf8.substr(from, i - from));
        // Each escape is exactly two characters long, hence the fixed length.
        out.append(escaped, 2);
        from = i + 1;
    }
    out.append(utf8.substr(from));
}

std::string TsvField(std::string_view utf8) {
    std::string out;
    AppendTsvField(out, utf8);
    return out;
}

} // namespace okonh::cli
