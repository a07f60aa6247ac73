#include "common/Application.h"
#include "main/TfrmMain.h"

int main(int argc, char** argv) {
    okonh::ui::TApplication app(argc, argv);
    okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
    TfrmMain main;
    frmMain = &main;
    main.show();
    return app.exec();
}
