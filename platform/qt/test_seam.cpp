// The test seam: acts on the program's modal dialogs the way a person does, with real mouse clicks and
// key presses on the real widgets, and answers message boxes. Linked into the test runner only.
#include "platform/test_seam.h"
#include "platform/test_seam_queue.h"

#include "platform/qt/platform_p.h"
#include "platform/qt/test_seam_qt.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace seam {

namespace {

// Looks the dialog up from the handle on every call, so a driver keeps no widget pointer of its
// own. The result may be null, and callers test it before use.
platform::TemplateDialog *dialogOf(const DialogDriver &driver) { return platform::templateDialog(driver.dialog); }

// Null when the handle yields no template dialog. Callers test the result as well, so an action on
// a control that isn't there does nothing and a query gives its empty answer.
QWidget *controlOf(const DialogDriver &driver, int id)
{
    platform::TemplateDialog *dialog = dialogOf(driver);
    return dialog ? dialog->control(id) : nullptr;
}

// The widget a key press goes to: the one with the focus when it lies in the dialog, else the dialog.
QWidget *keyTarget(const DialogDriver &driver)
{
    QWidget *dialog = platform::widget(driver.dialog);
    QWidget *focus = QApplication::focusWidget();
    // window() is the focus widget's top-level window, so a focus left in another window is turned
    // down and the key goes to the dialog itself.
    if (focus && dialog && focus->window() == dialog)
        return focus;
    return dialog;
}

// Gives the queue what it needs to drive the dialog: handle, template name, and three callbacks to
// activate it, ask whether it has ended, and end it with -1. The callbacks hold the dialog by
// reference, so they must not be called once it is destroyed.
void dialogShown(platform::TemplateDialog &dialog)
{
    queue::dialogShown(queue::ShownDialog{
        platform::handle(&dialog), dialog.dialogTemplate().name,
        [&dialog] {
            // activateWindow only asks the window system, and the activation arrives later as an
            // event. The wait gives it up to 1000 ms. Its result is dropped, so a desktop that
            // never reports the activation costs a second but doesn't stop the test.
            dialog.activateWindow();
            (void)QTest::qWaitForWindowActive(&dialog, 1000);
        },
        [&dialog] { return dialog.ended(); }, [&dialog] { dialog.end(-1); }});
}

// BM_SETCHECK, which only tests send: the dialog sets the state by the rule both backends share (2 makes
// a check box a three-state one); a radio button's group then follows as for a click.
bool setCheck(Handle window, unsigned message, WParam wParam, LParam, LResult *result)
{
    QWidget *w = platform::widget(window);
    // False means not handled here, and *result is then left untouched.
    if (message != BM_SETCHECK || !w)
        return false;
    *result = 0;
    // The message counts as handled even when no template dialog is found for the handle; the
    // result is then 0 and no state changes.
    if (platform::TemplateDialog *dialog = platform::templateDialog(window))
        dialog->setCheck(w, wParam);
    return true;
}

// The runner links the seam, so every test runs with it: no dialog waits for a person.
const bool installed = (queue::install(), true);

} // namespace

// Runs first from the initialiser of `installed`, while static objects are still being set up, so
// the hooks must be usable that early. runDialog and chooseMenuItem call it again, so it must also
// stand being repeated.
void queue::install() { installInto(platform::hooks(), seam::dialogShown, setCheck); }

// ---- the driver -------------------------------------------------------------------------------------------

std::string DialogDriver::templateName() const
{
    platform::TemplateDialog *target = dialogOf(*this);
    return target ? target->dialogTemplate().name : std::string();
}

std::string DialogDriver::caption() const
{
    QWidget *target = platform::widget(dialog);
    return target ? target->windowTitle().toStdString() : std::string();
}

