// The main window and the program's message queue: window classes, the top-level window with the menu
// of the resource script, and GetMessage/DispatchMessage over Qt's event loop. Menu clicks are posted
// to the queue as WM_COMMAND, so the window procedure runs from the program's own loop, never inside
// the click.
#include "platform/qt/platform_p.h"

#include "platform/common/window_classes.h"
#include "platform/common/screen_fit.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace platform {

namespace {

// The application's style, except that a separator in the menu bar moves what follows it to the right
// end, where the help menu stands, that Alt pressed and released alone selects the menu bar's first
// title, as on Windows, and that the title the keyboard has selected is drawn highlighted.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The style highlights a title only while its pop-up is open. A title selected by F10, a lone
        // Alt or the arrows (the menu bar then holds the keyboard) is drawn the same way, so that the
        // user sees where the keys act.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class MainWindow : public QMainWindow {
public:
    MainWindow(WindowProc procedure, QSize outerSize) : procedure_(procedure), outerSize_(outerSize) {}

    LResult call(unsigned message, WParam wParam, LParam lParam)
    {
        return procedure_ ? procedure_(handle(this), message, wParam, lParam) : DefWindowProc(handle(this), message, wParam, lParam);
    }
    bool inEvent() const { return eventDepth_ > 0; }
    QSize outerSize() const { return outerSize_; }
    bool destroying = false;
    bool framePlaced = false;   // placed once with the window manager's frame known

protected:
    bool event(QEvent *event) override
    {
        ++eventDepth_;
        const bool handled = QMainWindow::event(event);
        --eventDepth_;
        // The window manager's frame arrives some time after the window is shown: once it is there, the
        // window takes its outer size again and is kept on the screen, caption bar included.
        if (!framePlaced && isVisible() && frameGeometry().size() != size()) {
            framePlaced = true;
            QTimer::singleShot(0, this, [this] {
                resize(outerSize_ - (frameGeometry().size() - size()));
                keepOnScreen(this);
            });
        }
        return handled;
    }
    void closeEvent(QCloseEvent *event) override
    {
        // The close box and Alt+F4 send WM_CLOSE; its default processing destroys the window.
        event->ignore();
        if (!destroying)
            call(WM_CLOSE, 0, 0);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Alt+F4 closes the window also where no window manager turns it into a close request.
        if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
            close();
            return;
        }
        // F10 selects the menu bar's first title (or leaves the menu bar again) as a lone Alt does: the
        // menu bar's keyboard filter sees the lone Alt it reacts to.
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
            QObject *bar = menuBar();
            // (An Alt key event answers modifiers() with its own modifier toggled.)
            QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
            bar->eventFilter(this, &altDown);
            QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            bar->eventFilter(this, &altUp);
            return;
        }
        QMainWindow::keyPressEvent(event);
    }

private:
    WindowProc procedure_;
    QSize outerSize_;
    int eventDepth_ = 0;
};

common::ClassRegistry &windowClasses()
{
    static common::ClassRegistry classes;
    return classes;
}

std::set<QWidget *> &liveWindows()
{
    static std::set<QWidget *> windows;
    return windows;
}

// Destroyed windows whose deletion waits until no event handler of theirs runs any more.
std::vector<QWidget *> &destroyedWindows()
{
    static std::vector<QWidget *> windows;
    return windows;
}

common::MessageQueue &messageQueue()
{
    static common::MessageQueue queue;
    return queue;
}

MainWindow *mainWindow(Handle window)
{
    QWidget *w = widget(window);
    if (!w || !liveWindows().count(w))
        return nullptr;
    return static_cast<MainWindow *>(w);
}

void deleteDestroyedWindows()
{
    std::vector<QWidget *> &windows = destroyedWindows();
    for (auto it = windows.begin(); it != windows.end();) {
        if (!static_cast<MainWindow *>(*it)->inEvent()) {
            delete *it;
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
}

QString qText(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

void addMenuItems(QMenu *menu, const std::vector<MenuItemTemplate> &items, MainWindow *window)
{
    for (const MenuItemTemplate &item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.popup) {
            addMenuItems(menu->addMenu(qText(item.text)), item.items, window);
        } else {
            QAction *action = menu->addAction(qText(item.text));
            action->setData(item.id);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, window,
                             [window, id] { postMessage(handle(window), WM_COMMAND, static_cast<WParam>(id), 0); });
        }
    }
}

void buildMenuBar(MainWindow *window, const MenuTemplate &menu)
{
    QMenuBar *bar = window->menuBar();
    auto *style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    for (const MenuItemTemplate &item : menu.items) {
        if (item.popup) {
            // A separator in the menu bar puts the help menu that follows it at the right end.
            if (item.help)
                bar->addSeparator();
            addMenuItems(bar->addMenu(qText(item.text)), item.items, window);
        } else if (!item.separator) {
            QAction *action = bar->addAction(qText(item.text));
            action->setData(item.id);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, window,
                             [window, id] { postMessage(handle(window), WM_COMMAND, static_cast<WParam>(id), 0); });
        }
    }
}

bool fail(std::string *reason, const std::string &text)
{
    if (reason)
        *reason = text;
    return false;
}

