// SPDX-License-Identifier: GPL-3.0-or-later
// From starting the program to its main window painted: KAVRO's window on the real archives against a
// Qt Widgets hello window, both from this one program so that they load the same libraries. Each run is
// a child process of its own; the two are run in turn (A B A B ...), and the figures are the medians of
// the wall time and of the child's processor time. Uses the display in DISPLAY (Xvfb, say), else the
// off-screen platform.
#include "platform/large_page_heap.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Pairs = 15;

// Ends the event loop once the watched window has been painted the first time.
class QuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit); // after the rest of this paint
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting_ = false;
};

// As the program's main does.
int runKavro(int argc, char** argv, const char* folder) {
    kavro::putHeapOnLargePages();
    kavro::ui::KavroApplication application(argc, argv);
    kavro::ui::TForm1 form{QDir(QString::fromLocal8Bit(folder))};
    form.installEventFilter(new QuitAfterPaint(&form));
    form.show();
    return application.exec();
}

int runHello(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel hello(QStringLiteral("Здравей"));
    hello.setObjectName(QStringLiteral("Hello"));
    hello.resize(688, 446);
    hello.installEventFilter(new QuitAfterPaint(&hello));
    hello.show();
    return application.exec();
}

struct Run {
    double wallMs;
    double cpuMs;
};

Run runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", argv[0], argv[1]);
        std::exit(1);
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--kavro") == 0)
        return runKavro(1, argv, argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--hello") == 0)
        return runHello(1, argv);

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::printf("no DISPLAY: measuring on the off-screen platform\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window's remembered settings go to a folder of this run, not the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::string folder = KAVRO_SAMPLE_DATA;
    const std::string self = "/proc/self/exe";
    char path[4096] = {};
    if (readlink(self.c_str(), path, sizeof path - 1) <= 0)
        return 1;

    std::vector<double> kavroWall, helloWall, kavroCpu, helloCpu;
    for (int pair = 0; pair < Pairs; ++pair) {
        const Run kavro = runChild({path, "--kavro", folder});
        const Run hello = runChild({path, "--hello"});
        kavroWall.push_back(kavro.wallMs);
        kavroCpu.push_back(kavro.cpuMs);
        helloWall.push_back(hello.wallMs);
        helloCpu.push_back(hello.cpuMs);
    }
    std::printf("start to painted window, medians of %d interleaved pairs (platform %s):\n", Pairs,
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb"
                                                               : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  KAVRO main window  %7.1f ms wall  %7.1f ms CPU\n", median(kavroWall), median(kavroCpu));
    std::printf("  hello window       %7.1f ms wall  %7.1f ms CPU\n", median(helloWall), median(helloCpu));
    // The goal: KAVRO's window painted within 1.3 times the hello window's start.
    constexpr double Goal = 1.3;
    const double cpu = median(kavroCpu) / median(helloCpu);
    std::printf("ratio KAVRO / hello = %.2f wall, %.2f CPU  (goal <= %.1f CPU%s)\n",
                median(kavroWall) / median(helloWall), cpu, Goal, cpu > Goal ? ", missed" : "");
    return 0;
}
