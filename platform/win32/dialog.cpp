// Modal dialogs from the templates compiled into the program, run by the system's own dialog manager,
// and the calls that read their controls (GetDlgItem, SendMessage with BM_GETCHECK, GetWindowText) and
// the message box.
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The message through which a dialog tells the test seam that it runs: posted at the end of
// WM_INITDIALOG, it arrives as the first message of the dialog's own modal loop.
constexpr UINT shownMessage = WM_APP + 0x5EA;

std::vector<RunningDialog *> &runningDialogs()
{
    static std::vector<RunningDialog *> dialogs;
    return dialogs;
}

// ---- the template with our dialog font -------------------------------------------------------------------

// Skips a string-or-ordinal field of a template (menu, class, title) starting at offset; answers the
// offset after it, or 0 when the field runs past the end.
std::size_t skipField(const BYTE *data, std::size_t size, std::size_t offset)
{
    auto word = [&](std::size_t at) -> WORD {
        WORD value = 0;
        std::memcpy(&value, data + at, sizeof value);
        return value;
    };
    if (offset + 2 > size)
        return 0;
    if (word(offset) == 0x0000)
        return offset + 2;
    if (word(offset) == 0xFFFF)
        return offset + 4 <= size ? offset + 4 : 0;
    for (; offset + 2 <= size; offset += 2)
        if (word(offset) == 0)
            return offset + 2;
    return 0;
}

// The DIALOG resource with DS_SETFONT and our font added to its header, the controls left as they
// are. Templates without a font would get the system's bold font, in which several texts do not fit
// their controls. The program's templates are DIALOG templates that name no font: an extended
// template (DIALOGEX) or one with a font of its own is refused, as is a broken one (empty).
std::vector<DWORD> withDialogFont(const void *resource, DWORD size)
{
    const auto *data = static_cast<const BYTE *>(resource);
    if (size < 18)
        return {};
    WORD signature = 0;
    std::memcpy(&signature, data + 2, sizeof signature);
    DWORD style = 0;
    std::memcpy(&style, data, sizeof style);
    if (signature == 0xFFFF || (style & DS_SETFONT))
        return {};
    std::size_t offset = 18;
    for (int field = 0; field < 3 && offset; ++field)   // menu, class, title
        offset = skipField(data, size, offset);
    if (!offset)
        return {};

    std::vector<BYTE> bytes(data, data + offset);
    style |= DS_SETFONT;
    std::memcpy(bytes.data(), &style, sizeof style);
    auto append = [&bytes](const void *what, std::size_t count) {
        const auto *from = static_cast<const BYTE *>(what);
        bytes.insert(bytes.end(), from, from + count);
    };
    const WORD points = dialogLayoutPoints;
    append(&points, sizeof points);
    append(dialogFontName, (std::wcslen(dialogFontName) + 1) * sizeof(wchar_t));
    // The controls start on the next DWORD boundary, so their own alignment holds.
    bytes.resize((bytes.size() + 3) & ~std::size_t(3), 0);
    const std::size_t controls = (offset + 3) & ~std::size_t(3);
    if (controls < size)
        bytes.insert(bytes.end(), data + controls, data + size);
    std::vector<DWORD> aligned((bytes.size() + 3) / 4, 0);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
}

// ---- the one dialog procedure ------------------------------------------------------------------------------

// The message through which a dialog sets its controls' font again after the system has scaled the
// dialog to another monitor's resolution (which hands the controls the scaled layout font).
constexpr UINT refontMessage = WM_APP + 0x5EB;

// Gives every control the text font: the dialog's own font (the layout font) at dialogTextPoints, at the
// resolution the dialog font was made for.
void setTextFont(HWND window, RunningDialog &dialog)
{
    LOGFONTW description{};
    auto *layoutFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!layoutFont || !GetObjectW(layoutFont, sizeof description, &description))
        return;
    const LONG layoutHeight = description.lfHeight < 0 ? -description.lfHeight : description.lfHeight;
    description.lfHeight = -MulDiv(static_cast<int>(layoutHeight), dialogTextPoints, dialogLayoutPoints);
    description.lfWidth = 0;
    HFONT font = CreateFontIndirectW(&description);
    if (!font)
        return;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (dialog.textFont)
        DeleteObject(dialog.textFont);
    dialog.textFont = font;
    InvalidateRect(window, nullptr, TRUE);
}

// A dialog without a caption bar is still named, by its first text, for screen readers and the task list.
void nameByFirstText(HWND dialog)
{
    if (GetWindowTextLengthW(dialog) > 0)
        return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (kindOf(child) == Kind::Static && GetWindowTextLengthW(child) > 0) {
            SetWindowTextW(dialog, withoutAccessKeys(windowText(child)).c_str());
            return;
        }
}

