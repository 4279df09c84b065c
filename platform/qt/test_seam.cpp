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
#include <QPointer>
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
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace seam {

namespace {

// The handle is resolved anew at each call; the result is null when it does not belong to a
// template dialog, so callers check it before they use it.
platform::TemplateDialog *dialogOf(const DialogDriver &driver) { return platform::templateDialog(driver.dialog); }

QWidget *controlOf(const DialogDriver &driver, int id)
{
    // Gives null both without a dialog and when the dialog has no control for the id; the driver's
    // methods then do nothing or return an empty answer.
    platform::TemplateDialog *dialog = dialogOf(driver);
    return dialog ? dialog->control(id) : nullptr;
}

// The widget a key press goes to: the one with the focus when it lies in the dialog, else the dialog.
QWidget *keyTarget(const DialogDriver &driver)
{
    QWidget *dialog = platform::widget(driver.dialog);
    QWidget *focus = QApplication::focusWidget();
    // The focus counts only when its top-level window is the dialog itself. A focused widget in
    // another window, or no focus at all, sends the key to the dialog; without a dialog the result
    // is null and pressKey sends nothing.
    if (focus && dialog && focus->window() == dialog)
        return focus;
    return dialog;
}

// Handed to the platform layer by queue::install. It puts the dialog on the queue together with
// closures that raise it, ask whether it has ended and end it with -1. The closures hold a
// reference to the dialog, so they may run only while it exists.
void dialogShown(Handle shown)
{
    platform::TemplateDialog *found = platform::templateDialog(shown);
    if (!found)
        return;
    platform::TemplateDialog &dialog = *found;
    queue::dialogShown(queue::ShownDialog{
        shown, dialog.dialogTemplate().name,
        [&dialog] {
            // Key presses need an active window, since the focus widget belongs to one. The wait
            // lasts at most 1000 ms and its result is dropped, so a window manager that grants no
            // activation delays the test but does not stop it here.
            dialog.activateWindow();
            (void)QTest::qWaitForWindowActive(&dialog, 1000);
        },
        [&dialog] { return dialog.ended(); }, [&dialog] { dialog.end(-1); }});
}

// BM_SETCHECK, which only tests send: the dialog sets the state by the rule every backend shares (2 makes
// a check box a three-state one); a radio button's group then follows as for a click.
bool setCheck(Handle window, unsigned message, WParam wParam, LParam, LResult *result)
{
    // False means the message was not handled, and *result is then left untouched. A handled
    // message sets *result to 0 before the state changes, and the answer is true even when no
    // template dialog is found for the window.
    QWidget *w = platform::widget(window);
    if (message != BM_SETCHECK || !w)
        return false;
    *result = 0;
    if (platform::TemplateDialog *dialog = platform::templateDialog(window))
        dialog->setCheck(w, wParam);
    return true;
}

// The runner links the seam, so every test runs with it: no dialog waits for a person.
const bool installed = (queue::install(), true);

} // namespace

// The qualification is needed: inside a function of namespace queue a bare dialogShown would find
// queue::dialogShown, which takes a ShownDialog, instead of the hook above. The call is repeated
// by the static initializer, runDialog and chooseMenuItem, so it has to bear being made more than
// once.
void queue::install() { installHooks(seam::dialogShown, setCheck); }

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

void DialogDriver::click(int id)
{
    // QTest hands the events to the control itself, so a control covered by another one still gets
    // the click. Whether a person could reach it is told by onTop in controls().
    if (QWidget *control = controlOf(*this, id))
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void DialogDriver::type(int id, const std::string &utf8)
{
    QWidget *control = controlOf(*this, id);
    if (!control)
        return;
    // The click comes first so that the control takes the focus as it would from a person. Text
    // already in an edit field is not cleared; the new characters go in where the click left the
    // cursor.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    // One key press per character, with the character as its text, as a keyboard layout delivers it
    // (QTest::keyClicks knows ASCII keys only).
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Walking code points instead of UTF-16 units keeps a character outside the basic plane in one
    // key press: U+1F600 is a single step here, and its string holds two units.
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        // Printable ASCII takes the plain route, so 'a' (0x61) becomes an ordinary key click.
        // Control characters below 0x20 and everything from 0x80 up need a key and a text given
        // separately.
        if (character < 0x80 && character >= 0x20) {
            QTest::keyClick(control, static_cast<char>(character));
        } else {
            // Qt's key codes up to 0xFF follow Latin-1 capitals, so U+00FC is raised to U+00DC,
            // which is Key_Udiaeresis. U+20AC lies above that range and is sent as Key_unknown;
            // its text alone carries the character.
            const Qt::Key key = character < 0x100 ? static_cast<Qt::Key>(QChar::toUpper(character)) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, control, key, one, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, key, one, Qt::NoModifier);
        }
    }
}