// Clicks the centre of the control, in the control's own coordinates. The events are handled
// inside the call: if a handler runs a nested event loop, as a modal dialog does, the click
// returns only when that loop has ended.
void DialogDriver::click(int id)
{
    if (QWidget *control = controlOf(*this, id))
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

// Clicks the control first, which gives it the focus and sets the cursor as for a person. Text
// already there is not cleared; the new characters go in beside it.
void DialogDriver::type(int id, const std::string &utf8)
{
    QWidget *control = controlOf(*this, id);
    if (!control)
        return;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    // One key press per character, with the character as its text, as a keyboard layout delivers it
    // (QTest::keyClicks knows ASCII keys only).
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // toUcs4 yields whole code points, so a character beyond U+FFFF, such as U+1F600, makes one
    // key press instead of two surrogate halves.
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        // From the space upwards, ASCII goes through keyClick, which works out key and text from
        // the character. Control characters and everything from 0x80 on take the other branch.
        if (character < 0x80 && character >= 0x20) {
            QTest::keyClick(control, static_cast<char>(character));
        } else {
            // Qt's key codes for Latin-1 letters are the code points of the capitals: for ü (0xFC)
            // toUpper gives 0xDC, which is Key_Udiaeresis. A character from 0x100 on, such as the
            // euro sign (0x20AC), gets Key_unknown, and the widget takes it from the event's text.
            const Qt::Key key = character < 0x100 ? static_cast<Qt::Key>(QChar::toUpper(character)) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, control, key, one, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, key, one, Qt::NoModifier);
        }
    }
}

// Goes through the widget's own handling of Ctrl+V, so the order matters: the click for the focus,
// then the clipboard, then the key. The clipboard's former content is replaced and not put back.
void DialogDriver::paste(int id, const std::string &utf8)
{
    QWidget *control = controlOf(*this, id);
    if (!control)
        return;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

void DialogDriver::pressEnter() { pressKey(Key::Enter); }

void DialogDriver::pressEscape() { pressKey(Key::Escape); }

// The modifiers are bits and may be combined: ShiftModifier | ControlModifier holds both keys
// during the press. Without a dialog there is no target and the call does nothing.
void DialogDriver::pressKey(Key key, unsigned modifiers)
{
    // Indexed by the numeric value of Key, so the order must match that enumeration: 0 is Tab, 6
    // is Enter, 8 is F4. A key added there needs its entry here at the same place, or the lookup
    // reads the wrong key or runs past the end. Enter is Key_Return, the main key; Qt's Key_Enter
    // is the one on the keypad.
    static constexpr Qt::Key qtKeys[] = {Qt::Key_Tab,   Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left, Qt::Key_Right,
                                         Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F4};
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & ShiftModifier)
        qtModifiers |= Qt::ShiftModifier;
    if (modifiers & ControlModifier)
        qtModifiers |= Qt::ControlModifier;
    if (modifiers & AltModifier)
        qtModifiers |= Qt::AltModifier;
    if (QWidget *target = keyTarget(*this))
        QTest::keyClick(target, qtKeys[static_cast<int>(key)], qtModifiers);
}

// close() sends the widget a close event, as the box in the title bar does, so the dialog's own
// handling decides what happens.
void DialogDriver::clickCloseBox()
{
    if (QWidget *target = platform::widget(dialog))
        target->close();
}

// The key event is delivered inside Qt and the window manager never sees it. Whether the window
// closes therefore rests on how the program handles the key. The same holds for altF4OnWindow.
void DialogDriver::altF4() { pressKey(Key::F4, AltModifier); }

// The cast passes null through, so a missing control and a control that is no button both read as
// not checked.
bool DialogDriver::isChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(controlOf(*this, id));
    return button && button->isChecked();
}

int DialogDriver::focusedId() const
{
    platform::TemplateDialog *target = dialogOf(*this);
    QWidget *focus = QApplication::focusWidget();
    if (!target || !focus)
        return noControl;
    // Compares widget pointers, so only the listed control itself matches; a focus on a widget
    // nested inside one gives noControl.
    for (const auto &[id, control] : target->controls())
        if (control == focus)
            return id;
    return noControl;
}

