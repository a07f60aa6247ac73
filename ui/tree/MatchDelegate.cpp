// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "tree/MatchDelegate.h"

#include "common/TextBridge.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTreeWidget>
#include <algorithm>

namespace okonh::ui {
namespace {

const QString kHintSeparator = QStringLiteral("  —  ");

// Spans arrive flat, offset then length, so the loop takes two entries at a time and leaves a lone
// last one alone. With a shift of 7 the pair (0, 4) becomes a bold range at 7, 4 long.
void AddBold(QList<QTextLayout::FormatRange>& formats, const QList<int>& spans, int shift) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (qsizetype i = 0; i + 1 < spans.size(); i += 2)
        formats.push_back({spans[i] + shift, spans[i + 1], bold});
}

// Only the offset is shifted; the length goes in as it is. A span at 3 of length 5 with a shift of
// 7 gives 10, 5.
QList<int> SpanList(const std::vector<okonh::TextSpan>& spans, std::size_t shift) {
    QList<int> out;
    out.reserve(static_cast<qsizetype>(spans.size() * 2));
    for (const okonh::TextSpan& s : spans) {
        out.push_back(static_cast<int>(s.offset + shift));
        out.push_back(static_cast<int>(s.length));
    }
    return out;
}

} // namespace

MatchDelegate::MatchDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

// A Windows-1251 character is one UTF-16 unit, so the core's byte places are places in the
// caption once shifted to where the name begins.
void MatchDelegate::Mark(const QTreeWidgetItem* item, okonh::FoundBranch found,
                         std::size_t nameAt) {
    Marks marks;
    // The spans are taken before the next line moves `found` away; the other way round they would
    // be read from an emptied branch.
    marks.caption = SpanList(okonh::NameSpans(found), nameAt);
    marks.found = std::move(found);
    // The key is the bare pointer, so the marks must be cleared before the items are deleted, as
    // TreeFinder::TreeAboutToChange does. Marking an item again replaces its earlier marks.
    m_marks.insert(item, std::move(marks));
}

void MatchDelegate::ClearMarks() {
    m_marks.clear();
}

// The pointer leads into the hash, so it holds only until the next Mark or ClearMarks.
const MatchDelegate::Marks* MatchDelegate::Find(const QTreeWidgetItem* item) const {
    const auto it = m_marks.find(item);
    return it == m_marks.end() ? nullptr : &*it;
}

// With nothing marked the item is not even looked up, so painting the plain tree stays cheap.
const MatchDelegate::Marks* MatchDelegate::Find(const QModelIndex& index) const {
    return m_marks.isEmpty() ? nullptr : Find(m_tree->itemFromIndex(index));
}

void MatchDelegate::MakeHint(Marks& marks) {
    if (marks.hintMade)
        return;
    // Set before the early return below, so a branch that needs no hint is not examined again at
    // every paint.
    marks.hintMade = true;
    const auto& words = marks.found.words;
    // One word missing from the name is enough for a hint: of two words, one in the name and one
    // only in the list, the list items are shown. If every word is in the name, the hint stays
    // empty.
    if (std::all_of(words.begin(), words.end(),
                    [](const okonh::WordPlaces& w) { return !w.inName.empty(); }))
        return;
    std::vector<okonh::TextSpan> spans;
    marks.hint = FromCore(okonh::MatchedListItems(marks.found, &spans));
    // These offsets count from the start of the hint, hence no shift; paint moves them past the
    // caption and the separator.
    marks.hintSpans = SpanList(spans, 0);
}

QList<int> MatchDelegate::CaptionSpans(const QTreeWidgetItem* item) const {
    const Marks* marks = Find(item);
    return marks ? marks->caption : QList<int>();
}

QString MatchDelegate::Hint(const QTreeWidgetItem* item) const {
    // Find returns a const pointer, but the hash is mutable, so its entries may be filled in later
    // from a const method.
    Marks* marks = const_cast<Marks*>(Find(item));
    if (marks == nullptr)
        return {};
    MakeHint(*marks);
    return marks->hint;
}

QList<int> MatchDelegate::HintSpans(const QTreeWidgetItem* item) const {
    Marks* marks = const_cast<Marks*>(Find(item));
    if (marks == nullptr)
        return {};
    MakeHint(*marks);
    return marks->hintSpans;
}

void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    Marks* marks = const_cast<Marks*>(Find(index));
    if (marks == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    MakeHint(*marks);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The text's place is asked for while the option still holds the caption. The text is then
    // cleared, so the style draws the background, the selection and the icon, and the words are
    // drawn below with their formats.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QString caption = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QString text = caption;
    QList<QTextLayout::FormatRange> formats;
    AddBold(formats, marks->caption, 0);
    const QString& hint = marks->hint;
    if (!hint.isEmpty()) {
        // Where the hint begins in the joined text: a caption of 10 characters and the separator
        // of 5 put it at 15, while the dimming starts at 10 and takes in the separator.
        const int at = static_cast<int>(text.size() + kHintSeparator.size());
        text += kHintSeparator + hint;
        QTextCharFormat dim;
        // On a chosen row in the chosen row's own colour, as the caption before it.
        const bool chosen = (opt.state & QStyle::State_Selected) != 0;
        QColor colour = opt.palette.color(chosen ? QPalette::HighlightedText : QPalette::Text);
        if (!chosen)
            colour.setAlphaF(0.6f);
        dim.setForeground(colour);
        formats.push_back({static_cast<int>(caption.size()),
                           static_cast<int>(text.size() - caption.size()), dim});
        AddBold(formats, marks->hintSpans, at);
    }

    QTextLayout layout(text, opt.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width no row reaches keeps the text on one line; the clip rectangle cuts it at the cell's
    // edge.
    line.setLineWidth(1e6);
    layout.endLayout();

    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor pen = opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
    // The same margin Qt's common style leaves beside an item's text, so marked and unmarked
    // captions start at the same place.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(pen); // the hot node's link colour is in the palette already
    layout.draw(painter, QPointF(textRect.left() + margin,
                                 textRect.top() + (textRect.height() - line.height()) / 2));
    painter->restore();
}

QSize MatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    Marks* marks = const_cast<Marks*>(Find(index));
    if (marks == nullptr)
        return size;
    MakeHint(*marks);
    // Bold letters and the hint widen the row; a cut row is shown whole in its tooltip.
    QFont bold = option.font;
    bold.setBold(true);
    const QString& hint = marks->hint;
    const QFontMetrics metrics(bold);
    // The plain caption's width is replaced by its width all in bold, which leaves room whichever
    // words are marked. A row of 150 with a caption of 100, 110 in bold, and a hint of 60 becomes
    // 220.
    size.setWidth(
        size.width() -
        QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
        metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
        (hint.isEmpty() ? 0 : metrics.horizontalAdvance(kHintSeparator + hint)));
    return size;
}

} // namespace okonh::ui
