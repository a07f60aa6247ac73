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

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TImage* Image1;
    TImage* imgClose;
    TImage* imgCloseA;
    THotLabel* lblClose;
    QLabel* Label2;
    QLabel* Label3;
    TShadowLabel* lblSite;
    TShadowLabel* RxLabel1;
    THotLabel* lblProduct1;
    THotLabel* lblProduct2;
    THotLabel* lblProduct3;
    TImage* imgProduct1;
    TImage* imgProduct2;
    TImage* imgProduct3;
    TToolTipTiming* AppEvents1;

    QPoint m_down;
    bool m_placed = false;
    QEventLoop* m_modal = nullptr;
};

extern TfrmAbout* frmAbout;