bool hasEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

void keepOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const ScreenRect fitted = fitIntoArea({frame.x(), frame.y(), frame.width(), frame.height()},
                                          {area.x(), area.y(), area.width(), area.height()});
    if (fitted.width != frame.width() || fitted.height != frame.height())
        window->resize(window->size() - QSize(frame.width() - fitted.width, frame.height() - fitted.height));
    if (fitted.x != frame.x() || fitted.y != frame.y())
        window->move(fitted.x, fitted.y);
}

bool displayConfigured()
{
    return hasEnvironment("DISPLAY") || hasEnvironment("WAYLAND_DISPLAY") || hasEnvironment("QT_QPA_PLATFORM");
}

LResult windowProcedure(QWidget *window, unsigned message, WParam wParam, LParam lParam, bool *known)
{
    MainWindow *target = mainWindow(handle(window));
    *known = target != nullptr;
    return target ? target->call(message, wParam, lParam) : 0;
}

} // namespace platform

using platform::handle;
using platform::widget;

bool RegisterClass(const WndClass &windowClass, std::string *reason)
{
#if defined(__linux__)
    if (!platform::displayConfigured())
        return platform::fail(reason, "no display to show a window on: neither DISPLAY nor WAYLAND_DISPLAY "
                                      "nor QT_QPA_PLATFORM is set");
#endif
    ParseError error;
    const ResourceScript *script = programResources(&error);
    if (!script)
        return platform::fail(reason, "the resource script does not parse: " + error.file + " line " +
                                          std::to_string(error.line) + ": " + error.reason);
    if (!platform::windowClasses().add(
            windowClass, [script](const std::string &name) { return script->menu(name) != nullptr; }, reason))
        return false;
    platform::ensureApplication();
    return true;
}

Handle CreateWindow(const char *className, const char *title, std::uint32_t style, int x, int y, int width,
                    int height, Handle parent)
{
    (void)style;
    (void)parent;
    const WndClass *found = platform::windowClasses().find(className);
    if (!found)
        return nullptr;
    const WndClass &windowClass = *found;
    platform::ensureApplication();

    auto *window = new platform::MainWindow(windowClass.windowProc, QSize(width, height));
    window->setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto *client = new QWidget(window);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    window->setCentralWidget(client);
    if (!windowClass.menuName.empty())
        if (const ResourceScript *script = programResources())
            if (const MenuTemplate *menu = script->menu(windowClass.menuName))
                platform::buildMenuBar(window, *menu);
    window->move(x, y);
    window->resize(width, height);
    platform::liveWindows().insert(window);
    return handle(window);
}

bool ShowWindow(Handle window, int showMode)
{
    platform::MainWindow *target = platform::mainWindow(window);
    if (!target)
        return false;
    const bool wasVisible = target->isVisible();
    if (showMode == 0) {
        target->hide();
        return wasVisible;
    }
    // The window opens in the normal state whatever mode the program was started with.
    target->showNormal();
    // The size given is the outer size: take off what the window manager's frame adds.
    const QSize frame = target->frameGeometry().size();
    if (frame != target->size() && frame.isValid()) {
        target->resize(target->size() - (frame - target->outerSize()));
        target->framePlaced = true;
    }
    // Placed as asked, then kept within the screen's available area.
    platform::keepOnScreen(target);
    target->raise();
    target->activateWindow();
    return wasVisible;
}

bool UpdateWindow(Handle window)
{
    platform::MainWindow *target = platform::mainWindow(window);
    if (!target)
        return false;
    target->repaint();
    return true;
}

bool platform::destroyWindow(Handle window)
{
    platform::MainWindow *target = platform::mainWindow(window);
    if (!target || target->destroying)
        return false;
    target->destroying = true;
    target->hide();
    target->call(WM_DESTROY, 0, 0);
    platform::liveWindows().erase(target);
    platform::destroyedWindows().push_back(target);
    platform::deleteDestroyedWindows();
    return true;
}

bool GetMessage(Msg *message)
{
    platform::ensureApplication();
    platform::deleteDestroyedWindows();
    std::optional<Msg> taken;
    while (!(taken = platform::messageQueue().take())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::deleteDestroyedWindows();
    }
    const Msg next = *taken;
    if (message)
        *message = next;
    if (next.message == WM_QUIT && platform::hooks().quitTaken)
        platform::hooks().quitTaken(static_cast<int>(next.wParam));
    return next.message != WM_QUIT;
}

bool TranslateMessage(const Msg *message)
{
    (void)message;   // key presses reach the widgets as characters already
    return false;
}

LResult DispatchMessage(const Msg *message)
{
    if (!message)
        return 0;
    platform::MainWindow *target = platform::mainWindow(message->window);
    return target ? target->call(message->message, message->wParam, message->lParam) : 0;
}

bool platform::postMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    platform::messageQueue().post(Msg{window, message, wParam, lParam});
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    return true;
}

void PostQuitMessage(int exitCode)
{
    platform::postMessage(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

LResult DefWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE)
        platform::destroyWindow(window);
    return 0;
}

Handle GetFocus()
{
    if (!QApplication::instance())
        return nullptr;
    return handle(QApplication::focusWidget());
}