// Every dialog runs on this procedure, which hands each message to the program's DialogProc.
INT_PTR CALLBACK dialogTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto *dialog = reinterpret_cast<RunningDialog *>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->window = window;
        setTextFont(window, *dialog);
        nameByFirstText(window);
        fitPushButtonLabels(window);
        bool defaultFocus = dialog->procedure ? dialog->procedure(handle(window), message, wParam, 0) : true;
        if (defaultFocus && !dialog->ended) {
            // The first control with a tab stop gets the focus as the dialog manager moves it everywhere
            // else, so that a push button there is the one Enter presses (the template's default
            // button again once the focus leaves the push buttons).
            if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) {
                SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
                defaultFocus = false;
            }
        }
        if (!dialog->ended) {
            // The focus mark shows from the start, not only after the first key, as keyboard users expect.
            SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
            if (hooks().dialogShown)
                PostMessageW(window, shownMessage, 0, 0);
        }
        return defaultFocus ? TRUE : FALSE;
    }
    RunningDialog *dialog = runningDialog(window);
    if (!dialog)
        return FALSE;
    if (message == WM_DPICHANGED) {
        PostMessageW(window, refontMessage, 0, 0);
        return FALSE;   // the system scales the dialog and its layout font
    }
    if (message == refontMessage) {
        setTextFont(window, *dialog);
        fitPushButtonLabels(window);
        return TRUE;
    }
    if (message == shownMessage) {
        // The dialog manager shows a modal dialog once its queue is empty; the seam acts on it shown.
        if (!IsWindowVisible(window)) {
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
        }
        if (!dialog->ended && hooks().dialogShown)
            hooks().dialogShown(*dialog);
        return TRUE;
    }
    if (!dialog->procedure)
        return FALSE;
    return dialog->procedure(handle(window), message, wParam, lParam) ? TRUE : FALSE;
}

} // namespace

RunningDialog *runningDialog(HWND window)
{
    if (!window)
        return nullptr;
    for (RunningDialog *dialog : runningDialogs())
        if (dialog->window == window)
            return dialog;
    return nullptr;
}

int runDialog(const std::string &templateName, HWND owner, DialogProc procedure)
{
    if (!registerControlClasses())
        return -1;
    HRSRC found = FindResourceW(instance(), wide(templateName).c_str(), MAKEINTRESOURCEW(5));   // RT_DIALOG
    HGLOBAL loaded = found ? LoadResource(instance(), found) : nullptr;
    const void *resource = loaded ? LockResource(loaded) : nullptr;
    if (!resource)
        return -1;
    const std::vector<DWORD> dialogTemplate = withDialogFont(resource, SizeofResource(instance(), found));
    if (dialogTemplate.empty())
        return -1;

    RunningDialog dialog;
    dialog.templateName = templateName;
    dialog.procedure = procedure;
    runningDialogs().push_back(&dialog);
    const INT_PTR result = DialogBoxIndirectParamW(instance(), reinterpret_cast<const DLGTEMPLATE *>(dialogTemplate.data()),
                                                   owner, dialogTrampoline, reinterpret_cast<LPARAM>(&dialog));
    runningDialogs().erase(std::find(runningDialogs().begin(), runningDialogs().end(), &dialog));
    if (dialog.textFont)
        DeleteObject(dialog.textFont);
    return static_cast<int>(result);
}

} // namespace platform

using platform::hwnd;

int DialogBox(const char *templateName, Handle owner, DialogProc procedure)
{
    if (!templateName)
        return -1;
    return platform::runDialog(templateName, hwnd(owner), procedure);
}

bool EndDialog(Handle dialog, int result)
{
    platform::RunningDialog *running = platform::runningDialog(hwnd(dialog));
    if (!running)
        return false;
    running->ended = true;
    running->result = result;
    return ::EndDialog(running->window, result) != FALSE;
}

Handle GetDlgItem(Handle dialog, int id)
{
    return dialog ? platform::handle(::GetDlgItem(hwnd(dialog), id)) : nullptr;
}

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (!window)
        return 0;
    if (LResult result = 0; platform::hooks().sendMessage &&
                            platform::hooks().sendMessage(window, message, wParam, lParam, &result))
        return result;
    return ::SendMessageW(hwnd(window), message, wParam, lParam);
}

int GetWindowText(Handle window, char *buffer, int room)
{
    if (!buffer || room < 1)
        return 0;
    buffer[0] = '\0';
    if (!window)
        return 0;
    std::wstring text = platform::windowText(hwnd(window));
    // A character outside the basic plane is one character to the user, and so one "?".
    std::wstring units;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        units += pair ? L'?' : text[i];
        if (pair)
            ++i;
    }
    if (units.empty())
        return 0;
    // Code page 1252 whatever the system's ANSI code page is; no "best fit" (which would make "ł" an "l").
    const int length = static_cast<int>(units.size());
    const int size = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, units.data(), length, nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, units.data(), length, bytes.data(), size, "?", nullptr);
    const int count = std::min(static_cast<int>(bytes.size()), room - 1);
    std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int MessageBox(Handle owner, const char *text, const char *caption, unsigned type)
{
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "";
    if (platform::hooks().messageBox && platform::hooks().messageBox(body, title, type))
        return IDOK;
    MessageBoxW(hwnd(owner), platform::wide(body).c_str(), platform::wide(title).c_str(), type);
    return IDOK;
}
