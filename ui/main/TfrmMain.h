#pragma once

#include <QWidget>

#include "okonh/ClassifierTable.h"

// The search window. It owns the two classifier tables for the whole run.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    okonh::ClassifierTable shOKONH;  // branch names
    okonh::ClassifierTable shOkonh1; // kinds of enterprises
};

extern TfrmMain* frmMain;
// The view the tree window opens in next: true by codes, false by branch names.
extern bool TreeByCodes;
