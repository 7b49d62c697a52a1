// Preloaded into a Qt program: notes the first paint of any window, and the first paint of
// a window whose property "takesTaps" is true (a program without it counts its first paint
// for both), each in milliseconds since the launcher's exec; then the resident and
// proportional memory and the shared libraries mapped. Writes one line to ORVEK_PROBE_OUT
//     first_paint_ms ready_ms rss_kib pss_kib libraries
// and ends the process at once.
#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {

double SinceExecMs() {
    const char* t0 = std::getenv("ORVEK_PROBE_T0");
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long now = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    return t0 ? (now - std::atoll(t0)) / 1e6 : 0.0;
}

long RollupKib(const char* field) {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

int SharedLibraries() {
    std::FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return -1;
    std::set<std::string> libs;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        const char* path = std::strchr(line, '/');
        if (path && std::strstr(path, ".so")) libs.insert(path);
    }
    std::fclose(f);
    return static_cast<int>(libs.size());
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || done_) return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !widget->isWindow()) return false;
        const double now = SinceExecMs();
        if (first_ < 0) first_ = now;
        const QVariant taps = widget->property("takesTaps");
        if (!taps.isValid() || taps.toBool()) {
            done_ = true;
            const double ready = now;
            // After this paint has reached the screen.
            QTimer::singleShot(0, [this, ready] { Report(ready); });
        }
        return false;
    }

private:
    void Report(double ready) {
        const char* out = std::getenv("ORVEK_PROBE_OUT");
        std::FILE* f = out ? std::fopen(out, "a") : stdout;
        if (f) {
            std::fprintf(f, "%.2f %.2f %ld %ld %d\n", first_, ready, RollupKib("Rss"), RollupKib("Pss"),
                         SharedLibraries());
            std::fflush(f);
        }
        _exit(0);
    }
    double first_ = -1;
    bool done_ = false;
};

void InstallProbe() {
    // Only the program launched, not the children it starts.
    unsetenv("LD_PRELOAD");
    QCoreApplication::instance()->installEventFilter(new Probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
