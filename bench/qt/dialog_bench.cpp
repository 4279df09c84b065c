// Reading the whole resource script, and opening plus closing each dialog from its template (built,
// shown, painted and ended through its own modal loop), beside a hand-written QDialog with the same
// controls, offscreen. Prints the goal lines: template-built against hand-written, and the frame budget.
#include "platform/qt/platform_p.h"
#include "resources/program_resources.h"
#include "resources/embedded_files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Seconds per iteration of the last run of each benchmark, for the goal lines.
std::map<std::string, double> secondsPerIteration;

// Times the whole loop with its own clock and stores the average under the name it is given. The
// benchmark library may call a benchmark several times with different iteration counts; each call
// overwrites the entry. The key passed here, not the registered name, is what main looks up after
// the run.
template <typename Body>
void measure(benchmark::State &state, const std::string &name, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Without an iteration there is nothing to divide by, so no entry is made and the goal lines
    // treat the benchmark as not measured. Example: 0.5 s over 100 iterations stores 0.005.
    if (state.iterations() > 0)
        secondsPerIteration[name] = elapsed.count() / static_cast<double>(state.iterations());
}

// ---- the resource script ----------------------------------------------------------------------------------

void parseScript(benchmark::State &state)
{
    const std::string_view text = embeddedFile("varnholt.rc");
    const IncludeResolver resolve = [](std::string_view name) -> std::optional<std::string> {
        // Embedded files are looked up by bare file name, so any folder in front is cut off, with
        // either kind of slash: "res/dialogs.h" is looked up as "dialogs.h". Two includes that
        // differ only in their folder therefore get the same file.
        const std::size_t slash = name.find_last_of("/\\");
        const std::string_view bytes = embeddedFile(slash == std::string_view::npos ? name : name.substr(slash + 1));
        // An empty result counts as not found, so an embedded file without content cannot be told
        // from a missing one.
        if (bytes.empty())
            return std::nullopt;
        return std::string(bytes);
    };
    // The script and error objects are made afresh for every pass, so building and destroying the
    // parsed script is part of the measured time, as is resolving its includes.
    measure(state, "parse", [&] {
        ResourceScript script;
        ParseError error;
        const bool ok = parseResourceScript(text, "varnholt.rc", resolve, script, error);
        if (!ok)
            state.SkipWithError(error.reason.c_str());
        benchmark::DoNotOptimize(script);
    });
}

// ---- one dialog opened and closed -------------------------------------------------------------------------

// Paints the whole dialog, every control through the style: into a picture, since offscreen a window that
// was never exposed skips repaint() and so would paint nothing at all.
void paintWhole(QWidget *widget)
{
    const QPixmap picture = widget->grab();
    benchmark::DoNotOptimize(picture);
}

// Paints the dialog once it runs its loop, then ends it.
bool paintAndEnd(Handle dialog, unsigned message, WParam, LParam)
{
    if (message == WM_INITDIALOG) {
        QWidget *widget = platform::widget(dialog);
        // A zero timer fires only when an event loop runs, so the dialog is painted and ended from
        // inside its modal loop, not while it is still being initialised. The widget as context
        // drops the call if it is destroyed first. The captures are by value because this handler
        // has returned by then.
        QTimer::singleShot(0, widget, [widget, dialog] {
            paintWhole(widget);
            EndDialog(dialog, 0);
        });
        return true;
    }
    return false;
}

void templateDialog(benchmark::State &state, std::string name)
{
    // The lookup stays outside the timing. Its result is dereferenced unchecked, so the name must
    // belong to a dialog of the script; main registers only names taken from script->dialogs.
    const DialogTemplate *dialogTemplate = programResources()->dialog(name);
    measure(state, "template " + name, [&] { platform::runDialog(*dialogTemplate, nullptr, paintAndEnd); });
}

