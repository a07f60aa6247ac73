// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "FindCommand.h"

#include "CommandParts.h"
#include "PerCodeFormat.h"
#include "okonh/Classifier.h"
#include "okonh/CodeAnswer.h"
#include "okonh/Encoding.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"
#include "okonh/RussianDictionary.h"
#include "okonh/WordIndex.h"

#include <charconv>
#include <limits>
#include <optional>
#include <ostream>

namespace okonh::cli {
namespace {

// Searches the names and enterprise lists for the words of a command line and prints the branches
// found as per-code records. RunFind first sorts the arguments into options and words, with
// ParseLimit checking the count, and refuses bad usage before any table is loaded. It then builds
// a WordIndex over the tables of the run, reports words without a match on `err`, and passes the
// code of each branch to be printed through AnswerCode to a PerCodeWriter.
std::optional<std::size_t> ParseLimit(const std::string& text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12x" stops before the end, "-3" does not parse for an
    // unsigned type, a count too large for size_t sets the fault, and 0 is refused by itself.
    if (fault != std::errc() || at != end || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

int RunFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PerCodeFormat format = PerCodeFormat::Tsv;
    // Without --limit the largest size_t stands in, so the output loop needs no separate case for
    // "no limit".
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    std::string joined;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        // A lone "-" and an empty argument count as words too. Words are joined by one space, so
        // `red -- -x` searches for "red -x".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            joined += (joined.empty() ? "" : " ") + arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            out << HelpText();
            return kExitOk;
        } else if (arg == "--json") {
            format = PerCodeFormat::Json;
        } else if (OptionValue(args, i, "--format", value)) {
            std::string error;
            if (!ParsePerCodeFormat(*value, format, error))
                return UsageError(err, error);
        } else if (OptionValue(args, i, "--limit", value)) {
            if (value->empty())
                return UsageError(err, Msg("--limit needs a count"));
            const auto parsed = ParseLimit(*value);
            if (!parsed)
                return UsageError(
                    err, Msg("--limit needs a whole number above 0, not \"%1$s\"", *value));
            limit = *parsed;
        } else {
            return UsageError(err, Msg("%1$s cannot be used with --find", arg));
        }
    }
    if (joined.empty())
        return UsageError(err, Msg("--find needs the words to look for"));

    // The tables in use, the user's imported ones where present, as for every other answer.
    const RunTables tables(err);
    const ClassifierTable& names = tables.Data().names;
    const ClassifierTable& enterprises = tables.Data().enterprises;
    // The index is built on the tables held by `tables`, which is declared first and so outlives
    // it.
    const WordIndex index(names, enterprises);
    if (!index.HasDictionary())
        err << "okonh: "
            << Msg("words are compared by their stems only, without the Russian dictionary (%1$s)",
                   RussianDictionary::FaultOfThisRun())
            << "\n";
    // Whole words only: a command line's words are typed to the end.
    const std::string query = Utf8ToCp1251(joined);
    std::vector<UnfoundWord> unfound;
    const std::vector<FoundBranch> found = index.Find(query, QueryEnd::Whole, &unfound);
    // Unmatched words are reported even when other words led to branches, so the user can see
    // which part of the query played no role.
    for (const UnfoundWord& u : unfound) {
        std::string nearest;
        for (std::size_t i = 0; i < u.nearest.size(); ++i)
            nearest += (i == 0 ? "" : ", ") + Cp1251ToUtf8(u.nearest[i]);
        // The offset and length count bytes of the CP1251 query, so the word is cut from `query`
        // and not from `joined`, where a Cyrillic letter takes two bytes instead of one.
        const std::string word =
            Cp1251ToUtf8(std::string_view(query).substr(u.place.offset, u.place.length));
        err << "okonh: "
            << (nearest.empty()
                    ? Msg("no name or list holds \"%1$s\"", word)
                    : Msg("no name or list holds \"%1$s\"; nearest words: %2$s", word, nearest))
            << "\n";
    }
    // Returning before Begin keeps `out` empty.
    if (found.empty())
        return kNothingFound;
    // Each branch found is answered as its code would be in the per-code form, best first.
    PerCodeWriter writer(out, format, {names.Count(), enterprises.Count()});
    const KeyLoad key = LoadKey(UserDataFolder());
    writer.SetKey(&key);
    writer.Begin();
    // With five branches found and a limit of 2, records 1 and 2 are written. A stream that has
    // failed ends the loop early.
    for (std::size_t i = 0; i < found.size() && i < limit && out; ++i)
        writer.Write(i + 1, AnswerCode(found[i].code, tables.View()));
    writer.End();
    return kExitOk;
}

} // namespace okonh::cli
