// The executor of the layer's calls over a backend's drawing surface (see executor.h): dialogs built from
// the resource script's templates and run modally until EndDialog, the dialog manager's keys by the shared
// rules, the calls that read a dialog, the message box, and the main windows with the message loop.
#include "platform/common/executor.h"

#include "platform/common/button_font.h"
#include "platform/common/button_label.h"
#include "platform/common/call_checks.h"
#include "platform/common/dialog_manager.h"
#include "platform/common/groups.h"
#include "platform/common/hooks.h"
#include "platform/common/template_controls.h"
#include "platform/common/text_fit.h"
#include "platform/common/window_classes.h"
#include "platform/test_seam.h"   // PostMessage and BM_SETCHECK, which the executor carries out
#include "resources/program_resources.h"
#include "resources/win_styles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::common {

namespace {

// The executor's windows: the main windows, and the dialogs with their controls.
std::vector<std::unique_ptr<WindowObject>> &mainWindows()
{
    // Handles are the addresses of these objects, so each is held by unique_ptr: the vector may
    // grow and move its pointers without changing a handle.
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

std::vector<std::unique_ptr<WindowObject>> &dialogObjects()
{
    static std::vector<std::unique_ptr<WindowObject>> objects;
    return objects;
}

// The running dialogs, the innermost last.
std::vector<WindowObject *> &running()
{
    // Holds no ownership: DialogBox adds a dialog once it is built and takes it out before freeing
    // it, so the pointers here can be read.
    static std::vector<WindowObject *> dialogs;
    return dialogs;
}

ClassRegistry &classes()
{
    static ClassRegistry registered;
    return registered;
}

MessageQueue &queue()
{
    static MessageQueue messages;
    return messages;
}

WindowObject *mainWindow(Handle window)
{
    // Compares addresses and does not read through the handle, so a handle whose window is already
    // destroyed may be asked about.
    for (const auto &object : mainWindows())
        if (object.get() == window)
            return object.get();
    return nullptr;
}

LResult callWindow(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    // Runs the procedure at once, ahead of anything still queued. A window that is gone answers 0,
    // which is how messages left in the queue for a destroyed window come to nothing.
    WindowObject *w = mainWindow(window);
    return w && w->windowProc ? w->windowProc(window, message, wParam, lParam) : 0;
}

// ---- building a dialog ---------------------------------------------------------------------------------

// Check boxes of both kinds and radio buttons: the controls BM_GETCHECK and BM_SETCHECK answer for.
bool hasCheckMark(ControlKind kind)
{
    return kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox || kind == ControlKind::RadioButton;
}

// The smallest size a dialog's texts are drawn in, in pixels.
constexpr int smallestDialogFontSize = 6;

// The size of the dialog font (in pixels) a dialog is drawn in: the standard one, or smaller where its
// whole frame would not fit the screen at it.
int fittingDialogFontSize(DialogSurface &surface, const DialogTemplate &t, Handle dialog)
{
    // The surface answers this for a created dialog, so createDialog must come first. The extras
    // are read once and count the same at every size tried; only the client area changes: a width
    // of 200 units at a base x of 7 is 350 pixels, plus the extras.
    const ScreenSize extras = surface.frameExtras(dialog);
    return fittingFontSize(standardFontSize, smallestDialogFontSize, surface.screenArea(), [&](int size) {
        const BaseUnits base = surface.baseUnits(size);
        const PixelRect client = dialogUnitsToPixels(0, 0, t.width, t.height, base);
        return ScreenSize{client.width + extras.width, client.height + extras.height};
    });
}

// The one size every push button of the message boxes draws its label in.
int pushButtonSize(DialogSurface &surface, int fontSize, int baseX)
{
    return pushButtonLabelSize(fontSize, baseX, surface.buttonBevel(), {},
                               [&surface](int size, std::string_view label) { return surface.labelWidth(size, label); });
}

// A dialog's push button: its label at the dialog's font where the button has the room for it (and for
// its picture), keeping the bevel, the default button's thicker border and one horizontal dialog unit
// free on each side.
void fitButtonLabel(DialogSurface &surface, ControlLook &look, int fontSize, BaseUnits base)
{
    // The last term is one dialog unit rounded up: a base x of 7 gives (7 + 3) / 4 = 2 pixels.
    // With a bevel of 2, a default button keeps 5 pixels free on each side, another push button 4.
    const int spare = surface.buttonBevel() + (look.defaultButton ? 1 : 0) + (base.x + 3) / 4;
    const ButtonLabel label = buttonLabel(fontSize, ButtonFace{look.place.width, look.text}, spare,
                                          hasStandardPicture(look.id),
                                          [&surface](int size, std::string_view text) { return surface.labelWidth(size, text); });
    look.labelSize = label.size;
    look.picture = label.picture;
}

// Takes the whole list rather than one control, because an edit is named by another control's
// text.
ControlLook lookOf(const std::vector<Control> &controls, std::size_t at, ControlKind kind, BaseUnits base)
{
    const Control &c = controls[at];
    ControlLook look;
    look.kind = kind;
    look.id = c.id;
    // A standard face wins over the template's text. GetWindowText makes the same choice, so the
    // text shown and the text reported agree.
    const char *face = standardFace(c.className, c.style, c.id);
    look.text = face ? std::string(face) : c.text;
    look.place = dialogUnitsToPixels(c.x, c.y, c.width, c.height, base);
    look.defaultButton = kind == ControlKind::DefaultPushButton;
    // The masked bits hold one number, not flags, so they are compared whole. The same numbers
    // mean other things in other classes, hence the test of the kind.
    look.centred = kind == ControlKind::Static && (c.style & controlTypeMask) == SS_CENTER;
    look.rightAligned = kind == ControlKind::Static && (c.style & controlTypeMask) == SS_RIGHT;
    look.disabled = (c.style & WS_DISABLED) != 0;
    if (kind == ControlKind::Edit) {
        const std::optional<std::size_t> label = editLabel(controls, at);
        look.name = label ? withoutAccessKeys(controls[*label].text) : "";
    } else if (!isFrameOrLine(kind)) {
        // Uses the text shown, so a button with a standard face is named by that face. Frames and
        // lines reach neither branch and keep the empty name.
        look.name = withoutAccessKeys(look.text);
    }
    return look;
}

// Builds the dialog's views: the window, in the font size at which it fits the screen, then the controls
// in template order, placed in dialog units, and the groups a screen reader speaks them in.
void build(DialogSurface &surface, WindowObject &dialog)
{
    const DialogTemplate &t = *dialog.dialogTemplate;
    // Everything below measures text, so the font has to be ready first; this call may wait.
    surface.fontReady();
    const std::vector<Control> controls = templateControls(t);
    // The substitute name goes to the view only: the title bar is still chosen as for a template
    // without a caption, and GetWindowText still reports the empty one.
    const std::string caption = t.caption.empty() ? nameWithoutCaption(controls) : t.caption;
    surface.createDialog(&dialog, dialog.owner, caption, dialogTitleBar(t.style, !t.caption.empty()), t.name);
    // Laid out in the dialog units of the size at which it fits the screen; its texts drawn at that size,
    // or smaller where the boxes (made smaller with the dialog in whole pixels) would cut one.
    const int layoutSize = fittingDialogFontSize(surface, t, &dialog);
    const BaseUnits base = surface.baseUnits(layoutSize);
    dialog.baseX = base.x;
    dialog.baseY = base.y;
    // The callbacks are given by position: the width of a line, the height of a line, the room of
    // a check mark.
    const TextMeasure measure{
        [&surface](int size, std::string_view line) { return surface.labelWidth(size, line); },
        [&surface](int size) { return surface.baseUnits(size).y; },
        [&surface](int size) { return surface.markRoom(size); }};
    // The boxes are already fixed by base, so a smaller size found here shrinks the texts and
    // leaves the controls where they are.
    const int fontSize = wholeTextSize(controls, base, layoutSize, smallestDialogFontSize, measure);
    surface.placeDialog(&dialog, dialogUnitsToPixels(t.x, t.y, t.width, t.height, base), fontSize);
    // One index serves t.controls, the list from templateControls and dialog.controls, so the
    // three must keep the same order and length.
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate &c = t.controls[i];
        auto object = std::make_unique<WindowObject>();
        object->type = WindowObject::Type::Control;
        object->dialog = &dialog;
        // Points into the template without copying it, so the template must outlive the dialog.
        object->control = &c;
        object->style = c.style;
        object->kind = controlKind(c.className, c.style);
        object->enabled = !(c.style & WS_DISABLED);
        object->visible = true;
        ControlLook look = lookOf(controls, i, object->kind, base);
        if (isPushButton(object->kind))
            fitButtonLabel(surface, look, fontSize, base);
        // Taken before the move below, which empties object; the WindowObject itself keeps its
        // address.
        Handle handle = object.get();
        dialog.controls.push_back(handle);
        dialogObjects().push_back(std::move(object));
        surface.createControl(&dialog, handle, look);
    }
    // A second pass, because labelEdit ties two views together: by now both exist, whichever of
    // the two comes first in the template.
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        if (dialog.controls[i]->kind == ControlKind::Edit)
            if (const std::optional<std::size_t> label = editLabel(controls, i))
                surface.labelEdit(dialog.controls[i], dialog.controls[*label]);
    const std::vector<ControlGroup> groups = controlGroups(controls);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<Handle> members;
        // Members are indices in template order, which dialog.controls shares. A group's parent is
        // likewise an index into groups, matching the g passed to createGroup.
        for (std::size_t at : groups[g].members)
            members.push_back(dialog.controls[at]);
        surface.createGroup(&dialog, static_cast<int>(g), groups[g].parent,
                            withoutAccessKeys(groupName(controls, groups[g])), members);
    }
    surface.dialogBuilt(&dialog);
}

