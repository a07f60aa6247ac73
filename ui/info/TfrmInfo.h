#pragma once

#include <QWidget>

class TfrmInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
};

extern TfrmInfo* frmInfo;
