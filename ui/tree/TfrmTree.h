#pragma once

#include <QWidget>

class TfrmTree : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTree(QWidget* parent = nullptr);
};

extern TfrmTree* frmTree;
