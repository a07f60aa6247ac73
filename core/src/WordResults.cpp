// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// What a window makes of the branches a word search found. Apart from the index, so that a
// program opening the search on demand draws its results without linking the stemmer.
#include "okonh/Text.h"
#include "okonh/WordIndex.h"

#include <algorithm>

namespace okonh {
namespace {

// Turns the places where a search's words matched a branch into what a window draws. NameSpans and
// ListSpans pool the spans of all the words and pass them through Merged, which sorts them and
// joins those that overlap or touch. MatchedListItems relies on that order: it walks the list once
// with a single cursor over the spans, keeps the items in which a span begins, and moves the spans
// to their places in the shortened text.
std::vector<TextSpan> Merged(std::vector<TextSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const TextSpan& a, const TextSpan& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.length > b.length;
    });
    std::vector<TextSpan> out;
    for (const TextSpan& s : spans) {
        // Touching spans join as well: {0, 3} and {3, 2} become {0, 5}.
        if (!out.empty() && s.offset <= out.back().offset + out.back().length) {
            // The larger end is kept because a span may lie wholly inside the one before it.
            const std::size_t end =
                std::max(out.back().offset + out.back().length, s.offset + s.length);
            out.back().length = end - out.back().offset;
        } else {
            out.push_back(s);
        }
    }
    return out;
}

} // namespace

std::vector<TextSpan> NameSpans(const FoundBranch& found) {
    std::vector<TextSpan> spans;
    for (const WordPlaces& w : found.words)
        spans.insert(spans.end(), w.inName.begin(), w.inName.end());
    return Merged(std::move(spans));
}

std::vector<TextSpan> ListSpans(const FoundBranch& found) {
    std::vector<TextSpan> spans;
    for (const WordPlaces& w : found.words)
        spans.insert(spans.end(), w.inList.begin(), w.inList.end());
    return Merged(std::move(spans));
}

std::string MatchedListItems(const FoundBranch& found, std::vector<TextSpan>* shown) {
    const std::vector<TextSpan> spans = ListSpans(found);
    if (shown != nullptr)
        shown->clear();
    const std::string& list = found.list;
    std::string out;
    auto next = spans.begin();
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        // A comma imagined past the end closes the last item, so it needs no code of its own after
        // the loop.
        const char c = i < list.size() ? list[i] : ',';
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        // A separator inside brackets does not split: "rye (winter, spring); oats" is two items.
        if (i < list.size() && (depth > 0 || (c != ',' && c != ';')))
            continue;
        const auto first = next;
        // Spans that begin before this separator and were not taken by an earlier item belong to
        // this one.
        while (next != spans.end() && next->offset < i)
            ++next;
        if (first != next) {
            if (!out.empty())
                out += ", ";
            const std::string_view item = Trim(std::string_view(list).substr(start, i - start));
            // Trim gives a view into the list itself, so the pointer difference is the item's
            // offset there, past any leading blanks.
            const std::size_t from = static_cast<std::size_t>(item.data() - list.data());
            if (shown != nullptr)
                for (auto s = first; s != next; ++s)
                    shown->push_back({out.size() + s->offset - from, s->length});
            out += item;
        }
        start = i + 1;
    }
    return out;
}

} // namespace okonh
