// Dialogs on the page: DialogBox builds the dialog from the template of the resource script as elements
// of the page, runs it modally (the C++ stack waits while the browser goes on) until its procedure calls
// EndDialog, and carries out the dialog manager's keys by platform/common's rules. Also the calls that
// read a dialog (GetDlgItem, SendMessage, GetWindowText) and the message box.
#include "platform/web/web_p.h"

#include "platform/common/button_font.h"
#include "platform/common/call_checks.h"
#include "platform/common/dialog_manager.h"
#include "platform/common/groups.h"
#include "platform/common/screen_fit.h"
#include "platform/common/title_bar.h"
#include "resources/win_styles.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using platform::common::ControlKind;

// The page's screen [x, y, width, height] (window.cpp's, where the main windows are kept on it).
extern "C" void pageScreenArea(int *out);

// Check boxes of both kinds and radio buttons: the controls BM_GETCHECK and BM_SETCHECK answer for.
static bool hasCheckMark(ControlKind kind)
{
    return kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox || kind == ControlKind::RadioButton;
}

namespace platform::web {

namespace {

std::vector<std::unique_ptr<WindowObject>> &dialogObjects()
{
    static std::vector<std::unique_ptr<WindowObject>> objects;
    return objects;
}

// The running dialogs, the innermost last.
std::vector<WindowObject *> &running()
{
    static std::vector<WindowObject *> dialogs;
    return dialogs;
}

// The dialog font is measured once it is there (the page loads it beside the program).
EM_ASYNC_JS(void, pageFontLoaded, (), { await VH.fontLoaded; });
EM_JS(void, pageBaseUnits, (int size, int *x, int *y), {
    const base = VH.baseUnits(size);
    HEAP32[x >> 2] = base[0];
    HEAP32[y >> 2] = base[1];
});
EM_JS(int, pageLabelWidth, (int size, const char *label), { return VH.labelWidth(size, UTF8ToString(label)); });
EM_JS(int, pageButtonBevel, (), { return VH.buttonBevel(); });
EM_JS(void, pageDialog, (Handle handle, Handle owner, const char *caption, int hasCaption, int closeBox,
                         const char *name), {
    VH.dialog(handle, owner, UTF8ToString(caption), hasCaption, closeBox, UTF8ToString(name));
});
EM_JS(void, pageFrameExtras, (Handle handle, int *extras), {
    const e = VH.frameExtras(handle);
    HEAP32[extras >> 2] = e[0];
    HEAP32[(extras >> 2) + 1] = e[1];
});
EM_JS(void, pagePlaceDialog, (Handle handle, int x, int y, int width, int height, int fontSize), {
    VH.placeDialog(handle, x, y, width, height, fontSize);
});
EM_JS(void, pageControl, (Handle dialog, Handle handle, int kind, int id, const char *text, int x, int y, int width,
                          int height, int flags, const char *name), {
    VH.control(dialog, handle, kind, id, UTF8ToString(text), x, y, width, height, flags, UTF8ToString(name));
});
EM_JS(void, pageGroup, (Handle dialog, int index, int parent, const char *name, Handle *members, int count), {
    const handles = [];
    for (let i = 0; i < count; ++i)
        handles.push(HEAP32[(members >> 2) + i]);
    VH.group(dialog, index, parent, UTF8ToString(name), handles);
});
EM_JS(void, pageLabel, (Handle edit, Handle text), { VH.label(edit, text); });
EM_JS(void, pageButtonFont, (Handle dialog, int size), { VH.buttonFont(dialog, size); });
EM_JS(void, pageSetCheck, (Handle handle, int state), { VH.setCheck(handle, state); });
EM_JS(void, pageFocus, (Handle handle), { VH.focus(handle); });
EM_JS(Handle, pageFocused, (), { return VH.focused(); });
EM_JS(void, pageRemove, (Handle handle), { VH.remove(handle); });
EM_JS(char *, pageEditText, (Handle handle), {
    const element = VH.elements.get(handle);
    const text = element && element.tagName === "INPUT" ? element.value : "";
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
EM_ASYNC_JS(int, pageMessageBox, (const char *text, const char *caption, unsigned type, int buttonSize), {
    return await VH.messageBox(UTF8ToString(text), UTF8ToString(caption), type, buttonSize);
});

int mulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// The page's kinds of controls.
int pageKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: return PagePushButton;
    case ControlKind::CheckBox:
    case ControlKind::ThreeStateCheckBox: return PageCheckBox;
    case ControlKind::RadioButton: return PageRadioButton;
    case ControlKind::Edit: return PageEdit;
    case ControlKind::Frame: return PageFrame;
    case ControlKind::HorizontalLine: return PageHorizontalLine;
    case ControlKind::VerticalLine: return PageVerticalLine;
    default: return PageText;
    }
}

std::vector<common::Control> commonControls(const DialogTemplate &dialogTemplate)
{
    std::vector<common::Control> controls;
    for (const ControlTemplate &c : dialogTemplate.controls)
        controls.push_back(common::Control{c.className, c.style, c.id, c.text, c.x, c.y, c.width, c.height});
    return controls;
}

// The size of the dialog font (in pixels) a dialog is drawn in: the standard 14, or smaller where its
// whole frame would not fit the page's screen at it.
constexpr int standardFontSize = 14;

int fittingDialogFontSize(const DialogTemplate &t, Handle dialog)
{
    int extras[2] = {0, 0};
    pageFrameExtras(dialog, extras);
    int area[4] = {0, 0, 0, 0};
    pageScreenArea(area);
    return fittingFontSize(standardFontSize, 6, ScreenRect{area[0], area[1], area[2], area[3]}, [&](int size) {
        int bx = 0, by = 0;
        pageBaseUnits(size, &bx, &by);
        return ScreenSize{mulDiv(t.width, bx, 4) + extras[0], mulDiv(t.height, by, 8) + extras[1]};
    });
}

// The one size every push button draws its label in, in the dialogs drawn at this font size and (at the
// standard size) in the message boxes: the shared rule over the standard faces and the dialog's own,
// with the bevel and one horizontal dialog unit free on each side.
int pushButtonSize(int fontSize, int baseX, std::vector<common::ButtonFace> faces = {})
{
    std::vector<common::ButtonFace> all = common::standardButtonFaces(mulDiv(common::standardButtonWidth, baseX, 4));
    all.insert(all.end(), faces.begin(), faces.end());
    const int spare = pageButtonBevel() + (baseX + 3) / 4;
    return common::pushButtonTextSize(fontSize, all, spare, [](int size, std::string_view label) {
        return pageLabelWidth(size, std::string(label).c_str());
    });
}

std::vector<common::DialogItem> itemsOf(const WindowObject &dialog)
{
    std::vector<common::DialogItem> items;
    for (Handle control : dialog.controls) {
        common::DialogItem item;
        item.className = control->control->className;
        item.style = control->style;
        item.id = control->control->id;
        item.enabled = control->enabled;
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
    return common::noItem;
}

void setCheckState(Handle control, int state)
{
    const common::SetCheckAnswer answer = common::setCheck(control->control->className, control->style,
                                                           static_cast<std::uintptr_t>(state));
    if (answer.state < 0)
        return;
    control->check = answer.state;
    control->style = answer.style;
    control->kind = common::controlKind(control->control->className, control->style);
    pageSetCheck(control, answer.state);
}

void command(WindowObject &dialog, int id)
{
    if (dialog.dialogProc)
        dialog.dialogProc(&dialog, WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

// A click on a control, by the mouse, Space or the dialog manager: an automatic check box or radio
// button changes its check, the control takes the focus, and buttons send their command.
void click(WindowObject &dialog, Handle control)
{
    if (!control->enabled)
        return;
    const std::string &className = control->control->className;
    const std::uint32_t style = control->style;
    const std::uint32_t type = style & common::controlTypeMask;
    const ControlKind kind = control->kind;
    if (kind == ControlKind::CheckBox && type == BS_AUTOCHECKBOX)
        setCheckState(control, control->check ? 0 : 1);
    else if (kind == ControlKind::ThreeStateCheckBox && type == common::buttonAutoThreeState)
        setCheckState(control, (control->check + 1) % 3);
    else if (kind == ControlKind::RadioButton && common::isAutomaticRadio(className, style) && !control->check) {
        const std::size_t at = indexOf(dialog, control);
        for (std::size_t other : common::uncheckedWith(itemsOf(dialog), at))
            setCheckState(dialog.controls[other], 0);
        setCheckState(control, 1);
    }
    const bool button = common::isPushButton(kind) || hasCheckMark(kind);
    if (button || kind == ControlKind::Edit)
        pageFocus(control);
    if (button)
        command(dialog, control->control->id);
}

common::DialogKey dialogKey(int key, int modifiers, bool *known)
{
    *known = true;
    switch (key) {
    case KeyTab: return (modifiers & PageShift) ? common::DialogKey::ShiftTab : common::DialogKey::Tab;
    case KeyUp: return common::DialogKey::Up;
    case KeyDown: return common::DialogKey::Down;
    case KeyLeft: return common::DialogKey::Left;
    case KeyRight: return common::DialogKey::Right;
    case KeyEnter: return common::DialogKey::Enter;
    case KeyEscape: return common::DialogKey::Escape;
    default: *known = false; return common::DialogKey::Escape;
    }
}

void key(WindowObject &dialog, Handle focusedWindow, int pressed, int modifiers)
{
    if (pressed == KeyF4) {   // Alt+F4, as the close box
        command(dialog, IDCANCEL);
        return;
    }
    bool known = false;
    const common::DialogKey dialogKeyPressed = dialogKey(pressed, modifiers, &known);
    if (!known)
        return;
    const std::vector<common::DialogItem> items = itemsOf(dialog);
    const common::KeyAnswer answer = common::keyAnswer(items, indexOf(dialog, focusedWindow), dialogKeyPressed);
    if (!answer.handled)
        return;
    if (answer.focus != common::noItem)
        pageFocus(dialog.controls[answer.focus]);
    if (answer.click != common::noItem)
        click(dialog, dialog.controls[answer.click]);
    if (answer.command != 0 && !dialog.ended)
        command(dialog, answer.command);
}

// Builds the dialog's elements: the window, in the font size at which it fits the screen, then the
// controls in template order, placed in dialog units, and the groups a screen reader speaks them in.
void build(WindowObject &dialog)
{
    const DialogTemplate &t = *dialog.dialogTemplate;
    pageFontLoaded();
    const std::vector<common::Control> controls = commonControls(t);
    const std::string caption = t.caption.empty() ? common::nameWithoutCaption(controls) : t.caption;
    const common::TitleBar bar = common::dialogTitleBar(t.style, !t.caption.empty());
    pageDialog(&dialog, dialog.owner, caption.c_str(), bar.caption, bar.close, t.name.c_str());
    const int fontSize = fittingDialogFontSize(t, &dialog);
    pageBaseUnits(fontSize, &dialog.baseX, &dialog.baseY);
    const int bx = dialog.baseX, by = dialog.baseY;
    pagePlaceDialog(&dialog, mulDiv(t.x, bx, 4), mulDiv(t.y, by, 8), mulDiv(t.width, bx, 4), mulDiv(t.height, by, 8),
                    fontSize);
    std::vector<common::ButtonFace> faces;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate &c = t.controls[i];
        auto object = std::make_unique<WindowObject>();
        object->type = WindowObject::Type::Control;
        object->dialog = &dialog;
        object->control = &c;
        object->style = c.style;
        object->kind = common::controlKind(c.className, c.style);
        object->enabled = !(c.style & WS_DISABLED);
        object->visible = true;
        const char *face = common::standardFace(c.className, c.style, c.id);
        const std::string text = face ? std::string(face) : c.text;
        std::string name = common::withoutAccessKeys(text);
        if (object->kind == ControlKind::Edit) {
            const std::optional<std::size_t> label = common::editLabel(controls, i);
            name = label ? common::withoutAccessKeys(controls[*label].text) : "";
        } else if (common::isFrameOrLine(object->kind)) {
            name.clear();
        }
        if (common::isPushButton(object->kind))
            faces.push_back(common::ButtonFace{mulDiv(c.width, bx, 4), text});
        int flags = 0;
        if (object->kind == ControlKind::DefaultPushButton)
            flags |= PageDefaultButton;
        if (object->kind == ControlKind::Static && (c.style & common::controlTypeMask) == SS_CENTER)
            flags |= PageCentred;
        if (object->kind == ControlKind::Static && (c.style & common::controlTypeMask) == SS_RIGHT)
            flags |= PageRightAligned;
        if (!object->enabled)
            flags |= PageDisabled;
        Handle handle = object.get();
        dialog.controls.push_back(handle);
        dialogObjects().push_back(std::move(object));
        pageControl(&dialog, handle, pageKind(handle->kind), c.id, text.c_str(), mulDiv(c.x, bx, 4), mulDiv(c.y, by, 8),
                    mulDiv(c.width, bx, 4), mulDiv(c.height, by, 8), flags, name.c_str());
    }
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        if (dialog.controls[i]->kind == ControlKind::Edit)
            if (const std::optional<std::size_t> label = common::editLabel(controls, i))
                pageLabel(dialog.controls[i], dialog.controls[*label]);
    const std::vector<common::ControlGroup> groups = common::controlGroups(controls);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<Handle> members;
        for (std::size_t at : groups[g].members)
            members.push_back(dialog.controls[at]);
        pageGroup(&dialog, static_cast<int>(g), groups[g].parent,
                  common::withoutAccessKeys(controls[groups[g].heading].text).c_str(), members.data(),
                  static_cast<int>(members.size()));
    }
    if (!faces.empty())
        pageButtonFont(&dialog, pushButtonSize(fontSize, bx, faces));
}

void destroy(WindowObject &dialog)
{
    pageRemove(&dialog);
    auto &objects = dialogObjects();
    std::erase_if(objects, [&](const std::unique_ptr<WindowObject> &object) {
        return object.get() == &dialog || object->dialog == &dialog;
    });
}

} // namespace

bool underTest() { return static_cast<bool>(hooks().dialogShown); }

WindowObject *dialogOf(Handle handle)
{
    for (WindowObject *dialog : running()) {
        if (dialog == handle)
            return dialog;
        for (Handle control : dialog->controls)
            if (control == handle)
                return dialog;
    }
    return nullptr;
}

// Events of a dialog reach only the innermost running one; the others wait behind it.
bool handleDialogEvent(const PageEvent &event)
{
    WindowObject *dialog = dialogOf(event.window);
    if (!dialog)
        return false;
    if (dialog != running().back() || dialog->ended)
        return true;
    switch (event.type) {
    case Click:
        if (event.window != dialog)
            click(*dialog, event.window);
        break;
    case KeyPress:
        key(*dialog, event.window, event.a, event.b);
        break;
    case Close:
        command(*dialog, IDCANCEL);
        break;
    default:
        break;
    }
    return true;
}

void endByForce(Handle dialog)
{
    if (WindowObject *d = dialogOf(dialog)) {
        d->ended = true;
        d->result = -1;
    }
}

} // namespace platform::web

using namespace platform::web;
namespace common = platform::common;

int DialogBox(const char *templateName, Handle owner, DialogProc procedure)
{
    if (!templateName)
        return -1;
    const ResourceScript *script = programResources();
    const DialogTemplate *dialogTemplate = script ? script->dialog(templateName) : nullptr;
    if (!dialogTemplate)
        return -1;

    auto object = std::make_unique<WindowObject>();
    WindowObject &dialog = *object;
    dialog.type = WindowObject::Type::Dialog;
    dialog.dialogTemplate = dialogTemplate;
    dialog.dialogProc = procedure;
    dialog.owner = owner;
    dialogObjects().push_back(std::move(object));
    build(dialog);
    running().push_back(&dialog);
    const bool ownerWasEnabled = owner && owner->enabled;
    if (owner)
        owner->enabled = false;

    if (procedure && procedure(&dialog, WM_INITDIALOG, 0, 0) && !dialog.ended) {
        const std::size_t first = common::firstFocus(itemsOf(dialog));
        if (first != common::noItem)
            pageFocus(dialog.controls[first]);
    }
    if (!dialog.ended) {
        dialog.visible = true;
        if (platform::hooks().dialogShown)
            platform::hooks().dialogShown(&dialog);
        PageEvent event;
        while (!dialog.ended && nextEvent(event, true))
            handleEvent(event);
    }
    const int result = dialog.result;
    std::erase(running(), &dialog);
    if (owner && ownerWasEnabled)
        owner->enabled = true;
    destroy(dialog);
    return result;
}

bool EndDialog(Handle dialog, int result)
{
    WindowObject *d = dialogOf(dialog);
    if (!d || d != dialog)
        return false;
    d->ended = true;
    d->result = result;
    return true;
}

Handle GetDlgItem(Handle dialog, int id)
{
    WindowObject *d = dialogOf(dialog);
    if (!d || d != dialog)
        return nullptr;
    for (Handle control : d->controls)
        if (control->control->id == id)
            return control;
    return nullptr;
}

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (const auto first = common::sendMessageFirst(window, message, wParam, lParam, platform::hooks().sendMessage))
        return *first;
    if (isMainWindow(window))
        return callWindow(window, message, wParam, lParam);
    WindowObject *dialog = dialogOf(window);
    if (!dialog || window == dialog)
        return 0;
    const ControlKind kind = window->kind;
    const bool hasCheck = hasCheckMark(kind);
    if (message == BM_GETCHECK)
        return hasCheck ? window->check : 0;
    if (message == BM_SETCHECK && hasCheck) {
        setCheckState(window, static_cast<int>(wParam));
        return 0;
    }
    return 0;
}

