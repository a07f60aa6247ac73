#include "about/TfrmAbout.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmAbout")); }

void TfrmAbout::ShowModal() {}
