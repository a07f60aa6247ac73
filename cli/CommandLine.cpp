// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "ExportCommand.h"
#include "FindCommand.h"
#include "ImportCommand.h"
#include "KeyCommand.h"
#include "PerCodeCommand.h"
#include "PerCodeFormat.h"
#include "QueryReader.h"
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "okonh/CodeAnswer.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"
#include "okonh/utils.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>

#ifndef OKONH_VERSION
// Stands in only when the build passes no version. It has to be a string literal, because kVersion
// joins it to the neighbouring text at compile time.
#define OKONH_VERSION "0"
#endif
#ifndef OKONH_SUPPORT_ADDRESS
#define OKONH_SUPPORT_ADDRESS "the makers"
#endif
#ifndef OKONH_HOME_PAGE
#define OKONH_HOME_PAGE ""
#endif
#ifndef OKONH_COPYRIGHT
#define OKONH_COPYRIGHT ""
#endif

namespace okonh::cli {
namespace {

// HelpText hands this text to Translate as one message, then appends the import and key help. The
// exit statuses at its end describe what Answer, RunOnce and Run return, so a change to those
// belongs here too.
constexpr const char* kHelp = OKONH_N_(
    "Usage: okonh [--names | --enterprises | --json] [--] QUERY...\n"
    "       okonh --find [--limit N] [--format=tsv|json] [--] WORDS...\n"
    "       okonh --per-code [--format=tsv|json] [--] QUERY...\n"
    "       okonh [OPTION...] --input=FILE  (or - in place of QUERY: standard input)\n"
    "       okonh --tree codes|names\n"
    "       okonh --export [--format=tsv|json|csv]\n"
    "       okonh --data-report | --help | --version\n"
    "       okonh --import [--dry-run] [IMPORT OPTION]... FILE...\n"
    "       okonh --forget-import\n"
    "\n"
    "Looks up OKONH codes. The words of QUERY, joined by one blank, form the query:\n"
    "one code, a partial code (1 stands for 10000) or a list of codes with any\n"
    "separators. Prints two lines: the branch names, then the kinds of enterprises;\n"
    "either may be empty. That query is cut at 255 characters, as in the window; a\n"
    "code the cut would split is not looked up, and a warning on standard error says\n"
    "which characters were not.\n"
    "\n"
    "  --names          print only the branch names\n"
    "  --enterprises    print only the kinds of enterprises\n"
    "  --json           print {\"query\", \"names\", \"enterprises\"} as one JSON object\n"
    "  --per-code       one record per code of the query, in order: line, key as\n"
    "                   typed, five-digit code, status (found, missing, impossible,\n"
    "                   no-code), level, name, its source kind, enterprise list, its\n"
    "                   source kind, the parents the tables hold and a note; the\n"
    "                   query is read whole, however long\n"
    "  --format=FORMAT  the per-code and --find output as tsv (a header line, then\n"
    "                   one line a record; \\t \\n \\r \\\\ escaped) or json (one array);\n"
    "                   implies --per-code (the format of files to import is\n"
    "                   --input-format)\n"
    "  --input=FILE     read one query a line from FILE (- for standard input), each\n"
    "                   answered on its own as it is read; a line ends at LF, CRLF\n"
    "                   or CR\n"
    "  --find WORDS     the branches whose name or list of enterprises holds every\n"
    "                   word (in any form, or a word of its root; a number keeps the\n"
    "                   codes beginning with it), best first, in the per-code form;\n"
    "                   nothing is printed when none is found, and a word found\n"
    "                   nowhere is named on standard error with the nearest words\n"
    "                   the tables hold\n"
    "  --limit N        with --find, print at most N branches\n"
    "  --tree VIEW      print the branch tree by codes or by names, two blanks of\n"
    "                   indent a level\n"
    "  --export         print every record of the tables in use, in code order, in\n"
    "                   the per-code form; --format=csv writes it for a spreadsheet:\n"
    "                   UTF-8 with a byte order mark, fields separated by\n"
    "                   semicolons, lines ended by CRLF\n"
    "  --data-report    print which tables are in use, where they come from, how\n"
    "                   complete they are and the kind of source each record rests\n"
    "                   on\n"
    "  -h, --help       print this help\n"
    "  -V, --version    print the version\n"
    "\n"
    "Exit status: 0 for a normal run (the default form also when nothing matched;\n"
    "the per-code form only when the tables hold every key); 3 when a per-code key\n"
    "has no record, a query line holds no code or --find found nothing; 2 for a\n"
    "usage error; 1 when the input cannot be read or the output cannot be written,\n"
    "or an import was refused, took nothing or could not be stored; 4 when an import\n"
    "left lines out and stored the rest (a dry run: would store it).\n");

// One literal put together at compile time and, unlike the help, written without passing through
// Translate.
constexpr const char* kVersion =
    "okonh " OKONH_VERSION "\n" OKONH_COPYRIGHT "\n"
    "License MIT: <https://spdx.org/licenses/MIT.html>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// What the default form prints for a query. Both is what remains when none of the three options
// was given.
enum class Output { Both, Names, Enterprises, Json };

// Filled by RunOnce from left to right and checked after the last argument. By the time Answer
// reads it, exactly one of input and words is given, the format is not Csv, and perCode and
// outputChosen are not both set.
struct Options {
    Output output = Output::Both;
    // Set by the first of --names, --enterprises and --json; a second one is a usage error even if
    // it repeats the first.
    bool outputChosen = false;
    // Set by --per-code and also by --format, which implies it.
    bool perCode = false;
    bool exportAll = false;
    // Csv can stand here while the arguments are read, but it gets past RunOnce's checks only
    // together with exportAll.
    PerCodeFormat format = PerCodeFormat::Tsv;
    std::optional<std::string> input; // a file, or "-" for standard input
    std::vector<std::string> words;
};

// Prints each node before its children, going one level deeper per call; an empty list of children
// ends the recursion. The roots come with depth 0, so a node at depth 3 is indented by six blanks.
void PrintTree(std::ostream& out, const std::vector<BranchNode>& level, int depth) {
    for (const auto& node : level) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << Cp1251ToUtf8(node.caption)
            << "\n";
        PrintTree(out, node.children, depth + 1);
    }
}

// The default form: two lines (or one, or a JSON object) for one query cut as the window cuts it.
// `head` is the query's beginning, at least its first 256 characters when it is longer, and
// `length` the whole query's length in Windows-1251 characters.
// The query as the window cuts it, Windows-1251.
std::string DefaultQuery(std::string_view head) {
    // Converted before the cut, because the limit counts Windows-1251 characters of one byte each,
    // while a Cyrillic letter takes two bytes in UTF-8. Answer picks the records to load with this
    // same function, so they match the query AnswerDefault looks up.
    return std::string(CutQuery(Utf8ToCp1251(head)));
}

// `line` is the number of the input line, or 0 for a query given as words, which has no line to
// name in the warning. The lookup works in Windows-1251 and the answers are turned into UTF-8 only
// for printing.
void AnswerDefault(const Options& o, const ClassifierTable& nameTable,
                   const ClassifierTable& listTable, std::string_view head, std::size_t length,
                   std::size_t line, std::ostream& out, std::ostream& err) {
    const std::string query = DefaultQuery(head);
    // The size of the cut query is also the position of its last character. With 300 characters
    // cut at 255 the warning names 256-300; when the cut would split a code, the query ends before
    // that code and the range begins earlier.
    if (length > kMaxQueryLength) {
        err << "okonh: ";
        if (line > 0)
            err << Msg("line %1$s: ", line);
        err << Msg("characters %1$s-%2$s were not looked up: a query is cut at %3$s characters, "
                   "before any code the cut would split (--per-code reads it whole)",
                   query.size() + 1, length, kMaxQueryLength)
            << "\n";
    }
    // A table whose answer will not be printed is not searched, and its string stays empty.
    std::string names, enterprises;
    if (o.output != Output::Enterprises)
        names = Cp1251ToUtf8(FindByCodes(query, nameTable));
    if (o.output != Output::Names)
        enterprises = Cp1251ToUtf8(FindByCodes(query, listTable));
    switch (o.output) {
    case Output::Both:
        // The line ends are written for empty answers too, so a script can tell names from
        // enterprises by position.
        out << names << "\n" << enterprises << "\n";
        break;
    case Output::Names:
        out << names << "\n";
        break;
    case Output::Enterprises:
        out << enterprises << "\n";
        break;
    case Output::Json:
        // Shows the query as it was cut and looked up, not the whole text as typed.
        out << "{\"query\": " << JsonString(Cp1251ToUtf8(query))
            << ", \"names\": " << JsonString(names)
            << ", \"enterprises\": " << JsonString(enterprises) << "}\n";
        break;
    }
}

// The input named by --input could not be read; `error` is the system's number, or 0.
int Unreadable(const std::string& input, int error, std::ostream& err) {
    // Returns the exit status as well, so that a caller can report and leave in one statement.
    err << "okonh: "
        << (error != 0 ? input + ": " + Msg("cannot be read: %1$s", SystemError(error))
                       : Msg("%1$s: cannot be read", input))
        << "\n";
    return kExitIoError;
}

// Opens the input if one was named, then answers in one of three ways: one query in the default
// form, one default answer per input line, or per-code records from either source.
int Answer(const Options& o, std::istream& stdIn, std::ostream& out, std::ostream& err) {
    std::ifstream file;
    // Stays null when the query came as words; the branches below use that to tell the two sources
    // apart.
    std::istream* in = nullptr;
    if (o.input) {
        if (*o.input == "-") {
            in = &stdIn;
        } else {
            // The stream itself gives no reason for a failed open, so the reason is taken from
            // errno. Without the reset, a number left by an earlier call could be reported as the
            // cause.
            errno = 0;
            // Binary mode leaves CR and LF as they are in the file; the reader ends lines at
            // either.
            file.open(*o.input, std::ios::binary);
            if (!file) {
                // As the import says it: the system's reason, in the message language.
                const int error = errno;
                if (error == 0)
                    return Unreadable(*o.input, 0, err);
                err << "okonh: " << *o.input << ": "
                    << Msg("cannot be opened: %1$s", SystemError(error)) << "\n";
                return kExitIoError;
            }
            in = &file;
        }
    }
    std::string joined;
    for (const auto& w : o.words)
        joined += (joined.empty() ? "" : " ") + w;

    if (!o.perCode) {
        if (!in) {
            // One query: only the records that answer it are read from the store.
            const LookupTables tables =
                LoadLookupTablesForRun(SearchKeys(DefaultQuery(joined)), err);
            // The length is counted over the whole query, so the warning can name the last
            // character that was dropped.
            AnswerDefault(o, tables.names, tables.enterprises, joined, Utf8ToCp1251(joined).size(),
                          0, out, err);
            // The default form succeeds even when nothing matched; only the per-code form reports
            // missing keys by its status.
            return kExitOk;
        }
        // The codes are not known until the lines are read, so the full tables are loaded once and
        // serve every line.
        const ClassifierData tables = LoadTablesForRun(err);
        QueryReader reader(*in, out);
        if (!reader.ForEachLine([&](std::size_t n, std::string_view head, std::size_t length) {
                AnswerDefault(o, tables.names, tables.enterprises, head, length, n, out, err);
            }))
            return Unreadable(*o.input, reader.ReadError(), err);
        return kExitOk;
    }

    const RunTables tables(err);
    PerCodeWriter writer(out, o.format,
                         {tables.Data().names.Count(), tables.Data().enterprises.Count()});
    // Read only here: the default form never shows an OKVED code.
    const KeyLoad key = LoadKey(UserDataFolder());
    // The writer is given the address, so the key has to stay in scope until End has run.
    writer.SetKey(&key);
    writer.Begin();
    // For a query given as words only allFound is filled in, and the check after End then rests on
    // the default of readOk.
    LinesAnswered answered;
    if (in)
        answered = AnswerPerCodeLines(*in, out, tables.View(), writer);
    else
        answered.allFound = AnswerPerCodeQuery(joined, 1, tables.View(), writer);
    // Comes before the check for a read error, so that the records answered up to the failure
    // still form a finished output.
    writer.End();
    if (!answered.readOk)
        return Unreadable(*o.input, answered.readError, err);
    // Reached only when the input was read to its end: a read error outranks a missing key.
    return answered.allFound ? kExitOk : kExitNotFound;
}

// Picks the command and returns its exit status. The commands with options of their own are tried
// first, in a fixed order, and the first that recognizes the arguments takes the run; what is left
// is parsed here.
int RunOnce(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    // The search by words reads its own options.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        // Found at any place before `--`: `--limit 5 --find WORD` reaches RunFind as `--limit 5
        // WORD`. After `--` it is an ordinary query word.
        if (args[i] == "--find") {
            std::vector<std::string> rest = args;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            return RunFind(rest, out, err);
        }
    }
    if (IsKeyImport(args))
        return RunKeyImport(args, out, err);
    if (IsKeyCommand(args))
        return RunKeyCommand(args, out, err);
    if (IsImportCommand(args))
        return RunImportCommand(args, out, err);
    Options o;
    bool optionsEnded = false;
    // Help, version, data report and tree act as soon as they are reached, so a usage error before
    // them wins and arguments after them are not looked at.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone `-` and an empty argument are too short to be options and count as words.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            o.words.push_back(arg);
            continue;
        }
        std::optional<std::string> value;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            out << HelpText();
            return kExitOk;
        } else if (arg == "--version" || arg == "-V") {
            out << kVersion;
            return kExitOk;
        } else if (arg == "--data-report") {
            out << DataReport(LoadTablesForRun(err)) << KeyReport(LoadKey(UserDataFolder()));
            return kExitOk;
        } else if (arg == "--tree") {
            if (i + 1 >= args.size())
                return UsageError(err, Msg("--tree needs a view: codes or names"));
            // Moves past the view so that the loop does not take it for a query word. Whatever
            // follows is taken as the view: `--tree --json` is reported as an unknown view.
            const std::string& view = args[++i];
            if (view != "codes" && view != "names")
                return UsageError(err, Msg("unknown tree view \"%1$s\": use codes or names", view));
            const ClassifierData data = LoadTablesForRun(err);
            // The built tree is a temporary that lives until the end of this statement, so its
            // roots stay valid for the whole printing.
            PrintTree(out,
                      BranchTree::Build(data.names,
                                        view == "codes" ? TreeView::ByCodes : TreeView::ByNames)
                          .Roots(),
                      0);
            return kExitOk;
        } else if (arg == "--names" || arg == "--enterprises" || arg == "--json") {
            if (o.outputChosen)
                return UsageError(err, Msg("choose only one of --names, --enterprises and --json"));
            o.outputChosen = true;
            o.output = arg == "--names"         ? Output::Names
                       : arg == "--enterprises" ? Output::Enterprises
                                                : Output::Json;
        } else if (arg == "--per-code") {
            o.perCode = true;
        } else if (arg == "--export") {
            o.exportAll = true;
        } else if (OptionValue(args, i, "--format", value)) {
            std::string error;
            // Csv is let through here because --export may still follow; it is refused after the
            // loop if it did not.
            if (!ParsePerCodeFormat(*value, o.format, error, true))
                return UsageError(err, error);
            o.perCode = true;
        } else if (OptionValue(args, i, "--input-format", value)) {
            // This option and --limit are recognized only to say which command they belong to,
            // rather than calling them unknown.
            return UsageError(err, Msg("--input-format goes with --import: it names the format "
                                       "of the files read"));
        } else if (OptionValue(args, i, "--limit", value)) {
            return UsageError(err, Msg("--limit N goes with --find: the search prints at most N "
                                       "branches"));
        } else if (OptionValue(args, i, "--input", value)) {
            if (value->empty())
                return UsageError(err, Msg("--input needs a file, or - for standard input"));
            o.input = *value;
        } else {
            return UsageError(err, Msg("unknown option %1$s", arg));
        }
    }
    if (o.exportAll) {
        // perCode is not among these conditions, since --format, which --export accepts, sets it.
        if (o.outputChosen || o.input || !o.words.empty())
            return UsageError(err, Msg("--export prints the whole tables: it takes no query and "
                                       "only --format"));
        return RunExport(o.format, out, err);
    }
    if (o.format == PerCodeFormat::Csv)
        return UsageError(err, CsvOutsideExport());
    // As --format sets perCode, `--format=json --names` ends here too.
    if (o.perCode && o.outputChosen)
        return UsageError(err, Msg("--per-code answers both tables; leave out --names, "
                                   "--enterprises and --json"));
    // Only a `-` standing alone means standard input; beside other words it stays part of the
    // query.
    if (!o.input && o.words.size() == 1 && o.words.front() == "-") {
        o.input = "-";
        // Emptied so that the next check does not see both an input and words.
        o.words.clear();
    }
    if (o.input && !o.words.empty())
        return UsageError(err, Msg("give the queries either as words or with --input, not both"));
    if (!o.input && o.words.empty())
        return UsageError(err, Msg("no query given"));
    return Answer(o, in, out, err);
}

} // namespace

