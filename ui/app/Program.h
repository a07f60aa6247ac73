// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"
#include "okonh/KeyStore.h"

#include <QStringList>
#include <memory>
#include <string>

class TfrmAbout;
class TfrmInfo;
class TfrmMain;
class TfrmTree;
class TfrmWait;

namespace okonh::ui {

// The program's five windows, made hidden in start-up order (search, tree, wait, information,
// About) and wired together: each is given what it uses when it is made, and the search
// window's requests open the others. Sets frmMain, frmTree, frmWait, frmInfo, frmAbout and
// TreeByCodes for the run and clears them when it goes, before the windows are destroyed in the
// reverse order. One at a time; needs the application object.
class Program {
public:
    // `arguments`: the program's arguments after its name, for the start-up switch.
    explicit Program(QStringList arguments);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TfrmMain& Main() const { return *m_main; }
    TfrmTree& Tree() const { return *m_tree; }
    TfrmWait& Wait() const { return *m_wait; }
    TfrmInfo& Info() const { return *m_info; }
    TfrmAbout& About() const { return *m_about; }

private:
    // Puts tables into use in every window at once.
    void Use(okonh::ClassifierData data);
    // The stored tables go into use in the turn after the search window's first paint, or
    // before, when a look-up, a window or an import needs them: the first window pays nothing
    // for reading them.
    void UseStoredTables();
    void Import(const QStringList& files);

    // Read when an answer first shows an OKVED code; it outlives the windows that read it.
    okonh::KeyStore m_key{okonh::UserDataFolder()};
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmTree> m_tree;
    std::unique_ptr<TfrmWait> m_wait;
    std::unique_ptr<TfrmInfo> m_info;
    std::unique_ptr<TfrmAbout> m_about;
    std::string m_storeFolder; // holding stored tables not read yet; empty once read
};

} // namespace okonh::ui
