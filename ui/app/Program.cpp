// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/Program.h"

#include "about/TfrmAbout.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <utility>

namespace okonh::ui {
namespace {

// Showing a window that is already open only brings it to the front.
void BringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Program::Program(QStringList arguments) {
    TreeByCodes = false;
    m_main = std::make_unique<TfrmMain>(std::move(arguments));
    frmMain = m_main.get();
    m_tree = std::make_unique<TfrmTree>(m_main->Names(), m_main->Enterprises(), m_main.get());
    frmTree = m_tree.get();
    m_wait = std::make_unique<TfrmWait>();
    frmWait = m_wait.get();
    m_info = std::make_unique<TfrmInfo>();
    frmInfo = m_info.get();
    m_about = std::make_unique<TfrmAbout>();
    frmAbout = m_about.get();

    TfrmMain* main = m_main.get();
    QObject::connect(main, &TfrmMain::TreeRequested, m_tree.get(),
                     [tree = m_tree.get()] { BringUp(tree); });
    QObject::connect(main, &TfrmMain::InfoRequested, m_info.get(),
                     [info = m_info.get()] { BringUp(info); });
    QObject::connect(main, &TfrmMain::AboutRequested, m_about.get(),
                     [about = m_about.get()] { about->ShowModal(); });
}

Program::~Program() {
    frmAbout = nullptr;
    frmInfo = nullptr;
    frmWait = nullptr;
    frmTree = nullptr;
    frmMain = nullptr;
    TreeByCodes = false;
    // The members go in the reverse order of their making: the tables the tree window reads
    // outlive it.
}

} // namespace okonh::ui
