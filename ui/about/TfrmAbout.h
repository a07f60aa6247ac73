// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;

namespace okonh::ui {
class THotLabel;
class TShadowLabel;
class PixmapPicture;
class ToolTipTiming;
} // namespace okonh::ui

// The borderless About picture with credits and the maker's links, also the start-up screen.
// It has no caption bar: it closes through its close area (or Esc) and moves by dragging its
// picture.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Shows the window modally and returns when it has been closed; centred on the screen the
    // first time, where it was left later.
    void ShowModal();

public slots:
    void lblCloseMouseEnter();
    void lblCloseMouseLeave();
    void lblCloseClick();
    void lblSiteClick();
    void RxLabel1Click();
    void lblProduct1MouseEnter();
    void lblProduct1MouseLeave();
    void lblProduct1Click();
    void lblProduct2MouseEnter();
    void lblProduct2MouseLeave();
    void lblProduct2Click();
    void lblProduct3MouseEnter();
    void lblProduct3MouseLeave();
    void lblProduct3Click();

protected:
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseMove(int x, int y);
    void lblSiteMouseEnter(QLabel* sender);
    void lblSiteMouseLeave(QLabel* sender);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();

    okonh::ui::PixmapPicture* Image1 = nullptr;
    okonh::ui::PixmapPicture* imgClose = nullptr;
    okonh::ui::PixmapPicture* imgCloseA = nullptr;
    okonh::ui::THotLabel* lblClose = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    okonh::ui::TShadowLabel* lblSite = nullptr;
    okonh::ui::TShadowLabel* RxLabel1 = nullptr;
    okonh::ui::THotLabel* lblProduct1 = nullptr;
    okonh::ui::THotLabel* lblProduct2 = nullptr;
    okonh::ui::THotLabel* lblProduct3 = nullptr;
    okonh::ui::PixmapPicture* imgProduct1 = nullptr;
    okonh::ui::PixmapPicture* imgProduct2 = nullptr;
    okonh::ui::PixmapPicture* imgProduct3 = nullptr;
    okonh::ui::ToolTipTiming* AppEvents1 = nullptr;

    QPoint m_down;
    bool m_placed = false;
    bool m_made = false;
};

extern TfrmAbout* frmAbout;
