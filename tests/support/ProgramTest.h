// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Controls.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "main/TfrmMain.h"

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace okonh::test {

// The base of a test of the whole program driven offscreen: settings and imported data go to a
// home folder of the test alone, and the boxes and the file dialog are answered by their test
// hooks. The test's init() calls Begin() and its cleanup() End().
class ProgramTest : public QObject {
protected:
    void Begin() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", m_home->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
        ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        m_messages.clear();
        m_kinds.clear();
        m_dialogs = 0;
        ui::SetMessageHook([this](ui::BoxKind kind, const QString&, const QString& text) {
            m_messages.push_back(text);
            m_kinds.push_back(kind);
        });
        ui::SetFileDialogHook([this](const QString&, const QString& filter) {
            ++m_dialogs;
            m_filter = filter;
            return m_answer;
        });
    }

    void End() {
        m_program.reset();
        ui::SetMessageHook(nullptr);
        ui::SetFileDialogHook(nullptr);
        m_home.reset();
    }

    // Without the About window at start, as the tests never answer it.
    void Start() { m_program = std::make_unique<ui::Program>(QStringList{"ZELVORA"}); }

    // A search from the search window's box; the names found.
    QString Search(const QString& query) {
        TfrmMain& main = m_program->Main();
        Control<QComboBox>(&main, "txtKod")->setEditText(query);
        main.Button1Click();
        return Control<QPlainTextEdit>(&main, "mKod")->toPlainText();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ui::Program> m_program;
    QStringList m_messages; // the boxes' texts, in the order shown
    QList<ui::BoxKind> m_kinds;
    QStringList m_answer; // what the file dialog answers
    int m_dialogs = 0;    // file dialogs opened
    QString m_filter;     // the last one's filter
};

} // namespace okonh::test