void DialogDriver::paste(int id, const std::string &utf8)
{
    QWidget *control = controlOf(*this, id);
    if (!control)
        return;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    // This replaces what the clipboard held, and the old content is not put back. The text must be
    // set before Ctrl+V, because the control reads the clipboard when it handles that key.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

void DialogDriver::pressEnter() { pressKey(Key::Enter); }

void DialogDriver::pressEscape() { pressKey(Key::Escape); }

namespace {

Qt::Key qtKey(Key key)
{
    // Indexed by the enumerator's value, so the order must match that of Key, and a new Key needs
    // its entry at the same place. The valid values are 0 to 10.
    static constexpr Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Up,     Qt::Key_Down, Qt::Key_Left,
                                       Qt::Key_Right,  Qt::Key_Space,  Qt::Key_Return, Qt::Key_Escape,
                                       Qt::Key_F4,     Qt::Key_F10,    Qt::Key_Alt};
    return keys[static_cast<int>(key)];
}

// A key pressed and released on that widget; Alt alone, as the keyboard delivers it.
void pressOn(QWidget *receiver, Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Alt is its own modifier: it counts as held during the press and no longer at the release.
    // The modifiers argument is ignored on this path.
    if (key == Key::Alt) {
        QTest::keyPress(receiver, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(receiver, Qt::Key_Alt, Qt::NoModifier);
    } else {
        QTest::keyClick(receiver, qtKey(key), modifiers);
    }
}

} // namespace

void DialogDriver::pressKey(Key key, unsigned modifiers)
{
    // Translates the seam's modifier bits one by one, so combinations add up. altF4, for instance,
    // arrives with AltModifier alone and leaves as F4 with Qt::AltModifier.
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & ShiftModifier)
        qtModifiers |= Qt::ShiftModifier;
    if (modifiers & ControlModifier)
        qtModifiers |= Qt::ControlModifier;
    if (modifiers & AltModifier)
        qtModifiers |= Qt::AltModifier;
    if (QWidget *target = keyTarget(*this))
        pressOn(target, key, qtModifiers);
}

void DialogDriver::clickCloseBox()
{
    // A click on the close box the dialog draws itself (Wayland); else the window manager's close request.
    if (platform::TemplateDialog *own = platform::templateDialog(dialog); own && own->captionBar()) {
        // A caption bar without a close box leaves nothing to click, and the method still returns:
        // falling through to close() would shut a dialog that a person could not close this way.
        if (QWidget *box = own->captionBar()->closeBox())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        return;
    }
    if (QWidget *target = platform::widget(dialog))
        target->close();
}

void DialogDriver::altF4() { pressKey(Key::F4, AltModifier); }

bool DialogDriver::isChecked(int id) const
{
    // An unknown id and a control that is no button both read as unchecked. A three-state box that
    // is partly checked reads as checked, as QCheckBox reports it.
    auto *button = qobject_cast<QAbstractButton *>(controlOf(*this, id));
    return button && button->isChecked();
}

int DialogDriver::focusedId() const
{
    platform::TemplateDialog *target = dialogOf(*this);
    QWidget *focus = QApplication::focusWidget();
    if (!target || !focus)
        return noControl;
    // The comparison is by identity, so a focus on a widget nested inside a control, or in another
    // window, gives noControl.
    for (const auto &[id, control] : target->controls())
        if (control == focus)
            return id;
    return noControl;
}

