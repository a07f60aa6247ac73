// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "mouse/Mouse.h"
#include "shell/Shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <QWindow>

// Stands for the desktop's browser and mail client: what the shell layer hands over arrives here.
class TUrlReceiver : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot
    // taking one QUrl.
    void open(const QUrl& url) { received << url; }

public:
    QList<QUrl> received;
};

class DesktopServicesTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row; the receiver is shared by them
    // all, so its list is emptied here.
    void init() {
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_receiver, "open");
        m_receiver.received.clear();
    }

    // Runs after a failed test too. The hook set in one test refers to a local list that is gone
    // by now, so it must not stay for the next ShellOpen.
    void cleanup() {
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        okonh::platform::SetShellHook(nullptr);
        okonh::platform::SetLeftButtonProbe(nullptr);
    }

    void shell_hands_the_address_over_unchanged_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("web page") << QByteArray("https://example.org/okonh/?a=1&b=2");
        QTest::newRow("mail with an encoded subject") << QByteArray(
            "mailto:support@example.org?subject=%D0%92%D0%BE%D0%BF%D1%80%D0%BE%D1%81");
    }

    void shell_hands_the_address_over_unchanged() {
        QFETCH(QByteArray, address);
        const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
        QVERIFY(url.isValid());
        okonh::platform::ShellOpen(url);
        QCOMPARE(m_receiver.received.size(), 1);
        // Comparing the encoded bytes shows a change such as %D0%92 being decoded or encoded
        // twice.
        QCOMPARE(m_receiver.received.first().toEncoded(), address);
    }

    void shell_hook_stands_in_for_the_desktop() {
        QList<QUrl> hooked;
        okonh::platform::SetShellHook([&](const QUrl& url) { hooked << url; });
        okonh::platform::ShellOpen(QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(hooked.size(), 1);
        // The handlers from init are still set, so an address passed on past the hook would land
        // in this list.
        QVERIFY(m_receiver.received.isEmpty());
    }

    void left_button_state_follows_the_window_system() {
        QWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!okonh::platform::IsLeftButtonDown());
        // A right press alone must not count; it is released before the left press so that the
        // left button is then the only one down.
        QTest::mousePress(&window, Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!okonh::platform::IsLeftButtonDown());
        QTest::mouseRelease(&window, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(okonh::platform::IsLeftButtonDown());
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!okonh::platform::IsLeftButtonDown());

        // The left button is up by now, so a true answer can come only from the probe.
        okonh::platform::SetLeftButtonProbe([] { return true; });
        QVERIFY(okonh::platform::IsLeftButtonDown());
    }

private:
    TUrlReceiver m_receiver;
};

QTEST_MAIN(DesktopServicesTest)
#include "desktop_services_test.moc"