namespace {

std::string roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton: return "push button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::EditableText: return "editable text";
    case QAccessible::StaticText: return "label";
    case QAccessible::Border: return "frame";
    case QAccessible::Separator: return "separator";
    case QAccessible::Dialog: return "dialog";
    // A role without a name here keeps its number, so two unlisted roles still read differently in
    // a test's output.
    default: return "role " + std::to_string(static_cast<int>(role));
    }
}

Rect rectOf(const QRect &r) { return Rect{r.x(), r.y(), r.width(), r.height()}; }

// The room a control's text needs as it is drawn: labels wrap within their width; check boxes, radio
// buttons and push buttons draw one line beside their indicator or inside their bevel.
QSize textNeed(QWidget *control)
{
    const QFontMetrics metrics(control->font());
    QStyle *style = control->style();
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // The marks for access keys are not drawn as characters, and measuring them would make the
        // text seem wider than it is.
        const QString text = platform::withoutAccessKeys(label->text());
        // A default QSize is -1 by -1, not 0 by 0, so a control without text reports a textWidth
        // and textHeight of -1. isEmpty() is true for it, which controls() uses for the font
        // height.
        if (text.isEmpty())
            return QSize();
        // The width is the label's own and the height is nearly unlimited, so text that wraps to
        // more lines than the label can show gives a height above the label's. A single word too
        // long for a line shows up as a width above the label's.
        return metrics.boundingRect(QRect(0, 0, control->width(), 10000), int(label->alignment()) | Qt::TextWordWrap, text).size();
    }
    // Widgets that are neither labels nor buttons, such as edit fields, have no fixed text to fit
    // and give the empty size.
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button || button->text().isEmpty())
        return QSize();
    const QString text = platform::withoutAccessKeys(button->text());
    const int width = metrics.horizontalAdvance(text);
    // Check boxes and radio buttons are abstract buttons too, so they must be taken out before the
    // push button formula at the end. With an indicator of 13, a spacing of 6 and text 60 wide,
    // the need is 79.
    if (qobject_cast<QCheckBox *>(control))
        return QSize(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control) + width,
                     metrics.height());
    if (qobject_cast<QRadioButton *>(control))
        return QSize(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control) + width,
                     metrics.height());
    // A push button's label sits inside its bevel.
    const int bevel = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
    // The frame counts on both sides: with a frame width of 2 the bevel is 4, so text of 40 by 16
    // needs 44 by 20.
    return QSize(width + bevel, metrics.height() + bevel);
}

} // namespace

// Builds one view for each accessible child that is a widget, joining what the accessibility tree
// says (role, name, label) with what the layout shows (place, covering, text size). The order is
// that of the accessible children, not that of the ids.
std::vector<ControlView> DialogDriver::controls() const
{
    std::vector<ControlView> views;
    platform::TemplateDialog *target = dialogOf(*this);
    if (!target)
        return views;
    // The controls as a screen reader meets them: the dialog's accessible children, in their order.
    QAccessibleInterface *dialogAccessible = QAccessible::queryAccessibleInterface(target);
    // No accessible interface counts as no children, and the list stays empty.
    const int count = dialogAccessible ? dialogAccessible->childCount() : 0;
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface *child = dialogAccessible->child(index);
        QWidget *control = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        if (!control)
            continue;
        // Stays noControl for a child that is not among the dialog's registered controls, so such
        // a widget is still listed.
        int id = noControl;
        for (const auto &[controlId, widget] : target->controls())
            if (widget == control)
                id = controlId;
        ControlView view;
        view.id = id;
        view.rect = rectOf(control->geometry());
        // childAt gives the topmost visible child at that point, in the dialog's coordinates,
        // which are also those of a direct child's geometry(). A control covered at its centre by
        // a sibling is not on top; a hit on a widget inside the control still counts as the
        // control. A hidden control isn't hit, so it is not on top either.
        QWidget *hit = target->childAt(control->geometry().center());
        view.onTop = hit == control || control->isAncestorOf(hit);
        const QSize need = textNeed(control);
        view.textWidth = need.width();
        view.textHeight = need.height();
        // QFontInfo tells the size of the font really in use, which can differ from the one asked
        // for when the system substitutes a font.
        view.fontHeight = need.isEmpty() ? 0 : QFontInfo(control->font()).pixelSize();
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control)) {
            view.role = roleName(accessible->role());
            view.name = accessible->text(QAccessible::Name).toStdString();
            // This relation leads from a control to the objects that label it, such as the text
            // beside an edit field. Only the first one's name is reported.
            const auto labels = accessible->relations(QAccessible::Label);
            if (!labels.isEmpty() && labels.front().first)
                view.labelledBy = labels.front().first->text(QAccessible::Name).toStdString();
        }
        views.push_back(view);
    }
    return views;
}