namespace {

Rect rectOf(const QRect &r) { return Rect{r.x(), r.y(), r.width(), r.height()}; }

// The room a control's text needs as it is drawn: labels wrap within their width; check boxes, radio
// buttons and push buttons draw one line beside their indicator or inside their bevel.
QSize textNeed(QWidget *control)
{
    // Without any text the result is a default QSize, which is invalid with -1 for width and
    // height; controls() passes these values on and sets the font height to 0.
    const QFontMetrics metrics(control->font());
    QStyle *style = control->style();
    if (auto *label = qobject_cast<QLabel *>(control)) {
        const QString text = platform::withoutAccessKeys(label->text());
        if (text.isEmpty())
            return QSize();
        // The width is the label's present one and the height is left practically open at 10000,
        // so the result shows how tall the wrapped text becomes. A text twice as long as the label
        // is wide needs at least two lines; a result taller than the control means text is cut
        // off.
        return metrics.boundingRect(QRect(0, 0, control->width(), 10000), int(label->alignment()) | Qt::TextWordWrap, text).size();
    }
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button || button->text().isEmpty())
        return QSize();
    const QString text = platform::withoutAccessKeys(button->text());
    const int width = metrics.horizontalAdvance(text);
    // The indicator and its gap come from the style, because they differ between themes. With an
    // indicator of 16, a gap of 6 and a text of 80 pixels the need is 102 by one line of text.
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
    // The bevel counts for both sides: a frame width of 2 adds 4, so a text of 80 pixels needs 84,
    // and the height grows by the same 4.
    return QSize(width + bevel, metrics.height() + bevel);
}

} // namespace

namespace {

// Every object of the dialog's accessibility tree below it, depth first, with the name of the group
// (the nearest ancestor of the grouping role) each lies in, the dialog's own name outside every group.
struct TreeEntry {
    // Owned by Qt's accessibility cache, not by the entry. It is good only while the widget behind
    // it lives, so the lists are built for one query and then dropped.
    QAccessibleInterface *accessible;
    std::string context;
};

void walk(QAccessibleInterface *parent, const std::string &context, std::vector<TreeEntry> &entries)
{
    const int count = parent->childCount();
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface *child = parent->child(index);
        if (!child)
            continue;
        // The entry is added before the descent, so a group itself carries the context of its
        // surroundings, while its members carry the group's name.
        entries.push_back(TreeEntry{child, context});
        // Only groups are entered. What lies inside another kind of object, such as the rows of a
        // list, gets no entry; with nested groups the innermost name becomes the context.
        if (child->role() == QAccessible::Grouping)
            walk(child, child->text(QAccessible::Name).toStdString(), entries);
    }
}

std::vector<TreeEntry> accessibilityTree(platform::TemplateDialog *dialog)
{
    std::vector<TreeEntry> entries;
    // A missing dialog gives an empty list, so callers need no check of their own. The dialog
    // itself is not an entry; its name serves as the context of the top level.
    if (QAccessibleInterface *accessible = dialog ? QAccessible::queryAccessibleInterface(dialog) : nullptr)
        walk(accessible, accessible->text(QAccessible::Name).toStdString(), entries);
    return entries;
}

} // namespace