void destroy(DialogSurface &surface, WindowObject &dialog)
{
    // The view goes while its handle still names a live object. The erase below frees the dialog
    // and its controls, so a caller must copy out what it needs beforehand.
    surface.remove(&dialog);
    std::erase_if(dialogObjects(), [&](const std::unique_ptr<WindowObject> &object) {
        return object.get() == &dialog || object->dialog == &dialog;
    });
}

// ---- a running dialog -----------------------------------------------------------------------------------

std::vector<DialogItem> itemsOf(const WindowObject &dialog)
{
    // A snapshot for the shared rules, made anew for each question because checks and styles
    // change. Its order is that of dialog.controls, so an index the rules answer can be used there
    // directly.
    std::vector<DialogItem> items;
    for (Handle control : dialog.controls) {
        DialogItem item;
        item.className = control->control->className;
        item.style = control->style;
        item.id = control->control->id;
        item.enabled = control->enabled;
        // The third state of a three-state box, 2, counts as checked too.
        item.checked = control->check != 0;
        items.push_back(item);
    }
    return items;
}

std::size_t indexOf(const WindowObject &dialog, Handle control)
{
    for (std::size_t i = 0; i < dialog.controls.size(); ++i)
        if (dialog.controls[i] == control)
            return i;
    // Also the answer for the dialog itself, which a key event names when no control has the
    // focus.
    return noItem;
}

