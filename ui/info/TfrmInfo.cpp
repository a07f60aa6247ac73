#include "info/TfrmInfo.h"

TfrmInfo* frmInfo = nullptr;

TfrmInfo::TfrmInfo(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmInfo")); }
