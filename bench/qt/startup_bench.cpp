// Start-up to the first painted main window, and peak memory, of the program beside a bare Qt program
// that opens one empty main window with a menu. The bench starts itself again as a child in one of the
// two modes, a number of times each, and measures the child's wall time to exit and its peak RSS.
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; runChild copies the environment from
// it.
extern char **environ;

namespace {

// A prefix, completed by runChild with the mode, as in "--startup-child=shell"; main cuts it off
// again to get the mode.
const char *const childFlag = "--startup-child=";

// ---- the two children ---------------------------------------------------------------------------------------

bool painted = false;
// Chooses how the filter ends the child: through the shell's message loop or through Qt's. It must
// be set before the first paint can arrive.
bool shellMode = false;

// Quits at the first paint of a top-level window's contents, in either mode.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and so sees the events of every object, hence the
        // test for a widget. The flag lets only the first paint ask for the end, and it tells the
        // child functions that the paint has already happened.
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted = true;
            if (shellMode)
                PostQuitMessage(0);
            else
                QCoreApplication::quit();
        }
        // False passes the event on, so the first paint is still carried out.
        return false;
    }
};

// The filter is static because it must outlive this call. An application object has to exist by
// now, which both children see to.
void watchPaints()
{
    static FirstPaint filter;
    QCoreApplication::instance()->installEventFilter(&filter);
}

int runShellChild()
{
    shellMode = true;
    qAddPreRoutine(watchPaints);   // the shell creates the application itself, as in the program
    if (!startShell())
        return 1;
    // The window may be painted while startShell() is still running, before there is a loop to
    // end. Quit is then posted again just before the loop is entered.
    if (painted)
        PostQuitMessage(0);
    runMessageLoop();
    return 0;
}

int runBareChild()
{
    // QApplication keeps references to argc and argv, so both must stay valid as long as it lives.
    // The name is a writable array because argv is not const.
    static int argc = 1;
    static char name[] = "bare";
    static char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    watchPaints();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    for (const char *title : {"&Datei", "Neue &Waffe", "&Hilfe"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 0; i < 4; ++i)
            menu->addAction(QStringLiteral("Eintrag %1").arg(i));
    }
    auto *client = new QWidget(&window);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client->setPalette(palette);
    // A plain child widget does not fill its background by itself; without this line the white set
    // in the palette would not be painted.
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    window.move(100, 100);
    window.resize(550, 450);
    window.show();
    // quit() has no effect before exec() has started. If show() had already brought the first
    // paint, entering exec() now would leave the child waiting for an end that was already asked
    // for.
    if (!painted)
        QApplication::exec();
    return 0;
}

// ---- the parent: spawn, wait, measure ---------------------------------------------------------------------

struct Run {
    // The defaults describe a failed run; runChild fills in the figures only after it has waited
    // for the child.
    double seconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// Set in main before the benchmarks run, since each child is started from it.
std::string selfPath;
std::vector<Run> shellRuns, bareRuns;

Run runChild(const char *mode)
{
    // Any platform setting of the caller is dropped before the new one is added, so the child
    // never sees two entries for it. 16 is the length of the compared text including its "=".
    std::vector<std::string> variables;
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            variables.push_back(*entry);
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    // These pointers lead into the strings above, so they are taken only once that list is
    // complete: a later push_back could move the strings and leave the pointers dangling. The list
    // must end with a null pointer.
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::string flag = std::string(childFlag) + mode;
    char *arguments[] = {selfPath.data(), flag.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's error output is discarded, so its messages do not mix with the report.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, selfPath.c_str(), &actions, nullptr, arguments, environment.data()) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports the resource use of this one child, where getrusage would combine all
        // children waited for. On Linux ru_maxrss is in kilobytes.
        if (wait4(child, &status, 0, &usage) == child) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakKilobytes = usage.ru_maxrss;
            // A child ended by a signal or with a non-zero code is not ok, even though its figures
            // are filled in.
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void startUp(benchmark::State &state, const char *mode, std::vector<Run> &runs)
{
    for (auto _ : state) {
        const Run run = runChild(mode);
        if (!run.ok) {
            state.SkipWithError("the child did not start and end cleanly");
            break;
        }
        // The library takes this value in place of its own clock because main registers both
        // benchmarks with UseManualTime().
        state.SetIterationTime(run.seconds);
        runs.push_back(run);
    }
    if (!runs.empty()) {
        // The counter shows the highest peak over the collected runs, while the goal line in main
        // uses the median.
        long peak = 0;
        for (const Run &run : runs)
            peak = std::max(peak, run.peakKilobytes);
        state.counters["peak_rss_kB"] = static_cast<double>(peak);
    }
}

void BM_StartupShell(benchmark::State &state) { startUp(state, "shell", shellRuns); }
void BM_StartupBareQt(benchmark::State &state) { startUp(state, "bare", bareRuns); }

// Takes a copy, since sorting changes the order. An odd count gives the middle value, an even one
// the mean of the two middle values: 1, 2, 3, 4 gives 2.5. An empty list gives 0, which printGoal
// reports as n/a.
template <typename Value>
double median(std::vector<Value> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? static_cast<double>(values[middle])
                             : (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2;
}

void printGoal(const char *what, double shell, double bare, double goal)
{
    if (shell <= 0 || bare <= 0) {
        std::printf("goal: %s vs bare Qt ratio n/a (goal <= %.2f) MISSED\n", what, goal);
        return;
    }
    const double ratio = shell / bare;
    std::printf("goal: %s vs bare Qt ratio %.2f (goal <= %.2f) %s\n", what, ratio, goal,
                ratio <= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // The child test comes first, so a child never sets up the benchmark library. Any mode other
    // than "shell" runs the bare window.
    if (argc > 1 && std::strncmp(argv[1], childFlag, std::strlen(childFlag)) == 0) {
        const std::string mode = argv[1] + std::strlen(childFlag);
        return mode == "shell" ? runShellChild() : runBareChild();
    }
    char self[4096];
    // readlink does not end the text with a null, so the string is built from the returned length.
    // If the link cannot be read, argv[0] has to do.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    selfPath = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string(argv[0]);

    // A fixed iteration count keeps the library from trial calls, each of which would start more
    // children and add their runs to the lists.
    constexpr int runs = 15;
    benchmark::RegisterBenchmark("BM_StartupBareQt", BM_StartupBareQt)
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartupShell", BM_StartupShell)
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> shellSeconds, bareSeconds;
    std::vector<long> shellPeak, barePeak;
    for (const Run &run : shellRuns) {
        shellSeconds.push_back(run.seconds);
        shellPeak.push_back(run.peakKilobytes);
    }
    for (const Run &run : bareRuns) {
        bareSeconds.push_back(run.seconds);
        barePeak.push_back(run.peakKilobytes);
    }
    std::printf("start-up to first paint: shell %.1f ms, bare Qt %.1f ms (medians of %zu and %zu runs)\n",
                median(shellSeconds) * 1000, median(bareSeconds) * 1000, shellSeconds.size(), bareSeconds.size());
    std::printf("peak memory: shell %.0f kB, bare Qt %.0f kB\n", median(shellPeak), median(barePeak));
    printGoal("start-up", median(shellSeconds), median(bareSeconds), 1.20);
    printGoal("peak memory", median(shellPeak), median(barePeak), 1.15);
    return 0;
}
