// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/Program.h"

#include "about/TfrmAbout.h"
#include "app/KeyImport.h"
#include "app/UserData.h"
#include "common/Application.h"
#include "common/Faults.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "okonh/Messages.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QEvent>
#include <QTimer>
#include <functional>
#include <utility>

namespace okonh::ui {
namespace {

// Showing a window that is already open only brings it to the front.
void BringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// Runs an action in a turn of the event loop after the window's first paint.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> action)
        : QObject(window), m_action(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, m_action);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// The names never outlive the windows, also when making one of them fails.
void ClearNames() {
    frmAbout = nullptr;
    frmInfo = nullptr;
    frmWait = nullptr;
    frmTree = nullptr;
    frmMain = nullptr;
    TreeByCodes = false;
}

} // namespace

Program::Program(QStringList arguments) try {
    // The windows speak Russian whatever the locale, the core's messages too.
    okonh::SetMessageLanguage(okonh::Language::Russian);
    TreeByCodes = false;
    m_main = std::make_unique<TfrmMain>(std::move(arguments));
    frmMain = m_main.get();
    m_main->SetKey(&m_key);
    m_tree = std::make_unique<TfrmTree>(m_main->Names(), m_main->Enterprises(), m_main.get());
    frmTree = m_tree.get();
    m_tree->SetKey(&m_key);
    m_wait = std::make_unique<TfrmWait>();
    frmWait = m_wait.get();
    m_info = std::make_unique<TfrmInfo>();
    frmInfo = m_info.get();
    m_about = std::make_unique<TfrmAbout>();
    frmAbout = m_about.get();

    TfrmMain* main = m_main.get();
    QObject::connect(main, &TfrmMain::TreeRequested, m_tree.get(), [this] {
        UseStoredTables();
        BringUp(m_tree.get());
    });
    QObject::connect(main, &TfrmMain::InfoRequested, m_info.get(), [this] {
        UseStoredTables();
        BringUp(m_info.get());
    });
    QObject::connect(main, &TfrmMain::TablesNeeded, main, [this] { UseStoredTables(); });
    QObject::connect(main, &TfrmMain::AboutRequested, m_about.get(),
                     [about = m_about.get()] { about->ShowModal(); });
    QObject::connect(main, &TfrmMain::TablesReplaced, m_tree.get(), &TfrmTree::TablesChanged);
    QObject::connect(m_info.get(), &TfrmInfo::ImportRequested, m_main.get(),
                     [this](const QStringList& files) { Import(files); });

    // The user's imported tables, when there are any, once the search window is painted.
    if (const std::string folder = okonh::UserDataFolder(); okonh::HasUserTables(folder)) {
        m_storeFolder = folder;
        new AfterFirstPaint(m_main.get(), [this] { UseStoredTables(); });
    }
} catch (...) {
    ClearNames();
    throw;
}

void Program::Use(okonh::ClassifierData data) {
    m_info->SetIntroduction(data.introduction);
    m_main->SetTables(std::move(data.names), std::move(data.enterprises));
}

void Program::UseStoredTables() {
    if (m_storeFolder.empty())
        return;
    const std::string folder = std::exchange(m_storeFolder, {});
    // Memory run out leaves the compiled-in tables in use.
    ReportFaults(m_main.get(), [&] {
        okonh::ClassifierData data = okonh::LoadClassifierData(folder);
        // A store that cannot be trusted leaves the compiled-in tables in use and is told once
        // the search window is up.
        const QString warning = UntrustedTablesMessage(data.status);
        if (!warning.isEmpty())
            ShowWhenShown(m_main.get(), warning);
        Use(std::move(data));
    });
}

void Program::Import(const QStringList& chosen) {
    // The import builds on the stored tables and replaces them: they must be read first.
    UseStoredTables();
    // A transition key is told by its columns or heading and goes to its own store; the rest
    // is the classifier.
    // Telling them reads the files: without the import's library the box says so.
    QStringList keys;
    if (!ReportFaults(m_info.get(), [&] { keys = KeyFilesAmong(chosen); }))
        return;
    if (!keys.isEmpty()) {
        WindowKeyImport key;
        if (!ReportFaults(m_info.get(), [&] { key = ImportKeyInWindow(keys); }))
            return;
        if (key.stored)
            m_key.Reset();
        if (key.warning)
            ShowWarning(m_info.get(), ApplicationTitle(), key.report);
        else
            ShowMessage(m_info.get(), ApplicationTitle(), key.report);
    }
    QStringList files;
    for (const QString& file : chosen)
        if (!keys.contains(file))
            files << file;
    if (files.isEmpty())
        return;
    // A fault while importing (memory run out) leaves the tables in use as they were.
    WindowImport result;
    if (!ReportFaults(m_info.get(), [&] { result = ImportInWindow(files); }))
        return;
    if (result.applied)
        Use(std::move(result.data));
    if (result.warning)
        ShowWarning(m_info.get(), ApplicationTitle(), result.report);
    else
        ShowMessage(m_info.get(), ApplicationTitle(), result.report);
}

Program::~Program() {
    ClearNames();
    // The members go in the reverse order of their making: the tables the tree window reads
    // outlive it.
}

} // namespace okonh::ui
