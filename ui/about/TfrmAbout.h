// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QWidget>

class QEventLoop;
class QLabel;
class THotLabel;
class TShadowLabel;
class TImage;
class TToolTipTiming;

// The borderless About picture with credits and the maker's links, also the start-up screen.
// It has no caption bar: it closes through its close area and moves by dragging its picture.
class TfrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // Shows the window modally and returns when it has been closed.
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
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeControls();

    TImage* Image1 = nullptr;
    TImage* imgClose = nullptr;
    TImage* imgCloseA = nullptr;
    THotLabel* lblClose = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TShadowLabel* lblSite = nullptr;
    TShadowLabel* RxLabel1 = nullptr;
    THotLabel* lblProduct1 = nullptr;
    THotLabel* lblProduct2 = nullptr;
    THotLabel* lblProduct3 = nullptr;
    TImage* imgProduct1 = nullptr;
    TImage* imgProduct2 = nullptr;
    TImage* imgProduct3 = nullptr;
    TToolTipTiming* AppEvents1 = nullptr;

    QPoint m_down;
    bool m_placed = false;
    bool m_made = false;
    QEventLoop* m_modal = nullptr;
};

extern TfrmAbout* frmAbout;
