// Dialogs on the page: the dialog side of the page's drawing surface. platform/common's executor builds
// each dialog from its template and runs it; here its window, controls and groups become elements of the
// page (its script in page/) in the pixels the executor gives, and the page measures the dialog font and
// shows checks, the focus and the message box.
#include "platform/web/web_p.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

using platform::common::ControlKind;

namespace platform::web {

namespace {

// The dialog font is measured once it is there (the page loads it beside the program).
EM_ASYNC_JS(void, pageFontLoaded, (), { await VH.fontLoaded; });
// x and y are byte addresses in the program's memory, while HEAP32 counts in four-byte ints, so
// each address is shifted right by two: address 1000 is element 250.
EM_JS(void, pageBaseUnits, (int size, int *x, int *y), {
    const base = VH.baseUnits(size);
    HEAP32[x >> 2] = base[0];
    HEAP32[y >> 2] = base[1];
});
EM_JS(int, pageLabelWidth, (int size, const char *label), { return VH.labelWidth(size, UTF8ToString(label)); });
EM_JS(int, pageButtonBevel, (), { return VH.buttonBevel(); });
EM_JS(int, pageMarkRoom, (int size), { return VH.markRoom(size); });
// UTF8ToString copies each text into a JavaScript string, so the C++ buffers need to live only for
// the length of the call.
EM_JS(void, pageDialog, (Handle handle, Handle owner, const char *caption, int hasCaption, int closeBox,
                         const char *name), {
    VH.dialog(handle, owner, UTF8ToString(caption), hasCaption, closeBox, UTF8ToString(name));
});
// extras must point to two adjacent ints; the second is written one element, that is four bytes,
// after the first.
EM_JS(void, pageFrameExtras, (Handle handle, int *extras), {
    const e = VH.frameExtras(handle);
    HEAP32[extras >> 2] = e[0];
    HEAP32[(extras >> 2) + 1] = e[1];
});
EM_JS(void, pagePlaceDialog, (Handle handle, int x, int y, int width, int height, int fontSize), {
    VH.placeDialog(handle, x, y, width, height, fontSize);
});
EM_JS(void, pageControl, (Handle dialog, Handle handle, int kind, int id, const char *text, int x, int y, int width,
                          int height, int flags, const char *name, int labelSize), {
    VH.control(dialog, handle, kind, id, UTF8ToString(text), x, y, width, height, flags, UTF8ToString(name),
               labelSize);
});
// Each handle is read as one 32-bit element, which relies on pointers being four bytes wide. The
// handles are copied into a JavaScript array, so members may go away after the call; with count 0
// the address is not read.
EM_JS(void, pageGroup, (Handle dialog, int index, int parent, const char *name, Handle *members, int count), {
    const handles = [];
    for (let i = 0; i < count; ++i)
        handles.push(HEAP32[(members >> 2) + i]);
    VH.group(dialog, index, parent, UTF8ToString(name), handles);
});
EM_JS(void, pageLabel, (Handle edit, Handle text), { VH.label(edit, text); });
EM_JS(void, pageDialogBuilt, (Handle dialog), { VH.dialogBuilt(dialog); });
EM_JS(void, pageSetCheck, (Handle handle, int state), { VH.setCheck(handle, state); });
EM_JS(void, pageFocus, (Handle handle), { VH.focus(handle); });
EM_JS(Handle, pageFocused, (), { return VH.focused(); });
// The caller owns the buffer and must free it. lengthBytesUTF8 leaves out the closing null, hence
// the extra byte: "ü" is two bytes long and takes three. A handle without an element, or one that
// is not an INPUT, still yields an allocated empty text, so the caller frees in every case.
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

// The page's kinds of controls (page_protocol.h).
int pageKind(ControlKind kind)
{
    // Both push buttons share one page kind; the default one is told apart by the
    // PageDefaultButton bit from pageFlags.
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
    // A ControlKind without a case of its own is drawn as text, and this default also keeps the
    // compiler from warning about it.
    default: return PageText;
    }
}

// A control's flag bits (page_protocol.h).
int pageFlags(const common::ControlLook &look)
{
    // Each flag has its own bit, so they combine freely: a disabled default button gives 1 | 8 =
    // 9.
    return (look.defaultButton ? PageDefaultButton : 0) | (look.centred ? PageCentred : 0) |
           (look.rightAligned ? PageRightAligned : 0) | (look.disabled ? PageDisabled : 0) |
           (look.picture ? PagePicture : 0);
}

} // namespace