void setCheckState(Handle control, int state)
{
    const SetCheckAnswer answer = setCheck(control->control->className, control->style, static_cast<std::uintptr_t>(state));
    // A negative state means the control does not take the value: state, style and view all stay
    // as they were.
    if (answer.state < 0)
        return;
    control->check = answer.state;
    // The style can change along with the check, so the kind is worked out again from the new one,
    // and later snapshots carry it to the key rules.
    control->style = answer.style;
    control->kind = controlKind(control->control->className, control->style);
    drawingSurface().showCheck(control, answer.state);
}

void command(WindowObject &dialog, int id)
{
    // The id fills the low 16 bits, so -1 arrives as 65535. The high word stays 0, the code of a
    // button click, and no control handle is passed along.
    if (dialog.dialogProc)
        dialog.dialogProc(&dialog, WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

// A click on a control, by the mouse, Space or the dialog manager: an automatic check box or radio
// button changes its check, the control takes the focus, and buttons send their command.
void click(WindowObject &dialog, Handle control)
{
    // Holds for every click that arrives here, including those the dialog manager makes for a key.
    if (!control->enabled)
        return;
    const std::string &className = control->control->className;
    // Style and kind are copied first, since setCheckState may rewrite both on the control while
    // the steps below go by what was clicked.
    const std::uint32_t style = control->style;
    const std::uint32_t type = style & controlTypeMask;
    const ControlKind kind = control->kind;
    // Only the automatic styles change their own check; others just send the command and leave the
    // mark to the procedure. A two-state box goes from any check to 0, a three-state one runs 0,
    // 1, 2 and back to 0.
    if (kind == ControlKind::CheckBox && type == BS_AUTOCHECKBOX)
        setCheckState(control, control->check ? 0 : 1);
    else if (kind == ControlKind::ThreeStateCheckBox && type == buttonAutoThreeState)
        setCheckState(control, (control->check + 1) % 3);
    else if (kind == ControlKind::RadioButton && isAutomaticRadio(className, style) && !control->check) {
        // The others are cleared before this one is set, so the old and the new choice are not
        // marked together. A radio button already checked skips this but still takes the focus and
        // sends its command.
        for (std::size_t other : uncheckedWith(itemsOf(dialog), indexOf(dialog, control)))
            setCheckState(dialog.controls[other], 0);
        setCheckState(control, 1);
    }
    // The check and the focus are settled before the command, so the procedure sees the new state
    // and may move the focus on. An edit takes the focus but sends nothing; statics and frames do
    // neither.
    const bool button = isPushButton(kind) || hasCheckMark(kind);
    if (button || kind == ControlKind::Edit)
        drawingSurface().focus(control);
    if (button)
        command(dialog, control->control->id);
}

std::optional<DialogKey> dialogKey(SurfaceKey key)
{
    switch (key) {
    case SurfaceKey::Tab: return DialogKey::Tab;
    case SurfaceKey::ShiftTab: return DialogKey::ShiftTab;
    case SurfaceKey::Up: return DialogKey::Up;
    case SurfaceKey::Down: return DialogKey::Down;
    case SurfaceKey::Left: return DialogKey::Left;
    case SurfaceKey::Right: return DialogKey::Right;
    case SurfaceKey::Enter: return DialogKey::Enter;
    case SurfaceKey::Escape: return DialogKey::Escape;
    // Has no dialog manager key: the function key below turns it into a cancel before asking here.
    case SurfaceKey::AltF4: return std::nullopt;
    }
    return std::nullopt;
}

void key(WindowObject &dialog, Handle focusedWindow, SurfaceKey pressed)
{
    if (pressed == SurfaceKey::AltF4) {   // as the close box
        command(dialog, IDCANCEL);
        return;
    }
    const std::optional<DialogKey> dialogKeyPressed = dialogKey(pressed);
    if (!dialogKeyPressed)
        return;
    // The focus may be on the dialog itself; the rules then get noItem for the position.
    const KeyAnswer answer = keyAnswer(itemsOf(dialog), indexOf(dialog, focusedWindow), *dialogKeyPressed);
    if (!answer.handled)
        return;
    // One answer can ask for several things, carried out in this order: focus, click, command.
    if (answer.focus != noItem)
        drawingSurface().focus(dialog.controls[answer.focus]);
    if (answer.click != noItem)
        click(dialog, dialog.controls[answer.click]);
    // The click above may have run the procedure and ended the dialog, in which case a further
    // command must not reach it. 0 means there is none.
    if (answer.command != 0 && !dialog.ended)
        command(dialog, answer.command);
}

// Events of a dialog reach only the innermost running one; the others wait behind it. False for an
// event that is no dialog's.
bool handleDialogEvent(const SurfaceEvent &event)
{
    WindowObject *dialog = dialogOf(event.window);
    if (!dialog)
        return false;
    // dialogOf found the dialog in running(), so back() has an element. Answering true drops the
    // event here; false would pass it on to the main windows.
    if (dialog != running().back() || dialog->ended)
        return true;
    switch (event.kind) {
    case SurfaceEvent::Kind::Click:
        // A click on the dialog's bare area names the dialog, which has no control template for
        // click to read.
        if (event.window != dialog)
            click(*dialog, event.window);
        break;
    case SurfaceEvent::Kind::Key:
        key(*dialog, event.window, event.key);
        break;
    case SurfaceEvent::Kind::Close:
        // Closing is only a request: the dialog stays until its procedure answers the cancel with
        // EndDialog.
        command(*dialog, IDCANCEL);
        break;
    case SurfaceEvent::Kind::MenuCommand:
        break;
    }
    return true;
}

// One event: a dialog's own, or the main window's (menu commands are posted WM_COMMANDs, the close box
// sends WM_CLOSE). Events for windows that are gone or disabled are dropped.
void handleEvent(const SurfaceEvent &event)
{
    if (handleDialogEvent(event))
        return;
    WindowObject *window = mainWindow(event.window);
    // DialogBox clears enabled on its owner, and this test is what keeps the owner from reacting
    // while the dialog runs.
    if (!window || !window->enabled)
        return;
    // A menu command goes through the queue and reaches the procedure by way of GetMessage and
    // DispatchMessage; a close calls the procedure right away.
    if (event.kind == SurfaceEvent::Kind::MenuCommand)
        PostMessage(window, WM_COMMAND, static_cast<WParam>(event.command & 0xFFFF), 0);
    else if (event.kind == SurfaceEvent::Kind::Close)
        callWindow(window, WM_CLOSE, 0, 0);
}

} // namespace

WindowObject *dialogOf(Handle handle)
{
    // Searches running dialogs only, so a dialog still being built, or already taken out, counts
    // as unknown. Each control belongs to one dialog, so the direction of the search does not
    // matter.
    for (WindowObject *dialog : running()) {
        if (dialog == handle)
            return dialog;
        for (Handle control : dialog->controls)
            if (control == handle)
                return dialog;
    }
    return nullptr;
}

bool isMainWindow(Handle window) { return window && mainWindow(window); }

void deliverEvents()
{
    SurfaceEvent event;
    // Handles events only: a menu command among them is posted and stays in the queue until
    // GetMessage takes it.
    while (drawingSurface().nextEvent(event, false))
        handleEvent(event);
}

} // namespace platform::common