std::string DialogDriver::accessibleName() const
{
    QWidget *target = platform::widget(dialog);
    QAccessibleInterface *accessible = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

// Reads the window flags, so it tells what was asked of the window manager, not what that draws.
// The frameless flag outweighs a title flag.
bool DialogDriver::hasCaptionBar() const
{
    QWidget *target = platform::widget(dialog);
    return target && !(target->windowFlags() & Qt::FramelessWindowHint) && (target->windowFlags() & Qt::WindowTitleHint);
}

// Includes the title bar and borders the window manager adds, in screen coordinates.
Rect DialogDriver::frame() const
{
    QWidget *target = platform::widget(dialog);
    return target ? rectOf(target->frameGeometry()) : Rect{};
}

// The area inside the frame, moved to screen coordinates so that it can be compared with frame():
// a frame starting at y = 100 under a title bar 30 high gives a client area starting at y = 130.
Rect DialogDriver::client() const
{
    QWidget *target = platform::widget(dialog);
    return target ? rectOf(QRect(target->mapToGlobal(QPoint(0, 0)), target->size())) : Rect{};
}

// Measured from the dialog's present font, so it follows a change of font. 0 means there is no
// dialog; test for it before dividing. baseUnitY works the same way.
int DialogDriver::baseUnitX() const
{
    QWidget *target = platform::widget(dialog);
    return target ? platform::baseUnits(target->font()).width() : 0;
}

int DialogDriver::baseUnitY() const
{
    QWidget *target = platform::widget(dialog);
    return target ? platform::baseUnits(target->font()).height() : 0;
}

// grab() has the widget paint itself into a pixmap, so other windows lying over it don't appear,
// nor does the window manager's frame. False means no dialog or a file that could not be written.
bool DialogDriver::saveImage(const std::string &pngPath) const
{
    QWidget *target = platform::widget(dialog);
    return target && target->grab().save(QString::fromStdString(pngPath), "PNG");
}

int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure)
{
    queue::install();
    return platform::runDialog(dialogTemplate, owner, procedure);
}

// Also false when a parent of the widget is disabled, since Qt passes that state down.
bool isEnabled(Handle window)
{
    QWidget *target = platform::widget(window);
    return target && target->isEnabled();
}

// Asks the top-level window, so the handle of a control inside it gives the same answer.
bool isActiveWindow(Handle window)
{
    QWidget *target = platform::widget(window);
    return target && target->window()->isActiveWindow();
}

// Visible in Qt's sense: shown, with its parents shown too. A window hidden behind others still
// counts.
bool isVisible(Handle window)
{
    QWidget *target = platform::widget(window);
    return target && target->isVisible();
}

