// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "main/TfrmMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using okonh::test::Control;

// The query box's drop-down list is the search history, restored in one step from the settings
// file: it must still drop down with every entry, in order, and never let an entry be edited.
class HistoryListTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void drops_down_with_the_restored_entries_in_order() {
        QFile file(m_config.filePath(QStringLiteral("zvOKONH")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[frmMain]\nFormVersion=0\n[frmMain.txtKod_Items]\nCount=3\n"
                   "Item0=21241\nItem1=1, 2\nItem2=10000\n");
        file.close();
        const auto window = std::make_unique<TfrmMain>(QStringList{QStringLiteral("ZELVORA")});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* txtKod = Control<QComboBox>(window.get(), "txtKod");
        QVERIFY(txtKod->isEditable());

        txtKod->showPopup();
        QAbstractItemView* list = txtKod->view();
        QTRY_VERIFY(list->isVisible());
        const QStringList expected{QStringLiteral("21241"), QStringLiteral("1, 2"),
                                   QStringLiteral("10000")};
        QCOMPARE(list->model()->rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QCOMPARE(index.data().toString(), expected[row]);
            QVERIFY(!(index.flags() & Qt::ItemIsEditable));
            QVERIFY(index.flags() & Qt::ItemIsSelectable);
        }

        // Choosing an entry puts it in the box.
        txtKod->setCurrentIndex(1);
        txtKod->hidePopup();
        QCOMPARE(txtKod->currentText(), expected[1]);
        QCOMPARE(txtKod->lineEdit()->text(), expected[1]);
    }
};

QTEST_MAIN(HistoryListTest)
#include "history_list_test.moc"
