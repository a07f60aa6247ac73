#include "main/TfrmMain.h"

#include "okonh/Classifier.h"

TfrmMain* frmMain = nullptr;
bool TreeByCodes = false;

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    okonh::LoadNames(shOKONH);
    okonh::LoadEnterprises(shOkonh1);
}

TfrmMain::~TfrmMain() = default;
