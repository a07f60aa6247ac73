// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "ImportCommand.h"
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/utils.h"

#include <ostream>

#ifndef OKONH_VERSION
#define OKONH_VERSION "0"
#endif

namespace okonh::cli {
namespace {

constexpr const char* kHelp =
    "Usage: okonh [--names | --enterprises | --json] [--] QUERY...\n"
    "       okonh --tree codes|names\n"
    "       okonh --data-report | --help | --version\n"
    "       okonh --import [--dry-run] [IMPORT OPTION]... FILE...\n"
    "       okonh --forget-import\n"
    "\n"
    "Looks up OKONH codes. The words of QUERY, joined by one blank, form the query: one code,\n"
    "a partial code (1 stands for 10000) or a list of codes with any separators.\n"
    "Prints two lines: the branch names, then the kinds of enterprises; either may be empty.\n"
    "\n"
    "  --names         print only the branch names\n"
    "  --enterprises   print only the kinds of enterprises\n"
    "  --json          print {\"query\", \"names\", \"enterprises\"} as one JSON object\n"
    "  --tree VIEW     print the branch tree by codes or by names, two blanks of indent a level\n"
    "  --data-report   print which tables are in use, where they come from and how complete\n"
    "                  they are\n"
    "  --help          print this help\n"
    "  --version       print the version\n";

enum class Output { Both, Names, Enterprises, Json };

void PrintTree(std::ostream& out, const std::vector<BranchNode>& level, int depth) {
    for (const auto& node : level) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << Cp1251ToUtf8(node.caption)
            << "\n";
        PrintTree(out, node.children, depth + 1);
    }
}

int UsageError(std::ostream& err, const std::string& message) {
    err << "okonh: " << message << " (see okonh --help)\n";
    return 2;
}

} // namespace

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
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
            if (b < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

namespace {

int RunOnce(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (IsImportCommand(args))
        return RunImportCommand(args, out, err);
    Output output = Output::Both;
    bool outputChosen = false;
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            out << kHelp << kImportHelp;
            return 0;
        } else if (arg == "--version") {
            out << "okonh " << OKONH_VERSION << "\n";
            return 0;
        } else if (arg == "--data-report") {
            out << DataReport(LoadTablesForRun(err));
            return 0;
        } else if (arg == "--tree") {
            if (i + 1 >= args.size())
                return UsageError(err, "--tree needs a view: codes or names");
            const std::string& view = args[++i];
            if (view != "codes" && view != "names")
                return UsageError(err, "unknown tree view \"" + view + "\": use codes or names");
            const ClassifierData data = LoadTablesForRun(err);
            PrintTree(out,
                      BranchTree::Build(data.names,
                                        view == "codes" ? TreeView::ByCodes : TreeView::ByNames)
                          .Roots(),
                      0);
            return 0;
        } else if (arg == "--names" || arg == "--enterprises" || arg == "--json") {
            if (outputChosen)
                return UsageError(err, "choose only one of --names, --enterprises and --json");
            outputChosen = true;
            output = arg == "--names"         ? Output::Names
                     : arg == "--enterprises" ? Output::Enterprises
                                              : Output::Json;
        } else {
            return UsageError(err, "unknown option " + arg);
        }
    }
    if (words.empty())
        return UsageError(err, "no query given");

    std::string joined;
    for (const auto& w : words)
        joined += (joined.empty() ? "" : " ") + w;
    const std::string query(CutQuery(Utf8ToCp1251(joined)));

    const ClassifierData data = LoadTablesForRun(err);
    std::string names, enterprises;
    if (output != Output::Enterprises)
        names = Cp1251ToUtf8(FindByCodes(query, data.names));
    if (output != Output::Names)
        enterprises = Cp1251ToUtf8(FindByCodes(query, data.enterprises));
    switch (output) {
    case Output::Both:
        out << names << "\n" << enterprises << "\n";
        break;
    case Output::Names:
        out << names << "\n";
        break;
    case Output::Enterprises:
        out << enterprises << "\n";
        break;
    case Output::Json:
        out << "{\"query\": " << JsonString(Cp1251ToUtf8(query))
            << ", \"names\": " << JsonString(names)
            << ", \"enterprises\": " << JsonString(enterprises) << "}\n";
        break;
    }
    return 0;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = RunOnce(args, out, err);
    // A script must not take a full disk for an answer: the output is only known to be written
    // once it is flushed.
    out.flush();
    if (!out) {
        err << "okonh: the output could not be written\n";
        return 1;
    }
    return status;
}

} // namespace okonh::cli