namespace common = platform::common;
using common::ControlKind;
using common::drawingSurface;

// ---- dialogs ---------------------------------------------------------------------------------------------

int DialogBox(const char *templateName, Handle owner, DialogProc procedure)
{
    if (!templateName)
        return -1;
    const ResourceScript *script = programResources();
    const DialogTemplate *dialogTemplate = script ? script->dialog(templateName) : nullptr;
    // Up to here nothing has been created and the owner is untouched, so a failure needs no
    // clean-up.
    if (!dialogTemplate)
        return -1;

    common::DialogSurface &surface = drawingSurface();
    auto object = std::make_unique<WindowObject>();
    // The reference survives the move into dialogObjects and the growth of that vector, because
    // only the unique_ptr moves.
    WindowObject &dialog = *object;
    dialog.type = WindowObject::Type::Dialog;
    dialog.dialogTemplate = dialogTemplate;
    dialog.dialogProc = procedure;
    dialog.owner = owner;
    common::dialogObjects().push_back(std::move(object));
    common::build(surface, dialog);
    // Must come before WM_INITDIALOG: dialogOf searches this list, and without the entry
    // GetDlgItem, SendMessage and EndDialog would not know the dialog in its first message.
    common::running().push_back(&dialog);
    // Remembered because nested dialogs may share an owner: the inner one must not enable an owner
    // that the outer one still keeps disabled.
    const bool ownerWasEnabled = owner && owner->enabled;
    if (owner)
        owner->enabled = false;

    // A true answer asks for the standard first focus; false leaves the focus to the procedure. If
    // the procedure has already ended the dialog, the focus, the hook and the loop are all
    // skipped.
    if (procedure && procedure(&dialog, WM_INITDIALOG, 0, 0) && !dialog.ended) {
        const std::size_t first = common::firstFocus(common::itemsOf(dialog));
        if (first != common::noItem)
            surface.focus(dialog.controls[first]);
    }
    if (!dialog.ended) {
        dialog.visible = true;
        if (platform::hooks().dialogShown)
            platform::hooks().dialogShown(&dialog);
        common::SurfaceEvent event;
        // ended is tested before each wait, so an EndDialog from the hook or from an event stops
        // the loop without needing another event. Posted messages are not taken here.
        while (!dialog.ended && surface.nextEvent(event, true))
            common::handleEvent(event);
    }
    // Copied now, because destroy frees the object that dialog refers to.
    const int result = dialog.result;
    // Taken out before it is freed, since dialogOf reads the controls of every dialog in the list.
    std::erase(common::running(), &dialog);
    if (owner && ownerWasEnabled)
        owner->enabled = true;
    common::destroy(surface, dialog);
    return result;
}

