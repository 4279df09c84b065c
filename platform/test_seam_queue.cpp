// The test seam's shared bookkeeping: the action queue and the logs, the same for every backend.
#include "platform/test_seam_queue.h"

#include "platform/common/hooks.h"

#include <deque>
#include <utility>

namespace seam {

namespace {

struct QueuedAction {
    std::string templateName;   // "" for any dialog
    DialogAction action;
};

struct SeamState {
    std::deque<QueuedAction> queue;
    std::vector<std::string> shown;
    std::vector<std::string> unexpected;
    std::vector<ShownMessageBox> messageBoxes;
};

// Built on the first call, so the queue and the logs exist even if a function here runs before
// this file's globals are set up.
SeamState &state()
{
    static SeamState instance;
    return instance;
}

// Ends a dialog that no test action ended: Esc first, as a person would, and by force when its
// procedure ignores even that, so that no test waits for ever.
void cancel(const queue::ShownDialog &dialog)
{
    DialogDriver driver{dialog.handle};
    if (!dialog.ended())
        driver.pressEscape();
    // Asked again because Esc may have ended the dialog with a result of its own, which endByForce
    // would replace with -1.
    if (!dialog.ended())
        dialog.endByForce();
}

} // namespace

void queue::dialogShown(const ShownDialog &dialog)
{
    SeamState &seam = state();
    const std::string &name = dialog.templateName;
    seam.shown.push_back(name);
    dialog.activate();
    // A dialog that has ended by now uses up no action: the front one stays queued for the next
    // dialog.
    if (dialog.ended())
        return;
    if (seam.queue.empty()) {
        seam.unexpected.push_back(name);
        cancel(dialog);
        return;
    }
    // Taken off the queue before it runs: an action may open a further dialog, which re-enters
    // this function and must find the following entry in front. Held in a local, it also outlives
    // a reset() made by the action itself.
    QueuedAction next = std::move(seam.queue.front());
    seam.queue.pop_front();
    // A mismatch still uses up its action. With actions for A and B queued, showing X logs "X
    // (expected A)", and the next dialog is compared with B.
    if (!next.templateName.empty() && next.templateName != name) {
        seam.unexpected.push_back(name + " (expected " + next.templateName + ")");
        cancel(dialog);
        return;
    }
    DialogDriver driver{dialog.handle};
    next.action(driver);
    if (!dialog.ended()) {
        seam.unexpected.push_back(name + " (left open by its action)");
        cancel(dialog);
    }
}

namespace {
int lastQuitCode = 0;
} // namespace

void queue::quitTaken(int exitCode) { lastQuitCode = exitCode; }

void queue::installHooks(const std::function<void(Handle dialog)> &shown,
                         const std::function<bool(Handle, unsigned, WParam, LParam, LResult *)> &setCheck)
{
    platform::Hooks &hooks = platform::hooks();
    if (!hooks.dialogShown)
        hooks.dialogShown = shown;
    if (!hooks.messageBox)
        hooks.messageBox = messageBoxShown;
    if (!hooks.sendMessage)
        hooks.sendMessage = setCheck;
    if (!hooks.quitTaken)
        hooks.quitTaken = quitTaken;
}

bool queue::messageBoxShown(const std::string &text, const std::string &caption, unsigned type)
{
    // Kept apart from the dialogs: a message box uses up no queued action and does not appear in
    // shownDialogs.
    state().messageBoxes.push_back(ShownMessageBox{text, caption, type});
    return true;
}

void onNextDialog(DialogAction action)
{
    queue::install();
    state().queue.push_back(QueuedAction{std::string(), std::move(action)});
}

void expectDialog(const std::string &templateName, DialogAction action)
{
    queue::install();
    state().queue.push_back(QueuedAction{templateName, std::move(action)});
}

std::vector<std::string> unexpectedDialogs() { return state().unexpected; }

std::vector<std::string> shownDialogs() { return state().shown; }

void reset()
{
    queue::install();
    SeamState &seam = state();
    seam.queue.clear();
    seam.shown.clear();
    seam.unexpected.clear();
    seam.messageBoxes.clear();
}

// More than 0 at the end of a test means that some queued actions met no dialog.
int pendingActions() { return static_cast<int>(state().queue.size()); }

std::vector<ShownMessageBox> shownMessageBoxes() { return state().messageBoxes; }

// The codes are matched in hex, but an unknown one is written in decimal: 0x10 gives "role 16".
std::string roleName(int role)
{
    switch (role) {
    case 0x0A: return "client";
    case 0x12: return "dialog";
    case 0x13: return "frame";
    case 0x14: return "grouping";
    case 0x15: return "separator";
    case 0x29: return "label";
    case 0x2A: return "editable text";
    case 0x2B: return "push button";
    case 0x2C: return "check box";
    case 0x2D: return "radio button";
    default: return "role " + std::to_string(role);
    }
}

} // namespace seam

int QuitExitCode() { return seam::lastQuitCode; }