int GetWindowText(Handle window, char *buffer, int room)
{
    if (const auto first = common::windowTextFirst(window, buffer, room))
        return *first;
    std::string text;
    if (isMainWindow(window)) {
        text = window->title;
    } else if (WindowObject *dialog = dialogOf(window)) {
        if (window == dialog) {
            text = dialog->dialogTemplate->caption;
        } else if (window->kind == ControlKind::Edit) {
            char *value = pageEditText(window);
            text = value;
            std::free(value);
        } else {
            const char *face = common::standardFace(window->control->className, window->control->style,
                                                    window->control->id);
            text = face ? face : window->control->text;
        }
    }
    return common::copyWindowText(text, buffer, room);
}

int MessageBox(Handle owner, const char *text, const char *caption, unsigned type)
{
    (void)owner;
    const common::MessageBoxTexts texts = common::messageBoxTexts(text, caption);
    if (common::messageBoxAnswered(texts, type, platform::hooks().messageBox))
        return IDOK;
    pageFontLoaded();
    int bx = 0, by = 0;
    pageBaseUnits(standardFontSize, &bx, &by);
    pageMessageBox(texts.text.c_str(), texts.caption.c_str(), type, pushButtonSize(standardFontSize, bx));
    return IDOK;
}

Handle GetFocus() { return pageFocused(); }
