// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "tree/MatchDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace okonh::ui {
namespace {

const QString kHintSeparator = QStringLiteral("  —  ");

void AddBold(QList<QTextLayout::FormatRange>& formats, const QList<int>& spans, int shift) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (qsizetype i = 0; i + 1 < spans.size(); i += 2)
        formats.push_back({spans[i] + shift, spans[i + 1], bold});
}

} // namespace

void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QVariant spans = index.data(kCaptionSpansRole);
    if (!spans.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QString caption = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QString text = caption;
    QList<QTextLayout::FormatRange> formats;
    AddBold(formats, spans.value<QList<int>>(), 0);
    const QString hint = index.data(kHintRole).toString();
    if (!hint.isEmpty()) {
        const int at = static_cast<int>(text.size() + kHintSeparator.size());
        text += kHintSeparator + hint;
        QTextCharFormat dim;
        QColor colour = opt.palette.color(QPalette::Text);
        if (!(opt.state & QStyle::State_Selected))
            colour.setAlphaF(0.6f);
        dim.setForeground(colour);
        formats.push_back({static_cast<int>(caption.size()),
                           static_cast<int>(text.size() - caption.size()), dim});
        AddBold(formats, index.data(kHintSpansRole).value<QList<int>>(), at);
    }

    QTextLayout layout(text, opt.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor pen = opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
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
    if (!index.data(kCaptionSpansRole).isValid())
        return size;
    // Bold letters and the hint widen the row; a cut row is shown whole in its tooltip.
    QFont bold = option.font;
    bold.setBold(true);
    const QString hint = index.data(kHintRole).toString();
    const QFontMetrics metrics(bold);
    size.setWidth(
        size.width() -
        QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
        metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
        (hint.isEmpty() ? 0 : metrics.horizontalAdvance(kHintSeparator + hint)));
    return size;
}

} // namespace okonh::ui
