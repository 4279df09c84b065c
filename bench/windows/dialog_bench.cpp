// Every dialog template compiled into the program, opened and closed through the platform layer's
// DialogBox on the real dialog manager: the dialog is built, gets its focus, is shown and painted in
// full, and ends on the Cancel command it is sent then, inside its own message loop. Medians of a
// number of runs per template, and for the slowest the same number of bare windows without the dialog
// manager: the template's controls as the system's own classes, shown and painted once.
#include "platform/common/hooks.h"
#include "platform/platform.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// The names of the dialog templates compiled into this program (dialog_names.cpp, which asks the system).
std::vector<std::string> dialogTemplateNames();
// The same for a bare window with as many plain child windows as the template has controls, never shown,
// and for a bare window with the template's controls as the system's classes, shown and painted once
// (bare_windows.cpp).
double bareWindowsMs(const std::string &templateName, int runs, int *children);
double shownControlsMs(const std::string &templateName, int runs, int *children);
// Posts the Cancel command to the dialog (dialog_names.cpp).
void postCancel(void *dialog);

namespace {

// Ends the dialog at its first Cancel, which is posted to it once it is shown and painted (main). A
// Cancel posted in WM_INITDIALOG would end it before the dialog manager first shows it, when its queue
// has run empty: nothing of it would be painted.
bool cancelAtOnce(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        return true;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    return false;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main()
{
    const std::vector<std::string> names = dialogTemplateNames();
    if (names.empty()) {
        std::fprintf(stderr, "dialog_bench: no dialog templates in the program\n");
        return 1;
    }
    constexpr int runs = 25;
    // Called inside the dialog's loop once it is shown with its focus set and painted in full.
    platform::hooks().dialogShown = [](Handle dialog) { postCancel(dialog); };
    std::string slowest;
    double slowestMs = -1;
    for (const std::string &name : names) {
        DialogBox(name.c_str(), nullptr, cancelAtOnce);   // the first opening loads fonts and classes
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const int result = DialogBox(name.c_str(), nullptr, cancelAtOnce);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (result != IDCANCEL) {
                std::fprintf(stderr, "dialog_bench: %s ended with %d, not Cancel\n", name.c_str(), result);
                return 1;
            }
        }
        const double m = median(ms);
        std::printf("%-16s open and close %.2f ms (median of %d)\n", name.c_str(), m, runs);
        if (m > slowestMs) {
            slowestMs = m;
            slowest = name;
        }
    }
    // The floor under any dialog of a template, to read the goal lines against: its controls as the
    // system's classes, shown and painted; beside it the older floor of plain texts never shown.
    int children = 0;
    const double bareMs = bareWindowsMs(slowest, runs, &children);
    std::printf("bare Win32 window with the %d child windows of %s created and destroyed %.2f ms (median of %d)\n",
                children, slowest.c_str(), bareMs, runs);
    const double shownMs = shownControlsMs(slowest, runs, &children);
    std::printf("bare Win32 window with the %d controls of %s as system classes, shown, painted and destroyed "
                "%.2f ms (median of %d)\n", children, slowest.c_str(), shownMs, runs);
    // The feature dialog, the one with the most kinds of control, against its own bare windows.
    const char *features = "FIREARMFEATURES";
    const auto found = std::find(names.begin(), names.end(), features);
    if (found != names.end()) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            DialogBox(features, nullptr, cancelAtOnce);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        int featureChildren = 0;
        const double featuresMs = median(ms), featuresBareMs = shownControlsMs(features, runs, &featureChildren);
        const double unshownMs = bareWindowsMs(features, runs, &featureChildren);
        const double ratio = featuresBareMs > 0 ? featuresMs / featuresBareMs : 0;
        std::printf("%s against the older floor, %d plain child windows never shown: %.2f ms, %.2fx\n", features,
                    featureChildren, unshownMs, unshownMs > 0 ? featuresMs / unshownMs : 0);
        std::printf("goal: Windows open and close %s %.2f ms, %.2fx its %d bare controls shown and painted %.2f ms "
                    "(goal <= 1.2) %s\n",
                    features, featuresMs, ratio, featureChildren, featuresBareMs, ratio > 0 && ratio <= 1.2 ? "ok" : "MISSED");
    }
    std::printf("goal: Windows open and close the slowest dialog (%s) %.2f ms (goal <= 16.0; its bare controls %.2f ms) %s\n",
                slowest.c_str(), slowestMs, shownMs, slowestMs <= 16.0 ? "ok" : "MISSED");
    return 0;
}