// The view points into a static string that is filled once per language and not changed
// afterwards, so it stays valid for the rest of the run.
std::string_view HelpText() {
    // Made once in each language (a test may change it).
    static std::string texts[2];
    const Language language = MessageLanguage();
    std::string& text = texts[language == Language::Russian ? 1 : 0];
    if (text.empty())
        // Where users reach the makers: the About window's support address and site, the only
        // ones.
        text = std::string(Translate(kHelp, language)) + std::string(ImportHelp()) +
               std::string(KeyHelp()) +
               MsgIn(language, "\nReport bugs to: %1$s\nokonh home page: <%2$s>\n",
                     OKONH_SUPPORT_ADDRESS, OKONH_HOME_PAGE);
    return text;
}

// Wraps RunOnce with what holds for every command: the order of the two streams, and a failed
// write turned into an exit status.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    // A note on standard error follows what it speaks of: the buffered output goes out first,
    // as std::cout would before std::cerr.
    std::ostream* const tied = err.tie(&out);
    const int status = RunOnce(args, in, out, err);
    // A script must not take a full disk for an answer: the output is only known to be written
    // once it is flushed.
    out.flush();
    // Put back before returning, because `err` may outlive `out` and would otherwise keep a
    // pointer to it.
    err.tie(tied);
    // The command has already told the user about the failed output, so only the status is
    // translated and no second message is written.
    if (status == kExitOutputFailureSaid)
        return kExitIoError;
    // A failed write leaves its mark on the stream, so this catches one from any point of the run,
    // not just the flush. It replaces the command's own status: a 3 for a missing key becomes 1.
    if (!out) {
        err << "okonh: " << Msg("the output could not be written") << "\n";
        return kExitIoError;
    }
    return status;
}

// For callers with no input stream of their own: `-` then reads std::cin.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(args, std::cin, out, err);
}

} // namespace okonh::cli