bool isNormalState(Handle window)
{
    QWidget *target = platform::widget(window);
    return target && !(target->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Follows the transient parent, the owner the window system is told about, instead of the widget's
// parent. A window that has no native window yet gives null.
Handle ownerOf(Handle window)
{
    QWidget *target = platform::widget(window);
    QWindow *own = target ? target->window()->windowHandle() : nullptr;
    QWindow *owner = own ? own->transientParent() : nullptr;
    // The transient parent is a QWindow, while handles are made from widgets, so the top-level
    // widget that belongs to it is looked up here.
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        if (owner && topLevel->windowHandle() == owner)
            return platform::handle(topLevel);
    return nullptr;
}

Rect windowFrame(Handle window)
{
    QWidget *target = platform::widget(window);
    return target ? rectOf(target->frameGeometry()) : Rect{};
}

Rect clientArea(Handle window)
{
    QWidget *target = platform::widget(window);
    // In a main window the central widget is the client area, which leaves out the menu bar and
    // any other bars. Other windows use their whole inner area.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(target); mainWindow && mainWindow->centralWidget())
        target = mainWindow->centralWidget();
    if (!target)
        return Rect{};
    return rectOf(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
}

// Leaves out the room that taskbars and docks reserve. Without a widget the primary screen is
// used.
Rect availableArea(Handle window)
{
    QWidget *target = platform::widget(window);
    const QScreen *screen = target ? target->screen() : QGuiApplication::primaryScreen();
    return screen ? rectOf(screen->availableGeometry()) : Rect{};
}

std::vector<std::string> menuBarTitles(Handle window)
{
    std::vector<std::string> titles;
    // QMainWindow::menuBar() creates an empty bar when the window has none, so it is never null
    // here; such a window simply gives no titles.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window)))
        for (QAction *action : mainWindow->menuBar()->actions())
            if (!action->isSeparator())
                titles.push_back(action->text().toStdString());
    return titles;
}

// Skips separators just as menuBarTitles does, so the same index means the same title in both
// lists. The rectangles are in the menu bar's own coordinates.
std::vector<Rect> menuBarTitleRects(Handle window)
{
    std::vector<Rect> rects;
    if (auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window)))
        for (QAction *action : mainWindow->menuBar()->actions())
            if (!action->isSeparator()) {
                const QRect r = mainWindow->menuBar()->actionGeometry(action);
                rects.push_back(Rect{r.x(), r.y(), r.width(), r.height()});
            }
    return rects;
}

int menuBarWidth(Handle window)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window));
    return mainWindow ? mainWindow->menuBar()->width() : 0;
}

// popupIndex counts the menu bar's titles from 0 without separators: with File, a separator and
// Help, 1 is Help. Submenus appear by their title only, and separators inside the menu as "-", so
// positions in the result match those in the menu.
std::vector<std::string> menuItemTitles(Handle window, int popupIndex)
{
    std::vector<std::string> titles;
    auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window));
    if (!mainWindow)
        return titles;
    int index = 0;
    for (QAction *entry : mainWindow->menuBar()->actions()) {
        if (entry->isSeparator())
            continue;
        // The index goes up before the menu is tested, so a title without a menu uses up its
        // number as well.
        if (index++ != popupIndex || !entry->menu())
            continue;
        for (QAction *action : entry->menu()->actions())
            titles.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
    }
    return titles;
}

// ---- the main window ------------------------------------------------------------------------------------

