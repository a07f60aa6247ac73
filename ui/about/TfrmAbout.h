#pragma once

#include <QWidget>

class TfrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Shows the window modally and returns when it has been closed.
    void ShowModal();
};

extern TfrmAbout* frmAbout;
