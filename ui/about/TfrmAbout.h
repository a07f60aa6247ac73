// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;

namespace okonh::ui {
class THotLabel;
class TShadowLabel;
class SvgPicture;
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

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    okonh::ui::SvgPicture* Image1;
    okonh::ui::SvgPicture* imgClose;
    okonh::ui::SvgPicture* imgCloseA;
    okonh::ui::THotLabel* lblClose;
    QLabel* Label2;
    QLabel* Label3;
    okonh::ui::TShadowLabel* lblSite;
    okonh::ui::TShadowLabel* RxLabel1;
    okonh::ui::THotLabel* lblProduct1;
    okonh::ui::THotLabel* lblProduct2;
    okonh::ui::THotLabel* lblProduct3;
    okonh::ui::SvgPicture* imgProduct1;
    okonh::ui::SvgPicture* imgProduct2;
    okonh::ui::SvgPicture* imgProduct3;
    okonh::ui::ToolTipTiming* AppEvents1;

    QPoint m_down;
    bool m_placed = false;
};

extern TfrmAbout* frmAbout;
