// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Palette.h"

#include <QWidget>

namespace okonh::ui {

// Builds one fixed set of light colours and gives it to a window. LightPalette fills all colour
// groups alike through the constructor, then refines the active and inactive groups together and
// the disabled one last, with NoteGrey shared by placeholders and disabled text.
QColor NoteGrey() {
    return {102, 102, 102};
}

QPalette LightPalette() {
    const QColor window(239, 239, 239);
    // The order is window text, button, light, dark, mid, text, bright text, base, window; button
    // and window thus share one grey.
    QPalette palette(Qt::black, window, Qt::white, QColor(160, 160, 160), QColor(160, 160, 160),
                     Qt::black, Qt::white, Qt::white, window);
    // Both groups get the same colours, so a chosen row looks no different when the window loses
    // focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
        palette.setColor(group, QPalette::Shadow, QColor(105, 105, 105));
        palette.setColor(group, QPalette::AlternateBase, QColor(247, 247, 247));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::PlaceholderText, NoteGrey());
        // Darker than the usual light blue, under which white letters fall to 3.7 : 1.
        palette.setColor(group, QPalette::Highlight, QColor(0, 90, 170));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
        palette.setColor(group, QPalette::LinkVisited, QColor(82, 24, 139));
    }
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, NoteGrey());
    // The constructor made disabled text black as well; without this it would have the colour of
    // enabled text.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, NoteGrey());
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0, 90, 170));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return palette;
}

void UseLightPalette(QWidget* window) {
    window->setPalette(LightPalette());
    window->setAttribute(Qt::WA_WindowPropagation);
}

} // namespace okonh::ui