namespace {

// The menu that holds the action, searched through the submenus.
QAction *findAction(QMenu *menu, int commandId)
{
    // Searches depth first and returns the first match.
    for (QAction *action : menu->actions()) {
        // An entry that opens a submenu is only searched, never returned itself. For the rest,
        // isValid() matters: an action without data converts to 0 and would otherwise match
        // command 0.
        if (action->menu()) {
            if (QAction *inner = findAction(action->menu(), commandId))
                return inner;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == commandId) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Chooses the command as a person would where that is possible and triggers the action directly
// otherwise, so a command counts as chosen once either way. Only the first menu that holds it is
// used; an unknown command does nothing.
void chooseMenuItem(Handle mainWindow, int commandId)
{
    queue::install();
    auto *window = qobject_cast<QMainWindow *>(platform::widget(mainWindow));
    if (!window)
        return;
    QMenuBar *bar = window->menuBar();
    for (QAction *entry : bar->actions()) {
        QMenu *menu = entry->menu();
        QAction *item = menu ? findAction(menu, commandId) : nullptr;
        if (!item)
            continue;
        bool triggered = false;
        // The lambda holds a local by reference and the connection has no receiver to end it, so
        // it must be disconnected before this function returns.
        const auto connection = QObject::connect(item, &QAction::triggered, [&triggered] { triggered = true; });
        // Open the menu bar entry with a click, then click the item in its menu when it lies there.
        const QRect entryRect = bar->actionGeometry(entry);
        if (entryRect.isValid())
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, entryRect.center());
        // An item in a submenu is not among this menu's own actions, so it isn't clicked and is
        // left to trigger() below.
        if (menu->isVisible() && menu->actions().contains(item)) {
            (void)QTest::qWaitForWindowExposed(menu, 1000);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        }
        // The flag keeps the command from running twice after a successful click. trigger() does
        // nothing on an action that was disabled, so a greyed item stays unchosen.
        if (!triggered)
            item->trigger();
        QObject::disconnect(connection);
        // After a direct trigger the menu opened by the first click can still be up, and as a
        // pop-up it would take the next input.
        if (menu->isVisible())
            menu->close();
        return;
    }
}

void closeWindow(Handle window)
{
    if (QWidget *target = platform::widget(window))
        target->close();
}

void altF4OnWindow(Handle window)
{
    if (QWidget *target = platform::widget(window))
        QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
}

// In the order of the resource script; empty when the program has no resources.
std::vector<std::string> dialogTemplateNames()
{
    std::vector<std::string> names;
    if (const ResourceScript *script = programResources())
        for (const DialogTemplate &dialogTemplate : script->dialogs)
            names.push_back(dialogTemplate.name);
    return names;
}

// An unknown name gives a view that carries only that name, with no caption and no controls.
TemplateView dialogTemplate(const std::string &name)
{
    TemplateView view;
    view.name = name;
    const ResourceScript *script = programResources();
    if (const DialogTemplate *found = script ? script->dialog(name) : nullptr) {
        view.caption = found->caption;
        for (const ControlTemplate &c : found->controls)
            view.controls.push_back(platform::common::Control{c.className, c.style, c.id, c.text, c.x, c.y, c.width, c.height});
    }
    return view;
}

Backend backend() { return Backend::Qt; }

void processEvents()
{
    // The event calls below need an application object, and a test may get here before any window
    // was made.
    platform::ensureApplication();
    // Keeps taking events until none are left or 20 ms have passed. The posted events are then
    // sent, and the last pass picks up what their handlers set off.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// ---- what only the Qt edition is tested for ---------------------------------------------------------------

Image controlImage(const DialogDriver &driver, int id)
{
    QWidget *control = controlOf(driver, id);
    if (!control)
        return Image{};
    // The picture is in device pixels: on a screen scaled by 2, a control of 80 by 20 gives 160 by
    // 40. The conversion fixes one format whatever the pixmap had.
    const QImage picture = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Image image{picture.width(), picture.height(), {}};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            image.pixels.push_back(picture.pixel(x, y));
    return image;
}

namespace {

QMenuBar *menuBarOf(Handle window)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window));
    return mainWindow ? mainWindow->menuBar() : nullptr;
}

// The index among the titles (separators left out) of a menu bar action, -1 for none.
int titleIndex(QMenuBar *bar, const QAction *wanted)
{
    // Counts as menuItemTitles and menuBarTitles do, so the result can be used as an index with
    // either.
    int index = 0;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator())
            continue;
        if (action == wanted)
            return index;
        ++index;
    }
    return -1;
}

} // namespace