// Suspends the C++ stack until the page's font promise resolves. Call it before baseUnits,
// labelWidth or markRoom, since sizes measured earlier could come from a fallback font.
void PageSurface::fontReady() { pageFontLoaded(); }

common::BaseUnits PageSurface::baseUnits(int fontSize)
{
    common::BaseUnits base;
    pageBaseUnits(fontSize, &base.x, &base.y);
    return base;
}

int PageSurface::labelWidth(int fontSize, std::string_view label)
{
    // A string_view need not end in a null, which UTF8ToString looks for, so the label is copied;
    // the temporary lives until the call has returned.
    return pageLabelWidth(fontSize, std::string(label).c_str());
}

int PageSurface::buttonBevel() { return pageButtonBevel(); }

int PageSurface::markRoom(int fontSize) { return pageMarkRoom(fontSize); }

ScreenSize PageSurface::frameExtras(Handle dialog)
{
    int extras[2] = {0, 0};
    pageFrameExtras(dialog, extras);
    return ScreenSize{extras[0], extras[1]};
}

void PageSurface::createDialog(Handle dialog, Handle owner, const std::string &caption, common::TitleBar bar,
                               const std::string &templateName)
{
    pageDialog(dialog, owner, caption.c_str(), bar.caption, bar.close, templateName.c_str());
}

void PageSurface::placeDialog(Handle dialog, common::PixelRect client, int fontSize)
{
    pagePlaceDialog(dialog, client.x, client.y, client.width, client.height, fontSize);
}

void PageSurface::createControl(Handle dialog, Handle control, const common::ControlLook &look)
{
    const common::PixelRect &p = look.place;
    // The kind and flags cross over as the numbers of page_protocol.h, not as the executor's own
    // values.
    pageControl(dialog, control, pageKind(look.kind), look.id, look.text.c_str(), p.x, p.y, p.width, p.height,
                pageFlags(look), look.name.c_str(), look.labelSize);
}

void PageSurface::labelEdit(Handle edit, Handle label) { pageLabel(edit, label); }

void PageSurface::createGroup(Handle dialog, int index, int parent, const std::string &name,
                              const std::vector<Handle> &members)
{
    // pageGroup takes a pointer to non-const handles, which the const members cannot give, so a
    // copy is passed.
    std::vector<Handle> handles = members;
    pageGroup(dialog, index, parent, name.c_str(), handles.data(), static_cast<int>(handles.size()));
}

// The page chooses here, with the whole dialog built, between its classic layout and the touch sheet.
void PageSurface::dialogBuilt(Handle dialog) { pageDialogBuilt(dialog); }

void PageSurface::showCheck(Handle control, int state) { pageSetCheck(control, state); }

void PageSurface::focus(Handle control) { pageFocus(control); }

Handle PageSurface::focused() { return pageFocused(); }

std::string PageSurface::editText(Handle edit)
{
    char *value = pageEditText(edit);
    // The text must be copied before the free; the buffer came from the same heap through _malloc.
    std::string text = value;
    std::free(value);
    return text;
}

void PageSurface::messageBox(const std::string &text, const std::string &caption, unsigned type, int buttonTextSize)
{
    // Returns only once the page's promise for the box has resolved; the browser goes on handling
    // events while this stack is suspended.
    pageMessageBox(text.c_str(), caption.c_str(), type, buttonTextSize);
}

} // namespace platform::web
