// Every dialog template compiled into the program, opened and closed through the platform layer's
// DialogBox on the real dialog manager: the dialog is built, shown, gets its focus, runs its message
// loop and ends on the Cancel command it finds waiting. Medians of a number of runs per template, and
// for the slowest the same number of bare windows created and destroyed without the dialog manager.
#include "platform/platform.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// The names of the dialog templates compiled into this program (dialog_names.cpp, which asks the system).
std::vector<std::string> dialogTemplateNames();
// The same for a bare window with as many child windows as the template has controls (bare_windows.cpp).
double bareWindowsMs(const std::string &templateName, int runs, int *children);
// Posts the Cancel command to the dialog (dialog_names.cpp).
void postCancel(void *dialog);

namespace {

// Ends the dialog at its first Cancel, which it posts itself once it is set up.
bool cancelAtOnce(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG) {
        postCancel(dialog);
        return true;
    }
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
    // The floor under any dialog with a window per control, to read the goal lines against.
    int children = 0;
    const double bareMs = bareWindowsMs(slowest, runs, &children);
    std::printf("bare Win32 window with the %d child windows of %s created and destroyed %.2f ms (median of %d)\n",
                children, slowest.c_str(), bareMs, runs);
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
        const double featuresMs = median(ms), featuresBareMs = bareWindowsMs(features, runs, &featureChildren);
        const double ratio = featuresBareMs > 0 ? featuresMs / featuresBareMs : 0;
        std::printf("goal: Windows open and close %s %.2f ms, %.2fx its %d bare child windows' %.2f ms (goal <= 1.2) %s\n",
                    features, featuresMs, ratio, featureChildren, featuresBareMs, ratio > 0 && ratio <= 1.2 ? "ok" : "MISSED");
    }
    std::printf("goal: Windows open and close the slowest dialog (%s) %.2f ms (goal <= 16.0) %s\n", slowest.c_str(),
                slowestMs, slowestMs <= 16.0 ? "ok" : "MISSED");
    return 0;
}
