#include "wait/TfrmWait.h"

TfrmWait* frmWait = nullptr;

TfrmWait::TfrmWait(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmWait")); }

void ShowWait(const QString&, QWidget*) {}
void HideWait() {}