void pressOnWindow(Handle window, WindowKey key)
{
    QWidget *target = platform::widget(window);
    if (!target)
        return;
    // The key goes where the keyboard sends it: an open pop-up, else the widget with the focus.
    QWidget *receiver = QApplication::activePopupWidget();
    // A focus in another window doesn't count; the key then goes to the target window itself.
    if (!receiver)
        receiver = QApplication::focusWidget() && QApplication::focusWidget()->window() == target
                       ? QApplication::focusWidget() : target;
    switch (key) {
    case WindowKey::Alt:
        // Sent as two events because their modifiers differ: Alt is held during the press and no
        // longer at the release. keyClick would give both the same state.
        QTest::keyPress(receiver, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(receiver, Qt::Key_Alt, Qt::NoModifier);
        break;
    case WindowKey::F10: QTest::keyClick(receiver, Qt::Key_F10); break;
    case WindowKey::Left: QTest::keyClick(receiver, Qt::Key_Left); break;
    case WindowKey::Right: QTest::keyClick(receiver, Qt::Key_Right); break;
    case WindowKey::Down: QTest::keyClick(receiver, Qt::Key_Down); break;
    case WindowKey::Return: QTest::keyClick(receiver, Qt::Key_Return); break;
    case WindowKey::Escape: QTest::keyClick(receiver, Qt::Key_Escape); break;
    }
    // Lets the menus open, close or move their selection first, so selectedMenuBarTitle and
    // openMenuBarPopup can be asked straight away.
    processEvents();
}

// The highlighted title, whether or not its menu is open; openMenuBarPopup tells which menu is
// showing. -1 stands for none in both.
int selectedMenuBarTitle(Handle window)
{
    QMenuBar *bar = menuBarOf(window);
    return bar && bar->activeAction() ? titleIndex(bar, bar->activeAction()) : -1;
}

int openMenuBarPopup(Handle window)
{
    QMenuBar *bar = menuBarOf(window);
    if (!bar)
        return -1;
    for (QAction *action : bar->actions())
        if (action->menu() && action->menu()->isVisible())
            return titleIndex(bar, action);
    return -1;
}

// Gives the widths only. A window without an icon of its own reports the application's, as Qt
// falls back to it.
std::vector<int> windowIconSizes(Handle window)
{
    std::vector<int> sizes;
    if (QWidget *target = platform::widget(window))
        for (const QSize &size : target->windowIcon().availableSizes())
            sizes.push_back(size.width());
    return sizes;
}

std::string desktopFileName() { return QGuiApplication::desktopFileName().toStdString(); }

namespace {

// The application's style, with icons on the standard buttons of a button box, as desktop themes give.
class ButtonIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only this one hint is overridden; the rest come from the base style, so the buttons
        // otherwise look and measure as before.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::vector<std::string> messageBoxButtonsWithIcons(Handle owner)
{
    platform::ensureApplication();
    // As under a desktop theme that puts icons on standard buttons (the application gets a fresh
    // style of the same kind back afterwards).
    const QString styleName = QApplication::style()->name();
    // The application owns the style it is given and deletes the one it replaces, so the old style
    // can't be kept and set again. Its name is read beforehand and a new one is made from it, here
    // as the base of the proxy and again at the end.
    QApplication::setStyle(new ButtonIconStyle(QStyleFactory::create(styleName)));
    std::vector<std::string> labels;
    // The hook is replaced for this one box and put back below, so that later boxes are answered
    // as before.
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [&labels](const std::string &, const std::string &, unsigned) {
        // Let the box show, then look at it from inside its own loop and close it.
        QTimer::singleShot(0, [&labels] {
            // The box is found as the active modal widget, which works because the timer fires
            // inside the box's own event loop. The reference to labels stays valid, as MessageBox
            // is still waiting on the stack.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                if (!button->icon().isNull())
                    labels.push_back(button->text().toStdString());
            // Ends the box's loop, and with it the MessageBox call below, which would otherwise
            // wait for a person.
            box->done(QMessageBox::Ok);
        });
        return false;
    };
    MessageBox(owner, "Text", "Titel", MB_OK);
    platform::hooks().messageBox = saved;
    QApplication::setStyle(QStyleFactory::create(styleName));
    return labels;
}

} // namespace seam

// ---- the layer's calls that only tests make ------------------------------------------------------------------

bool DestroyWindow(Handle window) { return platform::destroyWindow(window); }

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return platform::postMessage(window, message, wParam, lParam);
}

// Only a positive result counts as started. The number itself is dropped.
bool StartProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    return platform::startProgram(program, arguments, reason) > 0;
}
