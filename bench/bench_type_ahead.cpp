// Typing ahead: the fastest key rate at which a month of 40 reports (remarks,
// late months and pioneers among them) still lands exactly in the real
// program, with the disk as it is and with every fsync 300 ms slower, against
// the same keys typed into a bare Qt dialog (the floor: how fast the X server
// and the toolkit take keys at all), all on one X server with openbox. For
// each, the wall time from the first key to the program's end at that rate,
// and its ratio to the floor's.
//
//     build-bench/bench/bench_type_ahead [REPORTS [DELAY_MS...]]
//
// Given delays are tried instead of the usual ladder.

#include "mainwin/type_ahead.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Milliseconds between keys, fastest first.
std::vector<int> delays = {0, 1, 2, 5, 10, 20, 40, 60, 100, 150};

QString binaryDir() {
    return QCoreApplication::applicationDirPath() + "/..";
}

// The xdotool key names as the bare dialog writes them down.
QStringList asQtNames(const QStringList& keys) {
    QStringList names;
    for (const QString& key : keys) {
        if (key == "space")
            names << "Space";
        else if (key == "Escape")
            names << "Esc";
        else if (key.startsWith("alt+"))
            names << "Alt+" + key.mid(4).toUpper();
        else
            names << key.left(1).toUpper() + key.mid(1);
    }
    return names;
}

QString typeIntoBareDialog(const typeahead::Display& display, const QStringList& keys,
                           int delayMs) {
    QTemporaryDir scratch;
    const QString log = scratch.filePath("keys");
    QString problem =
        typeahead::typeInto(display, binaryDir() + "/bench/bare_key_dialog", {log},
                            QProcessEnvironment::systemEnvironment(), "Typ-bericht", keys, delayMs);
    if (!problem.isEmpty())
        return problem;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return "no key log";
    const QStringList got = QString::fromUtf8(file.readAll()).split('\n');
    return got == asQtNames(keys) ? QString() : QString("%1 keys arrived").arg(got.size());
}

struct Fastest {
    int delay = -1; // ms a key; -1: never exact
    double seconds = 0;
};

// The shortest delay at which run() lands exactly; prints each try.
Fastest fastest(const char* what, const std::function<QString(int)>& run) {
    for (const int delay : delays) {
        QElapsedTimer clock;
        clock.start();
        const QString problem = run(delay);
        const double seconds = double(clock.elapsed()) / 1000;
        std::printf("  %-28s %4d ms a key: %s (%.1f s)\n", what, delay,
                    problem.isEmpty() ? "exact" : "WRONG", seconds);
        std::fflush(stdout);
        if (problem.isEmpty())
            return {delay, seconds};
    }
    return {};
}

void report(const char* what, const Fastest& f, const Fastest& floor) {
    if (f.delay < 0) {
        std::printf("  %-28s never exact\n", what);
        return;
    }
    std::printf("  %-28s %4d ms a key, %5.1f s for the stream, %5.2f x the floor's time\n", what,
                f.delay, f.seconds, floor.delay < 0 ? 0.0 : f.seconds / floor.seconds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const unsigned count = argc > 1 ? unsigned(std::atoi(argv[1])) : 40;
    if (argc > 2) {
        delays.clear();
        for (int k = 2; k < argc; ++k)
            delays.push_back(std::atoi(argv[k]));
    }
    typeahead::Display display(true);
    if (!display.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.error()));
        return 1;
    }
    const std::vector<typeahead::Report> reports = typeahead::monthOfReports(count);
    const QStringList keys = typeahead::keysFor(reports);
    std::printf("%u reports, %lld keys, openbox on Xvfb\n", count,
                static_cast<long long>(keys.size()));
    const Fastest bare = fastest(
        "bare Qt dialog", [&](int delay) { return typeIntoBareDialog(display, keys, delay); });
    const Fastest normal = fastest("dravo", [&](int delay) {
        return typeahead::typeIntoProgram(display, binaryDir(), reports, false, delay);
    });
    const Fastest slow = fastest("dravo, fsync 300 ms slower", [&](int delay) {
        return typeahead::typeIntoProgram(display, binaryDir(), reports, true, delay);
    });
    std::printf("fastest rate that lands exactly (0 ms: as fast as xdotool types)\n");
    report("bare Qt dialog (floor)", bare, bare);
    report("dravo", normal, bare);
    report("dravo, fsync 300 ms slower", slow, bare);
    return 0;
}