std::vector<ControlView> DialogDriver::controls() const
{
    std::vector<ControlView> views;
    platform::TemplateDialog *target = dialogOf(*this);
    if (!target)
        return views;
    // The controls as a screen reader meets them in the dialog's tree, listed in template order.
    const std::vector<TreeEntry> tree = accessibilityTree(target);
    for (const auto &[id, control] : target->controls()) {
        // The init-capture copies the structured binding's pointer into the lambda, as a plain
        // capture of a structured binding is not allowed before C++20. Tree and template are
        // matched by the widget behind the accessible object.
        const auto entry = std::find_if(tree.begin(), tree.end(), [control = control](const TreeEntry &e) {
            return e.accessible->object() == control;
        });
        // A control the accessibility tree does not hold is left out, so the result can be shorter
        // than the template and a position in it need not be the control's position there.
        if (entry == tree.end())
            continue;
        QAccessibleInterface *accessible = entry->accessible;
        ControlView view;
        view.id = id;
        // Relative to the dialog's client area, unlike frame() and client(), which give screen
        // coordinates.
        view.rect = rectOf(QRect(control->mapTo(target, QPoint(0, 0)), control->size()));
        // childAt finds the topmost visible child at the control's centre. A hit on a part inside
        // the control still counts as on top, while a hidden control or one whose centre is
        // covered does not.
        QWidget *hit = target->childAt(control->mapTo(target, control->rect().center()));
        view.onTop = hit == control || control->isAncestorOf(hit);
        const QSize need = textNeed(control);
        view.textWidth = need.width();
        view.textHeight = need.height();
        view.fontHeight = need.isEmpty() ? 0 : QFontInfo(control->font()).pixelSize();
        view.role = roleName(static_cast<int>(accessible->role()));
        view.name = accessible->text(QAccessible::Name).toStdString();
        view.context = entry->context;
        // The relation is asked from the labelled side: it yields the objects that act as label
        // for this control. Only the first is reported, and the field stays at its default without
        // one.
        const auto labels = accessible->relations(QAccessible::Label);
        if (!labels.isEmpty() && labels.front().first)
            view.labelledBy = labels.front().first->text(QAccessible::Name).toStdString();
        views.push_back(view);
    }
    return views;
}

