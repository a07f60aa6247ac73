// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/WordIndex.h"

#include <QHash>
#include <QStyledItemDelegate>

class QTreeWidget;
class QTreeWidgetItem;

namespace okonh::ui {

// Draws a found branch's caption with the found words in bold and, when some word was found
// only in its list, the matching items of the list after it, dimmed. The marks are kept here,
// not in the items, so marking hundreds of branches at a key costs the model no change.
class MatchDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MatchDelegate(QTreeWidget* tree);

    // `nameAt` is where the name begins in the item's caption.
    void Mark(const QTreeWidgetItem* item, okonh::FoundBranch found, std::size_t nameAt);
    void ClearMarks();

    bool IsMarked(const QTreeWidgetItem* item) const { return m_marks.contains(item); }
    // (start, length) pairs in the caption.
    QList<int> CaptionSpans(const QTreeWidgetItem* item) const;
    // What follows the caption, and its own (start, length) pairs; made when first asked for.
    QString Hint(const QTreeWidgetItem* item) const;
    QList<int> HintSpans(const QTreeWidgetItem* item) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Marks {
        okonh::FoundBranch found;
        QList<int> caption;
        bool hintMade = false;
        QString hint;
        QList<int> hintSpans;
    };
    const Marks* Find(const QTreeWidgetItem* item) const;
    const Marks* Find(const QModelIndex& index) const;
    static void MakeHint(Marks& marks);

    QTreeWidget* m_tree;
    mutable QHash<const QTreeWidgetItem*, Marks> m_marks;
};

} // namespace okonh::ui
