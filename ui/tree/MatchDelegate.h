// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

namespace okonh::ui {

// Draws a caption with the found words in bold, and after it, dimmed, the kinds of enterprises
// that matched. Items without such data are drawn as usual.
class MatchDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // QList<int> of (start, length) pairs in the caption.
    static constexpr int kCaptionSpansRole = Qt::UserRole + 2;
    // QString shown after the caption, and its own (start, length) pairs.
    static constexpr int kHintRole = Qt::UserRole + 3;
    static constexpr int kHintSpansRole = Qt::UserRole + 4;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace okonh::ui