// FIREARMFEATURES written by hand in Qt: the same widgets at the same places, one exclusive group.
void handWrittenFirearmFeatures(benchmark::State &state)
{
    // Font and base units are worked out once, before the clock starts; the timed part only
    // converts positions with them.
    const QFont font = platform::dialogFont();
    const QSize base = platform::baseUnits(font);
    const auto at = [&](int x, int y, int w, int h) { return platform::dialogUnitsToPixels(x, y, w, h, base); };
    // The dialog lives on the stack and owns every child created below, so each pass also pays for
    // destroying them all.
    measure(state, "hand-written FIREARMFEATURES", [&] {
        QDialog dialog;
        dialog.setFont(font);
        dialog.setWindowTitle(QString::fromUtf8("Feuerwaffen - Features"));
        dialog.setFixedSize(at(0, 0, 228, 163).size());
        const auto frame = [&](int x, int y, int w, int h) {
            auto *f = new QFrame(&dialog);
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            f->setGeometry(at(x, y, w, h));
            // Siblings created later lie on top. The last frame is made after the controls inside
            // it, for example the check boxes at y 105 and 118 within its 93 to 133, and would
            // cover them if it were not lowered.
            f->lower();
        };
        const auto label = [&](const char *text, Qt::Alignment alignment, int x, int y, int w, int h) {
            auto *l = new QLabel(QString::fromUtf8(text), &dialog);
            l->setWordWrap(true);
            l->setAlignment(alignment);
            l->setGeometry(at(x, y, w, h));
        };
        const auto check = [&](const char *text, int x, int y, int w, int h) {
            auto *c = new QCheckBox(QString::fromUtf8(text), &dialog);
            c->setGeometry(at(x, y, w, h));
        };
        auto *group = new QButtonGroup(&dialog);
        const auto radio = [&](const char *text, int x, int y, int w, int h) {
            auto *r = new QRadioButton(QString::fromUtf8(text), &dialog);
            r->setGeometry(at(x, y, w, h));
            group->addButton(r);
        };
        const auto edit = [&](int x, int y, int w, int h) {
            auto *e = new QLineEdit(&dialog);
            e->setGeometry(at(x, y, w, h));
        };
        frame(7, 8, 213, 31);
        label("Nicht verfügbarer Raum für Equipment", Qt::AlignLeft, 50, 11, 127, 8);
        check("Aufsatz", 15, 25, 34, 10);
        check("Unter", 180, 25, 34, 10);
        check("Lauf", 55, 25, 34, 10);
        check("Griff", 99, 25, 34, 10);
        check("Stütze", 139, 25, 34, 10);
        frame(7, 46, 213, 40);
        label("Kostruktionsmethode", Qt::AlignLeft, 79, 49, 70, 8);
        radio("Stahlkonstruktion", 19, 60, 70, 10);
        radio("Verbundkonstruktion (std)", 19, 71, 93, 10);
        radio("Polymer Design", 125, 60, 67, 10);
        radio("Keramik Konstruktion", 125, 71, 86, 10);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        ok->setGeometry(at(98, 140, 32, 20));
        label("Anderes", Qt::AlignHCenter, 99, 94, 29, 8);
        check("Gewichtsreduzierung", 12, 105, 82, 10);
        label("Level (max. 5):", Qt::AlignLeft, 96, 106, 51, 8);
        edit(151, 104, 16, 12);
        check("Kompaktes Design", 12, 118, 79, 10);
        label("Level (max. 5):", Qt::AlignLeft, 96, 119, 49, 8);
        edit(151, 117, 16, 12);
        frame(7, 93, 213, 40);
        // Queued before exec() and fired by its loop. Capturing the dialog by reference works
        // because exec() does not return until done() has been called.
        QTimer::singleShot(0, &dialog, [&dialog] {
            paintWhole(&dialog);
            dialog.done(0);
        });
        dialog.exec();
    });
}

void printRatio(const char *what, const std::string &measured, const std::string &reference, double goal)
{
    const auto a = secondsPerIteration.find(measured);
    const auto b = secondsPerIteration.find(reference);
    // An entry is missing when its benchmark did not run, for instance because a filter left it
    // out. That counts as a missed goal, and a zero reference never reaches the division.
    if (a == secondsPerIteration.end() || b == secondsPerIteration.end() || b->second <= 0) {
        std::printf("goal: %s ratio n/a (goal <= %.2f) MISSED\n", what, goal);
        return;
    }
    const double ratio = a->second / b->second;
    // The unrounded ratio is compared: 2.4 ms against 2.0 ms gives 1.20 and passes a goal of 1.50,
    // while 1.504 prints as 1.50 and still misses.
    std::printf("goal: %s ratio %.2f (goal <= %.2f) %s\n", what, ratio, goal, ratio <= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object is created, since Qt picks its platform then. The
    // final 0 keeps a value the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ensureApplication();
    ParseError error;
    const ResourceScript *script = programResources(&error);
    if (!script) {
        std::fprintf(stderr, "dialog_bench: the resource script does not parse: line %d: %s\n", error.line,
                     error.reason.c_str());
        return 1;
    }

    benchmark::RegisterBenchmark("parse resource script", parseScript);
    benchmark::RegisterBenchmark("hand-written FIREARMFEATURES", handWrittenFirearmFeatures)->Unit(benchmark::kMillisecond);
    // The name after "template " has to match the key built in templateDialog, because the lookups
    // below put it together again in the same way.
    for (const DialogTemplate &dialog : script->dialogs)
        benchmark::RegisterBenchmark(("template " + dialog.name).c_str(), templateDialog, dialog.name)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printRatio("FIREARMFEATURES from its template vs hand-written QDialog", "template FIREARMFEATURES",
               "hand-written FIREARMFEATURES", 1.50);
    std::string slowest;
    // Below any measured time, so the first dialog found always replaces it; still negative after
    // the loop means that no dialog was measured.
    double slowestSeconds = -1;
    for (const DialogTemplate &dialog : script->dialogs) {
        const auto found = secondsPerIteration.find("template " + dialog.name);
        if (found != secondsPerIteration.end() && found->second > slowestSeconds) {
            slowest = dialog.name;
            slowestSeconds = found->second;
        }
    }
    if (slowestSeconds < 0) {
        std::printf("goal: open and close the slowest dialog n/a ms (goal <= 16.0) MISSED\n");
    } else {
        const double ms = slowestSeconds * 1000.0;
        std::printf("goal: open and close the slowest dialog (%s) %.2f ms (goal <= 16.0) %s\n", slowest.c_str(), ms,
                    ms <= 16.0 ? "ok" : "MISSED");
    }
    // Unlike the other goals, this one prints no line at all when parsing was not measured.
    const auto parse = secondsPerIteration.find("parse");
    if (parse != secondsPerIteration.end()) {
        const double ms = parse->second * 1000.0;
        std::printf("goal: parse the whole resource script %.2f ms (goal <= 16.0) %s\n", ms, ms <= 16.0 ? "ok" : "MISSED");
    }
    // A missed goal shows only in the printed lines; the exit status stays 0.
    return 0;
}