std::vector<ControlView> DialogDriver::groups() const
{
    std::vector<ControlView> views;
    for (const TreeEntry &entry : accessibilityTree(dialogOf(*this))) {
        // Objects with a widget behind them are listed only when they are groups. Entries without
        // a QObject pass whatever their role, as no control in controls() can stand for them.
        if (entry.accessible->object() && entry.accessible->role() != QAccessible::Grouping)
            continue;
        ControlView view;
        view.role = roleName(static_cast<int>(entry.accessible->role()));
        view.name = entry.accessible->text(QAccessible::Name).toStdString();
        view.context = entry.context;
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

bool DialogDriver::hasCaptionBar() const
{
    QWidget *target = platform::widget(dialog);
    // The bar the dialog draws itself is asked first, because the flags below describe only what
    // the window manager is told to draw.
    if (platform::TemplateDialog *own = platform::templateDialog(dialog); own && own->captionBar())
        return true;
    return target && !(target->windowFlags() & Qt::FramelessWindowHint) && (target->windowFlags() & Qt::WindowTitleHint);
}

TitleBarView DialogDriver::titleBar() const
{
    // The self-drawn bar can have a close box but no minimize or maximize box, hence the two fixed
    // false values.
    if (platform::TemplateDialog *own = platform::templateDialog(dialog); own && own->captionBar())
        return TitleBarView{own->captionBar()->closeBox() != nullptr, false, false};   // the one it draws itself
    QWidget *target = platform::widget(dialog);
    // A widget has no QWindow until its native window is created, so a dialog that was never shown
    // gives the default view.
    QWindow *window = target ? target->windowHandle() : nullptr;
    if (!window)
        return TitleBarView{};
    const Qt::WindowFlags flags = window->flags();
    if ((flags & Qt::FramelessWindowHint) || !(flags & Qt::WindowTitleHint))
        return TitleBarView{};
    if (!(flags & Qt::CustomizeWindowHint))   // the window manager's choice: the full set
        return TitleBarView{true, true, true};
    // With the customize hint set, just the named buttons are there: customize, title and close
    // hints together give close true and the other two false.
    return TitleBarView{flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
                        flags.testFlag(Qt::WindowMaximizeButtonHint)};
}

Rect DialogDriver::frame() const
{
    // In screen coordinates and including the window manager's frame, as far as Qt knows it;
    // client() below leaves that frame out.
    QWidget *target = platform::widget(dialog);
    return target ? rectOf(target->frameGeometry()) : Rect{};
}

Rect DialogDriver::client() const
{
    QWidget *target = platform::widget(dialog);
    return target ? rectOf(QRect(target->mapToGlobal(QPoint(0, 0)), target->size())) : Rect{};
}

int DialogDriver::baseUnitX() const
{
    // Worked out from the font the dialog has now, so a change of font shows at once; 0 when the
    // handle has no widget. baseUnitY does the same for the height.
    QWidget *target = platform::widget(dialog);
    return target ? platform::baseUnits(target->font()).width() : 0;
}

int DialogDriver::baseUnitY() const
{
    QWidget *target = platform::widget(dialog);
    return target ? platform::baseUnits(target->font()).height() : 0;
}

bool DialogDriver::saveImage(const std::string &pngPath) const
{
    QWidget *target = platform::widget(dialog);
    // grab() renders the widget itself instead of copying the screen, so other windows in front do
    // not show in the picture, and the window manager's frame is missing from it. False means no
    // widget or a file that could not be written.
    return target && target->grab().save(QString::fromStdString(pngPath), "PNG");
}

int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure)
{
    // The hooks must stand before the dialog is shown, otherwise the queue would not hear of it.
    queue::install();
    return platform::runDialog(dialogTemplate, owner, procedure);
}

bool isEnabled(Handle window)
{
    // Here and in the queries that follow, a handle without a widget answers false, so false alone
    // does not prove that the window exists and is disabled, inactive or hidden.
    QWidget *target = platform::widget(window);
    return target && target->isEnabled();
}

bool isActiveWindow(Handle window)
{
    QWidget *target = platform::widget(window);
    // Asks the top-level window, so the handle of a control inside it works too.
    return target && target->window()->isActiveWindow();
}

bool isVisible(Handle window)
{
    QWidget *target = platform::widget(window);
    return target && target->isVisible();
}

bool isNormalState(Handle window)
{
    QWidget *target = platform::widget(window);
    // Tests the state bits only; a hidden window with none of them set also counts as normal.
    return target && !(target->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

Handle ownerOf(Handle window)
{
    QWidget *target = platform::widget(window);
    // Follows the transient parent, which is what the window system is told, and not the widget
    // parent. Both windows need a native window for this; before that the answer is null.
    QWindow *own = target ? target->window()->windowHandle() : nullptr;
    QWindow *owner = own ? own->transientParent() : nullptr;
    // A QWindow does not lead back to its widget, so the top-level widgets are searched for the
    // one that uses it.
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
    // In a main window the central widget is measured, which leaves out the menu bar and other
    // bars around it. Any other window is measured whole, without its frame.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(target); mainWindow && mainWindow->centralWidget())
        target = mainWindow->centralWidget();
    if (!target)
        return Rect{};
    return rectOf(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
}

Rect availableArea(Handle window)
{
    QWidget *target = platform::widget(window);
    // Without a widget the primary screen answers. The available area leaves out what the desktop
    // reserves, such as panels.
    const QScreen *screen = target ? target->screen() : QGuiApplication::primaryScreen();
    return screen ? rectOf(screen->availableGeometry()) : Rect{};
}

std::vector<std::string> menuBarTitles(Handle window)
{
    std::vector<std::string> titles;
    // menuBar() creates an empty bar when the window has none, so the pointer needs no check. The
    // texts keep their '&' access key marks.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window)))
        for (QAction *action : mainWindow->menuBar()->actions())
            if (!action->isSeparator())
                titles.push_back(action->text().toStdString());
    return titles;
}

std::vector<Rect> menuBarTitleRects(Handle window)
{
    std::vector<Rect> rects;
    if (auto *mainWindow = qobject_cast<QMainWindow *>(platform::widget(window)))
        for (QAction *action : mainWindow->menuBar()->actions())
            if (!action->isSeparator()) {
                // In the menu bar's own coordinates. Separators are skipped as in menuBarTitles,
                // so the same index means the same title in both lists.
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
        // The count must go up before the menu is looked at, so that a title without a menu keeps
        // its number. With File, a separator and Edit, index 1 is Edit, the same numbering as in
        // menuBarTitles.
        if (index++ != popupIndex || !entry->menu())
            continue;
        // Separators stay in the list here as "-", so positions differ from those popupItemRect
        // takes, which counts without them.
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
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            // Depth first, and the first match wins. An action that opens a submenu is searched
            // but is itself no match.
            if (QAction *inner = findAction(action->menu(), commandId))
                return inner;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == commandId) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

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
        // Records whether the click really ran the command, so that the fallback below runs it
        // only if needed and not a second time.
        bool triggered = false;
        const auto connection = QObject::connect(item, &QAction::triggered, [&triggered] { triggered = true; });
        // Open the menu bar entry with a click, then click the item in its menu when it lies there.
        const QRect entryRect = bar->actionGeometry(entry);
        if (entryRect.isValid())
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, entryRect.center());
        // An item in a submenu is not among the menu's own actions, so it is not clicked here and
        // is left to trigger() below. The wait gives the pop-up time to appear before the click.
        if (menu->isVisible() && menu->actions().contains(item)) {
            (void)QTest::qWaitForWindowExposed(menu, 1000);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        }
        // Reached for submenu items, and when the click did not open the menu or did not hit.
        // QAction::trigger does nothing for a disabled action, so a disabled item stays without
        // effect.
        if (!triggered)
            item->trigger();
        // The slot refers to a local variable, so it must be gone before this function returns;
        // the action lives on and would otherwise write to a dead stack frame.
        QObject::disconnect(connection);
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
    // Goes straight to the window itself, whatever has the focus, unlike pressOnWindow, which
    // looks for the pop-up or focused widget first.
    if (QWidget *target = platform::widget(window))
        QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
}

Backend backend() { return Backend::Qt; }

// The test's mouse clock starts here, well past every time the seam's own clicks have used (they keep
// apart by more than the double-click time); the seam's next clicks start past the test's.
namespace {
int mouseClockStart = 0;
// The stretch in milliseconds set aside for one test's own times: the times passed to clickAtTime
// have to stay below it to remain earlier than the seam's next clicks.
constexpr int mouseClockRoom = 100000;
}

void startMouseClock()
{
    // With a last click at 5000 and an interval of 500 the test's clock starts at 10000 and the
    // seam's next clicks come after 110000. Neither side can then form a double click with the
    // other.
    mouseClockStart = QTest::lastMouseTimestamp + 10 * QTest::mouseDoubleClickInterval;
    QTest::lastMouseTimestamp = mouseClockStart + mouseClockRoom;
}

bool clickAtTime(int x, int y, int at)
{
    const QPoint global(x, y);
    // The widget is looked up by screen position, so whatever lies on top there gets the click, an
    // open pop-up included. With nothing of this program at that point no event is sent and the
    // answer is false.
    QWidget *under = QApplication::widgetAt(global);
    QWindow *window = under ? under->window()->windowHandle() : nullptr;
    if (!window)
        return false;
    const QPointF local = window->mapFromGlobal(QPointF(global));
    // Handling the press can destroy the window, as when it closes a pop-up. The guarded pointer
    // then turns null and the release is not sent.
    const QPointer<QWindow> target = window;
    // Fed in at window level with a chosen time stamp, so Qt itself picks the widget and decides
    // about double clicks. Calls with 0 and 300 count as 300 ms apart however fast the test runs.
    qt_handleMouseEvent(target, local, QPointF(global), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, mouseClockStart + at);
    // The press has to be worked off before target is tested, since only its handling shows
    // whether the window survives. The release is stamped 40 ms after it.
    QCoreApplication::processEvents();
    if (target)
        qt_handleMouseEvent(target, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, mouseClockStart + at + 40);
    QCoreApplication::processEvents();
    return true;
}

void processEvents()
{
    platform::ensureApplication();
    // The limit of 20 ms keeps a steady stream of events, such as an animation, from holding the
    // test here. The calls after it deliver what was posted meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// ---- what only the Qt edition is tested for ---------------------------------------------------------------

namespace {

// A widget as it is drawn now; empty for none.
Image imageOf(QWidget *widget)
{
    if (!widget)
        return Image{};
    // One fixed format for every platform, so that each pixel reads as 0xAARRGGBB.
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Width and height are in device pixels, with the ratio kept beside them: a control of 100 by
    // 20 at ratio 2 gives 200 by 40, that is 8000 pixels. They are stored row by row, so (x, y)
    // lies at y * width + x.
    Image image{picture.width(), picture.height(), {}, picture.devicePixelRatio()};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            image.pixels.push_back(picture.pixel(x, y));
    return image;
}

} // namespace

Image controlImage(const DialogDriver &driver, int id) { return imageOf(controlOf(driver, id)); }

Image dialogImage(const DialogDriver &driver) { return imageOf(dialogOf(driver)); }

Image controlImageAt(const DialogDriver &driver, std::size_t index)
{
    platform::TemplateDialog *dialog = dialogOf(driver);
    // The index counts the dialog's own control list, not the result of DialogDriver::controls(),
    // which can leave some out. An index past the end gives an empty image.
    return dialog && index < dialog->controls().size() ? imageOf(dialog->controls()[index].second) : Image{};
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
    // Counts as menuBarTitles does: with File, a separator and Help, Help has index 1.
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

void pressOnWindow(Handle window, Key key)
{
    QWidget *target = platform::widget(window);
    if (!target)
        return;
    // The key goes where the keyboard sends it: an open pop-up, else the widget with the focus.
    QWidget *receiver = QApplication::activePopupWidget();
    // A focused widget counts only when it lies in this window; otherwise the window itself takes
    // the key. The pop-up comes before both, whichever window opened it.
    if (!receiver)
        receiver = QApplication::focusWidget() && QApplication::focusWidget()->window() == target
                       ? QApplication::focusWidget() : target;
    pressOn(receiver, key);
    // Lets menus open or close before the test asks for the result, for example with
    // openMenuBarPopup.
    processEvents();
}

int selectedMenuBarTitle(Handle window)
{
    QMenuBar *bar = menuBarOf(window);
    // The active title is the highlighted one, which may be so without its menu being open;
    // openMenuBarPopup answers that second question.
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

namespace {

QMenu *openPopup(Handle window)
{
    // Looks only at menus hanging directly from the bar; with a submenu open, its parent menu is
    // still the answer.
    QMenuBar *bar = menuBarOf(window);
    if (bar)
        for (QAction *action : bar->actions())
            if (action->menu() && action->menu()->isVisible())
                return action->menu();
    return nullptr;
}

// The actions of a menu bar or menu without its separators.
QList<QAction *> entries(const QWidget *menu)
{
    QList<QAction *> found;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            found.push_back(action);
    return found;
}

} // namespace

Image menuBarImage(Handle window) { return imageOf(menuBarOf(window)); }

Image openPopupImage(Handle window) { return imageOf(openPopup(window)); }

Rect menuBarTitleRect(Handle window, int title)
{
    QMenuBar *bar = menuBarOf(window);
    const QList<QAction *> titles = bar ? entries(bar) : QList<QAction *>();
    // Takes the index used by menuBarTitles and answers in the bar's coordinates, matching the
    // picture from menuBarImage. An index out of range gives an empty rectangle.
    return title >= 0 && title < titles.size() ? rectOf(bar->actionGeometry(titles[title])) : Rect{};
}

Rect popupItemRect(Handle window, int item)
{
    QMenu *menu = openPopup(window);
    const QList<QAction *> items = menu ? entries(menu) : QList<QAction *>();
    // Counts items without separators: where menuItemTitles gives Open, "-" and Quit, Quit is 2
    // there but 1 here. The check on items also covers a null menu, since the list is then empty.
    return item >= 0 && item < items.size() ? rectOf(menu->actionGeometry(items[item])) : Rect{};
}

std::vector<std::string> openPopupItemKeys(Handle window)
{
    std::vector<std::string> keys;
    QMenuBar *bar = menuBarOf(window);
    for (QAction *action : bar ? bar->actions() : QList<QAction *>()) {
        QMenu *menu = action->menu();
        QAccessibleInterface *popup = menu && menu->isVisible() ? QAccessible::queryAccessibleInterface(menu) : nullptr;
        // The null test in the condition skips menus that are closed or have no accessible object.
        for (int i = 0; popup && i < popup->childCount(); ++i) {
            QAccessibleInterface *item = popup->child(i);
            QAccessibleActionInterface *actions = item ? item->actionInterface() : nullptr;
            const QStringList bindings = actions ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                                                 : QStringList();
            // Each child gets an entry, empty when it has no key, so that positions keep matching
            // the pop-up's accessible children.
            keys.push_back(bindings.isEmpty() ? std::string() : bindings.front().toStdString());
        }
    }
    return keys;
}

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
        // Only this one hint is changed; all others go on to the wrapped style, so sizes and looks
        // stay those of the application.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::vector<ControlView> messageBoxButtons(Handle owner)
{
    platform::ensureApplication();
    std::vector<ControlView> views;
    // The hook is shared by the whole program, so the former one is kept and put back below. The
    // replacement refers to the local list and must not outlive this call.
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [&views](const std::string &, const std::string &, unsigned) {
        // MessageBox blocks until the box is closed, so the look at it is queued beforehand: the
        // timer fires once the box runs its event loop. done() then ends that loop and lets
        // MessageBox return.
        QTimer::singleShot(0, [&views] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons()) {
                ControlView view;
                view.role = "push button";
                view.name = platform::withoutAccessKeys(button->text()).toStdString();
                view.rect = rectOf(QRect(button->mapTo(box, QPoint(0, 0)), button->size()));
                const QSize need = textNeed(button);
                view.textWidth = need.width();
                view.textHeight = need.height();
                view.fontHeight = QFontInfo(button->font()).pixelSize();
                views.push_back(view);
            }
            box->done(QMessageBox::Ok);
        });
        return false;
    };
    MessageBox(owner, "Text", "Titel", MB_OK);
    platform::hooks().messageBox = saved;
    return views;
}

std::vector<std::string> messageBoxButtonsWithIcons(Handle owner)
{
    platform::ensureApplication();
    // As under a desktop theme that puts icons on standard buttons (the application gets a fresh
    // style of the same kind back afterwards).
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new ButtonIconStyle(QStyleFactory::create(styleName)));
    std::vector<std::string> labels;
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [&labels](const std::string &, const std::string &, unsigned) {
        // Let the box show, then look at it from inside its own loop and close it.
        QTimer::singleShot(0, [&labels] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                if (!button->icon().isNull())
                    labels.push_back(button->text().toStdString());
            box->done(QMessageBox::Ok);
        });
        return false;
    };
    MessageBox(owner, "Text", "Titel", MB_OK);
    platform::hooks().messageBox = saved;
    QApplication::setStyle(QStyleFactory::create(styleName));
    return labels;
}

bool messageBoxShowsWholeText(Handle owner, const std::string &text, const std::string &caption, unsigned type,
                              std::string *why)
{
    platform::ensureApplication();
    bool whole = false;
    // Stays as the reason when the queued check never finds a message box, so a failure is not
    // mistaken for cut-off text.
    std::string said = "no message box was shown";
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [&whole, &said](const std::string &, const std::string &, unsigned) {
        // Let the box show, then look at it from inside its own loop and close it.
        QTimer::singleShot(0, [&whole, &said] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The object name QMessageBox gives to its text label; the label has no public
            // accessor.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            const QScreen *screen = box->screen();
            const QRect frame = box->frameGeometry();
            if (!label) {
                said = "the box has no text label";
            } else if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                         : label->sizeHint().width() > label->width()) {
                said = "the text needs more room than its label has: " + std::to_string(label->width()) + "x" +
                       std::to_string(label->height());
            } else if (screen && !screen->availableGeometry().contains(frame)) {
                said = "the box is not on the screen";
            } else {
                whole = true;
                said.clear();
            }
            box->done(QMessageBox::Ok);
        });
        return false;
    };
    MessageBox(owner, text.c_str(), caption.c_str(), type);
    platform::hooks().messageBox = saved;
    // Written on success too: why is then empty, because the check cleared the text.
    if (why)
        *why = said;
    return whole;
}

} // namespace seam

// ---- the layer's calls that only tests make ------------------------------------------------------------------

bool DestroyWindow(Handle window) { return platform::destroyWindow(window); }

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return platform::postMessage(window, message, wParam, lParam);
}

bool StartProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    // Turns the platform layer's number into yes or no: only a value above zero counts as started.
    return platform::startProgram(program, arguments, reason) > 0;
}