bool EndDialog(Handle dialog, int result)
{
    WindowObject *d = common::dialogOf(dialog);
    // dialogOf also accepts a control's handle; only the dialog's own may end it.
    if (!d || d != dialog)
        return false;
    // Only marks the dialog. DialogBox does the destroying after the procedure has returned, so
    // the handles stay usable until then. A second call before that replaces the result.
    d->ended = true;
    d->result = result;
    return true;
}

Handle GetDlgItem(Handle dialog, int id)
{
    WindowObject *d = common::dialogOf(dialog);
    if (!d || d != dialog)
        return nullptr;
    // Where several controls share an id, the first in template order is found.
    for (Handle control : d->controls)
        if (control->control->id == id)
            return control;
    return nullptr;
}

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    // The shared step may answer the message itself, with the hook at hand; only without an answer
    // does it go to a window.
    if (const auto first = common::sendMessageFirst(window, message, wParam, lParam, platform::hooks().sendMessage))
        return *first;
    if (common::isMainWindow(window))
        return common::callWindow(window, message, wParam, lParam);
    WindowObject *dialog = common::dialogOf(window);
    if (!dialog || window == dialog)
        return 0;
    // From here window is known to be a control of a running dialog, so its fields can be read.
    const bool hasCheck = common::hasCheckMark(window->kind);
    if (message == BM_GETCHECK)
        return hasCheck ? window->check : 0;
    // Unlike a click, this sends no command, moves no focus and leaves the other radio buttons of
    // the group alone. The answer is 0 whether or not the state was taken.
    if (message == BM_SETCHECK && hasCheck) {
        common::setCheckState(window, static_cast<int>(wParam));
        return 0;
    }
    return 0;
}

