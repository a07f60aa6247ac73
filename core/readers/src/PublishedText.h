// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Text.h"
#include "okonh/readers/Readers.h"

#include <vector>

namespace okonh::readers::detail {

// Reads the table layout: code, check digit, name, then the list of enterprises wrapped over
// lines, name and list in columns. Known names settle lines whose columns were collapsed to
// single blanks. Records that cannot be read whole are reported, not returned; the text's last
// record counts as whole only with `endsWhole`, since a page may stop inside it. Throws
// ReadError when no line begins with a code.
// The lines are taken by value: a caller done with them moves them in, and each goes as it is
// laid out.
// `namesHint`: a line it cannot split says that a list of names is read with --layout=names
// (false where the caller says it of every line left out).
void ReadPublishedText(std::vector<TextLine> lines, const ReadOptions& options, ReadResult& result,
                       bool namesHint = true);

// A text of lines that begin with a code, none of them showing a second column (a TAB or two
// blanks after the name), whose texts, but for at most one in five, are no longer than names are
// and run over no more lines: one name to a code. (A text going on past a name the names table
// knows does not count against it: the names list leaves that line out.)
bool LooksLikeNamesList(const std::vector<TextLine>& lines);

// Whether a line beginning with a code shows a second column (a TAB or two blanks after the name).
bool ShowsSecondColumn(const std::vector<TextLine>& lines);

// Reads lines of a code and a name (blanks, a TAB, a dash, '.', ':' or ';' between; a check
// digit after the code allowed; quotes around either); a line that begins with no code goes on
// with the name above. Throws ReadError when no line begins with a code.
void ReadNamesList(const std::vector<TextLine>& lines, const ReadOptions& options,
                   ReadResult& result);

// Shared with the names list.
void AppendPiece(std::string& text, const std::string& piece);
std::string LowerFirstWord(std::string name);
bool LooksCutOff(const std::string& text);

} // namespace okonh::readers::detail
