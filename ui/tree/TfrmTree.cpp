#include "tree/TfrmTree.h"

TfrmTree* frmTree = nullptr;

TfrmTree::TfrmTree(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmTree")); }