int GetWindowText(Handle window, char *buffer, int room)
{
    if (const auto first = common::windowTextFirst(window, buffer, room))
        return *first;
    // Stays empty for a handle that is neither a main window nor part of a running dialog, and is
    // copied out like any other text.
    std::string text;
    if (common::isMainWindow(window)) {
        text = window->title;
    } else if (WindowObject *dialog = common::dialogOf(window)) {
        if (window == dialog) {
            text = dialog->dialogTemplate->caption;
        } else if (window->kind == ControlKind::Edit) {
            // The surface holds what was typed; the executor keeps no copy.
            text = drawingSurface().editText(window);
        } else {
            const ControlTemplate &c = *window->control;
            const char *face = common::standardFace(c.className, c.style, c.id);
            text = face ? face : c.text;
        }
    }
    return common::copyWindowText(text, buffer, room);
}

int MessageBox(Handle owner, const char *text, const char *caption, unsigned type)
{
    (void)owner;
    const common::MessageBoxTexts texts = common::messageBoxTexts(text, caption);
    // Comes before the surface is touched, so a box answered here shows nothing and waits for
    // nothing.
    if (common::messageBoxAnswered(texts, type, platform::hooks().messageBox))
        return IDOK;
    common::DialogSurface &surface = drawingSurface();
    surface.fontReady();
    const int baseX = surface.baseUnits(common::standardFontSize).x;
    // Returns once the box is answered. It has only an OK button, so IDOK is the result whatever
    // type asks for.
    surface.messageBox(texts.text, texts.caption, type, common::pushButtonSize(surface, common::standardFontSize, baseX));
    return IDOK;
}

Handle GetFocus() { return drawingSurface().focused(); }

