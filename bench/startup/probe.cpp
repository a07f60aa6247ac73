// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

// Loaded by Qt into the program under measurement (QT_QPA_GENERIC_PLUGINS=okonhprobe): on the
// first paint of the window named in OKONH_PROBE_WINDOW (object name or class name) it prints
// "painted <CLOCK_REALTIME in ns>", "cpu <ns>", the processor time the process has used, and
// "peak <KiB>", the resident high-water mark, and ends the process at once, so that nothing after
// the first paint (saving settings, tearing down) is counted.
namespace {

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long PeakResidentKiB() {
    long kib = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

class Probe : public QObject {
public:
    explicit Probe(QByteArray watched) : m_watched(std::move(watched)) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow() && Watched(object)) {
            m_seen = true;
            // Children are painted in the same pass; the next turn of the loop comes after it.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("painted %lld\ncpu %lld\npeak %ld\n", Nanoseconds(now),
                            Nanoseconds(cpu), PeakResidentKiB());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool Watched(const QObject* object) const {
        return object->objectName().toUtf8() == m_watched ||
               m_watched == object->metaObject()->className();
    }

    QByteArray m_watched;
    bool m_seen = false;
};

} // namespace

class OkonhProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString& /*key*/, const QString& /*parameters*/) override {
        auto* probe = new Probe(qgetenv("OKONH_PROBE_WINDOW"));
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "probe.moc"
