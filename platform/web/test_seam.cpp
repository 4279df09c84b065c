// The test seam in the browser: acts on the page's dialogs the way a person does, with real mouse clicks
// and key presses that the browser delivers as trusted input, and reads roles and names from the
// browser's accessibility tree. Both come from outside the page: the runner that opened it
// (tests/web/run-contract.mjs) offers window.vhSeam, which drives Chromium over its debugging protocol;
// the C++ stack waits for each answer. Linked into the test runner only.
#include "platform/test_seam.h"
#include "platform/test_seam_queue.h"

#include "platform/common/hooks.h"
#include "platform/web/menu_json.h"
#include "platform/web/web_p.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// test_seam.js: the answer to a question of the seam about the page, a string to free.
extern "C" char *vhSeamAsk(const char *question, Handle h, const char *argument);

namespace seam {

namespace {

// Asks the runner for one thing (a JSON request) and answers its reply as text; "" when it has none.
EM_ASYNC_JS(char *, askRunner, (const char *request), {
    const reply = await window.vhSeam(JSON.parse(UTF8ToString(request)));
    const text = reply === undefined || reply === null ? "" : String(reply);
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});


// A zero timeout lets the browser run the tasks already waiting before the promise resolves, and
// the C++ stack is suspended meanwhile. processEvents needs this so that the page can queue its
// events before they are delivered.
EM_ASYNC_JS(void, pageSettle, (), { await new Promise(resolve => setTimeout(resolve, 0)); });

// Takes ownership of a buffer that the page code made with _malloc: the text is copied out first
// and the buffer freed after, so the pointer must not be used again. A null pointer gives an empty
// string, and freeing null does nothing.
std::string taken(char *text)
{
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// Asks the seam's part of the page (test_seam.js) one of its questions about the window or control h.
std::string ask(const char *question, Handle h = nullptr, const std::string &argument = {})
{
    return taken(vhSeamAsk(question, h, argument.c_str()));
}

std::string quoted(const std::string &text) { return platform::web::jsonText(text); }

// Waits until window.vhSeam has answered. The request must be valid JSON, which is why callers put
// text of their own through quoted first.
std::string runner(const std::string &request) { return taken(askRunner(request.c_str())); }

// Hands what the page has queued to the program, as its loop would.
void deliver() { platform::common::deliverEvents(); }

// Empty parts in the middle are kept, but an empty part at the end is not: "a,,b" gives three
// parts, "a," gives one, and an empty text gives none. Callers that need a fixed number of fields
// therefore check the size or resize the result.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Reads "x,y,width,height", so "10,20,300,200" becomes a rectangle at 10,20 that is 300 wide and
// 200 high. The page code answers an empty text for an element it does not know, which has no four
// parts and so gives a default Rect.
Rect rectOf(const std::string &text)
{
    const std::vector<std::string> p = split(text, ',');
    return p.size() == 4 ? Rect{std::atoi(p[0].c_str()), std::atoi(p[1].c_str()), std::atoi(p[2].c_str()),
                                std::atoi(p[3].c_str())}
                         : Rect{};
}

// A real click at the centre of what the selector finds inside the element of handle h.
void clickElement(Handle h, const char *inner)
{
    const std::vector<std::string> at = split(ask("clickPoint", h, inner ? inner : ""), ',');
    if (at.size() != 2)
        return;
    runner("{\"kind\":\"click\",\"x\":" + at[0] + ",\"y\":" + at[1] + "}");
    deliver();
}

// The key goes to whatever has the focus in the page. A caller that means a certain window or
// control has to give it the focus first.
void press(const std::string &keys)
{
    runner("{\"kind\":\"press\",\"key\":" + quoted(keys) + "}");
    deliver();
}

Handle controlOf(const DialogDriver &driver, int id) { return GetDlgItem(driver.dialog, id); }

WindowObject *dialogObject(const DialogDriver &driver) { return platform::common::dialogOf(driver.dialog); }

void dialogShown(Handle shown)
{
    WindowObject *found = platform::common::dialogOf(shown);
    if (!found || found != shown)
        return;
    WindowObject &dialog = *found;
    queue::dialogShown(queue::ShownDialog{
        &dialog, dialog.dialogTemplate->name, [] {}, [&dialog] { return dialog.ended; },
        [&dialog] { EndDialog(&dialog, -1); }});
}

// BM_SETCHECK goes through the backend's own handling, which applies the shared rule.
bool setCheck(Handle, unsigned, WParam, LParam, LResult *) { return false; }

// The initialiser runs at program start and installs the hooks as its side effect; the comma
// expression then gives the constant its value. No test has to call install itself.
const bool installed = (queue::install(), true);

} // namespace

void queue::install() { installHooks(seam::dialogShown, setCheck); }

// ---- the driver -------------------------------------------------------------------------------------------

std::string DialogDriver::templateName() const
{
    WindowObject *d = dialogObject(*this);
    return d ? d->dialogTemplate->name : std::string();
}

std::string DialogDriver::caption() const
{
    return ask("caption", dialog);
}

// An id that the dialog does not have is passed over silently, so a test notices it by the missing
// effect.
void DialogDriver::click(int id)
{
    if (Handle control = controlOf(*this, id))
        clickElement(control, nullptr);
}

void DialogDriver::type(int id, const std::string &utf8)
{
    Handle control = controlOf(*this, id);
    if (!control)
        return;
    // The click gives the control the focus, and the runner's text request names no control, so
    // this order is what makes the text arrive in the right one.
    clickElement(control, nullptr);
    runner("{\"kind\":\"type\",\"text\":" + quoted(utf8) + "}");
    deliver();
}

void DialogDriver::paste(int id, const std::string &utf8)
{
    Handle control = controlOf(*this, id);
    if (!control)
        return;
    // As in type, the click decides where the pasted text goes, because the request carries the
    // text alone.
    clickElement(control, nullptr);
    runner("{\"kind\":\"paste\",\"text\":" + quoted(utf8) + "}");
    deliver();
}

void DialogDriver::pressEnter() { press("Enter"); }
void DialogDriver::pressEscape() { press("Escape"); }

void DialogDriver::pressKey(Key key, unsigned modifiers)
{
    // The enum's value is the index into this table, so the names must stay in the order of Key,
    // and a new key needs its name at the same place. The space bar's name is a single space.
    static const char *const names[] = {"Tab", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", " ", "Enter",
                                        "Escape", "F4", "F10", "Alt"};
    // The prefixes are added in a fixed order, whatever the order in which the modifiers were
    // combined: ControlModifier and ShiftModifier with the first key give "Control+Shift+Tab".
    std::string keys;
    if (modifiers & ControlModifier)
        keys += "Control+";
    if (modifiers & AltModifier)
        keys += "Alt+";
    if (modifiers & ShiftModifier)
        keys += "Shift+";
    press(keys + names[static_cast<int>(key)]);
}

void DialogDriver::clickCloseBox() { clickElement(dialog, ".close-box"); }
void DialogDriver::altF4() { press("Alt+F4"); }

bool DialogDriver::isChecked(int id) const
{
    Handle control = controlOf(*this, id);
    return control && ask("checkState", control) == "true";
}

int DialogDriver::focusedId() const
{
    const std::string id = ask("focusedId", dialog);
    return id.empty() ? noControl : std::atoi(id.c_str());
}

namespace {

// One control's place and text need from a row the page measured (test_seam.js's measure); false for a row it cannot read.
bool measured(const std::string &row, ControlView &view)
{
    const std::vector<std::string> p = split(row, ',');
    // The nine fields are numbers and so never empty, which means that a row with another count is
    // not one of ours. The view is left untouched then.
    if (p.size() != 9)
        return false;
    view.id = std::atoi(p[0].c_str());
    view.rect = Rect{std::atoi(p[1].c_str()), std::atoi(p[2].c_str()), std::atoi(p[3].c_str()), std::atoi(p[4].c_str())};
    view.onTop = p[5] == "1";
    view.textWidth = std::atoi(p[6].c_str());
    view.textHeight = std::atoi(p[7].c_str());
    view.fontHeight = std::atoi(p[8].c_str());
    return true;
}

// A role of the browser's accessibility tree by the name a screen reader gives it (seam::roleName's).
std::string roleOf(const std::string &browserRole)
{
    static const std::pair<const char *, const char *> roles[] = {
        {"button", "push button"}, {"checkbox", "check box"}, {"radio", "radio button"}, {"textbox", "editable text"},
        {"LabelText", "label"},    {"group", "grouping"},     {"separator", "separator"}};
    // A role outside the table keeps the browser's name behind "role ", so "combobox" becomes
    // "role combobox" and a failed comparison shows what the browser really said.
    for (const auto &[browser, ours] : roles)
        if (browserRole == browser)
            return ours;
    return "role " + browserRole;
}

std::string dialogSelector(Handle dialog)
{
    // The address is written in decimal, so a handle at 0x1000 gives "#vh-dialog-4096". The page
    // must form its element ids in the same way, or the runner finds nothing.
    return "#vh-dialog-" + std::to_string(reinterpret_cast<std::uintptr_t>(dialog));
}

} // namespace

std::vector<ControlView> DialogDriver::controls() const
{
    std::vector<ControlView> views;
    WindowObject *d = dialogObject(*this);
    if (!d)
        return views;
    // Where each control stands and what its text needs, from the page's layout.
    const std::string layout = ask("controlsLayout", dialog);
    // Roles and names as the browser's accessibility tree gives them to a screen reader.
    const std::string tree = runner("{\"kind\":\"accessibility\",\"selector\":" + quoted(dialogSelector(dialog) + " [data-id]") + "}");
    const std::vector<std::string> places = split(layout, ';');
    const std::vector<std::string> nodes = split(tree, '\x1e');
    for (std::size_t i = 0; i < places.size(); ++i) {
        ControlView view;
        if (!measured(places[i], view))
            continue;
        if (i < nodes.size()) {
            std::vector<std::string> n = split(nodes[i], '\x1f');
            n.resize(4);
            view.role = roleOf(n[0]);
            view.name = n[1];
            view.labelledBy = n[2];
            view.context = n[3];
        }
        views.push_back(view);
    }
    return views;
}

std::vector<ControlView> DialogDriver::groups() const
{
    std::vector<ControlView> views;
    const std::string tree = runner("{\"kind\":\"groups\",\"selector\":" + quoted(dialogSelector(dialog)) + "}");
    if (tree.empty())
        return views;
    // Groups are described by the accessibility tree alone, so these views carry no id and no
    // measured place.
    for (const std::string &node : split(tree, '\x1e')) {
        std::vector<std::string> n = split(node, '\x1f');
        n.resize(4);
        ControlView view;
        view.role = roleOf(n[0]);
        view.name = n[1];
        view.context = n[3];
        views.push_back(view);
    }
    return views;
}

std::string DialogDriver::accessibleName() const
{
    return runner("{\"kind\":\"accessibility\",\"selector\":" + quoted(dialogSelector(dialog)) + ",\"field\":\"name\"}");
}

bool DialogDriver::hasCaptionBar() const
{
    return ask("hasCaptionBar", dialog) == "1";
}

TitleBarView DialogDriver::titleBar() const
{
    // The boxes the page draws in the title bar, by the names a screen reader gives them.
    const std::string boxes = ask("titleBoxes", dialog);
    TitleBarView view;
    for (const std::string &box : split(boxes, '\x1f')) {
        view.close = view.close || box == "Schließen";
        view.minimise = view.minimise || box == "Minimieren";
        view.maximise = view.maximise || box == "Maximieren";
    }
    return view;
}

Rect DialogDriver::frame() const { return rectOf(ask("frame", dialog)); }

Rect DialogDriver::client() const { return rectOf(ask("client", dialog)); }

int DialogDriver::baseUnitX() const
{
    WindowObject *d = dialogObject(*this);
    return d ? d->baseX : 0;
}

int DialogDriver::baseUnitY() const
{
    WindowObject *d = dialogObject(*this);
    return d ? d->baseY : 0;
}

bool DialogDriver::saveImage(const std::string &pngPath) const
{
    // The runner takes the screenshot of the dialog as the browser draws it and hands the PNG over in
    // base64; it keeps a copy beside the test page for people to look at.
    const std::string encoded = runner("{\"kind\":\"screenshot\",\"selector\":" +
                                       quoted(dialogSelector(dialog)) + ",\"name\":" +
                                       quoted(templateName()) + "}");
    if (encoded.empty())
        return false;
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    // The value collects six bits for each character, and bits counts those not yet written. For
    // "TWFu", T is 19 and W is 22, which makes 1238 with 12 bits; shifting by 4 gives 77, the
    // letter M, and 4 bits wait for the next character.
    int bits = 0, value = 0;
    for (const char c : encoded) {
        const std::size_t at = alphabet.find(c);
        // Padding signs and line breaks are not in the alphabet and are passed over. Bits left at
        // the end that do not fill a byte are dropped.
        if (at == std::string::npos)
            continue;
        value = (value << 6) | static_cast<int>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    std::ofstream out(pngPath, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// ---- message boxes ---------------------------------------------------------------------------------------

namespace {

// Shows a message box for real and, once it is on the page, has the page look at it (`look`, one of
// test_seam.js's looks) and close it with a real click on its OK button. Answers what the look saw.
std::string whileMessageBoxShows(Handle owner, const std::string &text, const std::string &caption, unsigned type,
                                 const char *look)
{
    ask("watchMessageBox", nullptr, look);
    auto &hook = platform::hooks().messageBox;
    const auto saved = hook;
    hook = [](const std::string &, const std::string &, unsigned) { return false; };
    MessageBox(owner, text.c_str(), caption.c_str(), type);
    hook = saved;
    return ask("messageBoxSeen");
}

} // namespace

std::vector<ControlView> messageBoxButtons(Handle owner)
{
    // The buttons as the page lays them out, with their names from the accessibility tree.
    const std::string seen = whileMessageBoxShows(owner, "Text", "Titel", MB_OK, "buttons");
    std::vector<ControlView> views;
    const std::vector<std::string> parts = split(seen, '\x1d');
    if (parts.size() != 2)
        return views;
    const std::vector<std::string> places = split(parts[0], ';');
    const std::vector<std::string> nodes = split(parts[1], '\x1e');
    for (std::size_t i = 0; i < places.size() && i < nodes.size(); ++i) {
        ControlView view;
        if (!measured(places[i], view))
            continue;
        std::vector<std::string> n = split(nodes[i], '\x1f');
        n.resize(4);
        view.id = -1;
        view.role = roleOf(n[0]);
        view.name = n[1];
        view.context = n[3];
        views.push_back(view);
    }
    return views;
}

bool messageBoxShowsWholeText(Handle owner, const std::string &text, const std::string &caption, unsigned type,
                              std::string *why)
{
    const std::string said = whileMessageBoxShows(owner, text, caption, type, "wholeText");
    if (why)
        *why = said;
    return said.empty();
}

// ---- windows -----------------------------------------------------------------------------------------------

bool isEnabled(Handle window)
{
    if (platform::common::isMainWindow(window) || platform::common::dialogOf(window))
        return window->enabled;
    return false;
}

bool isActiveWindow(Handle window)
{
    return ask("isActive", window) == "1";
}

bool isVisible(Handle window)
{
    return ask("isVisible", window) == "1";
}

bool isNormalState(Handle window) { return isVisible(window); }

Handle ownerOf(Handle window)
{
    WindowObject *d = platform::common::dialogOf(window);
    return d == window ? d->owner : nullptr;
}

Rect windowFrame(Handle window) { return rectOf(ask("frame", window)); }

Rect clientArea(Handle window) { return rectOf(ask("client", window)); }

Rect availableArea(Handle) { return rectOf(ask("screenArea")); }

std::vector<std::string> menuBarTitles(Handle window)
{
    const std::string titles = ask("menuTitles", window);
    return titles.empty() ? std::vector<std::string>{} : split(titles, '\x1f');
}

std::vector<Rect> menuBarTitleRects(Handle window)
{
    const std::string rects = ask("menuTitleRects", window);
    std::vector<Rect> out;
    for (const std::string &r : split(rects, ';'))
        out.push_back(rectOf(r));
    return out;
}

int menuBarWidth(Handle window)
{
    return std::atoi(ask("menuBarWidth", window).c_str());
}

std::vector<std::string> menuItemTitles(Handle window, int popupIndex)
{
    const std::string titles = ask("menuItems", window, std::to_string(popupIndex));
    return titles.empty() ? std::vector<std::string>{} : split(titles, '\x1f');
}

void chooseMenuItem(Handle mainWindow, int commandId)
{
    const std::string index = ask("menuIndexOf", mainWindow, std::to_string(commandId));
    if (index.empty() || index == "-1")
        return;
    clickElement(mainWindow, (".menutitle:nth-child(" + std::to_string(std::atoi(index.c_str()) + 1) + ")").c_str());
    const std::string at = ask("menuItemPoint", mainWindow, index + "," + std::to_string(commandId));
    const std::vector<std::string> xy = split(at, ',');
    if (xy.size() == 2)
        runner("{\"kind\":\"click\",\"x\":" + xy[0] + ",\"y\":" + xy[1] + "}");
    deliver();
}

void closeWindow(Handle window) { clickElement(window, ".close-box"); }

void altF4OnWindow(Handle window)
{
    ask("focusWindow", window);
    press("Alt+F4");
}

// ---- templates and the backend --------------------------------------------------------------------------------

Backend backend() { return Backend::Web; }

void processEvents()
{
    // Settling comes first, because the page may queue events in the tasks that run during it, and
    // those are then part of this delivery.
    pageSettle();
    deliver();
}

} // namespace seam