// ---- main windows and the message loop -------------------------------------------------------------------

bool RegisterClass(const WndClass &windowClass, std::string *reason)
{
    return common::classes().add(
        windowClass, [](const std::string &name) { return drawingSurface().carriesMenu(name); }, reason);
}

// The style and the last handle are accepted but unused, hence unnamed.
Handle CreateWindow(const char *className, const char *title, std::uint32_t, int x, int y, int width, int height,
                    Handle)
{
    const WndClass *found = common::classes().find(className);
    if (!found)
        return nullptr;
    common::DialogSurface &surface = drawingSurface();
    // Kept on the screen as the classic window manager keeps a window on the screen.
    const platform::ScreenRect placed = platform::fitIntoArea(platform::ScreenRect{x, y, width, height}, surface.screenArea());
    auto object = std::make_unique<WindowObject>();
    object->type = WindowObject::Type::Main;
    object->windowProc = found->windowProc;
    // A std::string must not be built from a null pointer, so a missing title becomes an empty
    // one.
    object->title = title ? title : "";
    object->x = placed.x;
    object->y = placed.y;
    object->width = placed.width;
    object->height = placed.height;
    Handle handle = object.get();
    // Stored before the surface hears of the handle. The procedure is sent no message during
    // creation, and the window stays hidden until ShowWindow.
    common::mainWindows().push_back(std::move(object));
    surface.createMainWindow(handle, handle->title, placed, found->menuName);
    return handle;
}

bool ShowWindow(Handle window, int)
{
    WindowObject *w = common::mainWindow(window);
    if (!w)
        return false;
    // The answer is whether the window was visible before, so a first successful show returns
    // false, just as an unknown window does.
    const bool wasVisible = w->visible;
    w->visible = true;
    drawingSurface().showWindow(window, true);
    return wasVisible;
}

bool UpdateWindow(Handle window) { return common::isMainWindow(window); }

bool DestroyWindow(Handle window)
{
    if (!common::mainWindow(window))
        return false;
    // Sent while the window and its view still exist, so the procedure can use the handle one last
    // time.
    common::callWindow(window, WM_DESTROY, 0, 0);
    drawingSurface().remove(window);
    std::erase_if(common::mainWindows(), [&](const std::unique_ptr<WindowObject> &object) { return object.get() == window; });
    return true;
}

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    // The handle is not checked here: a null one is needed for WM_QUIT, and DispatchMessage deals
    // with windows that are gone by then.
    common::queue().post(Msg{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0); }

bool GetMessage(Msg *message)
{
    common::DialogSurface &surface = drawingSurface();
    for (;;) {
        // Posted messages go first, and the surface is asked only when the queue is empty. An
        // event may post a message, which the next round takes, or be fully handled, which leads
        // to another wait.
        if (const std::optional<Msg> taken = common::queue().take()) {
            *message = *taken;
            if (message->message != WM_QUIT)
                return true;
            // With the hook set, the windows are left standing and the hook gets the exit code.
            // Otherwise the views go first, while their objects still live, then the objects, so
            // that programEnded finds no window left.
            if (platform::hooks().quitTaken) {
                platform::hooks().quitTaken(static_cast<int>(message->wParam));
            } else {
                for (const auto &window : common::mainWindows())
                    surface.remove(window.get());
                common::mainWindows().clear();
                surface.programEnded();
            }
            // *message still holds WM_QUIT, so the caller can read the exit code from its wParam.
            return false;
        }
        surface.beforeWaiting();
        common::SurfaceEvent event;
        if (surface.nextEvent(event, true))
            common::handleEvent(event);
    }
}

bool TranslateMessage(const Msg *) { return false; }

LResult DispatchMessage(const Msg *message)
{
    // A message without a window, or no message at all, is answered with 0.
    return message && message->window
               ? common::callWindow(message->window, message->message, message->wParam, message->lParam)
               : 0;
}

LResult DefWindowProc(Handle window, unsigned message, WParam, LParam)
{
    // This is what makes the close box work for a procedure that passes WM_CLOSE on. The window
    // object is freed on return, so the procedure must not touch it afterwards.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}
