// Inside the window system: the Qt side of handles, the dialog class built from a template, the dialog
// font and its base units, and what a screen reader meets in the dialogs and menus (accessibility.cpp).
// Included by platform/*.cpp, the test seam and the platform's own tests only.
//
// What the Qt backend builds itself: the dialogs from the templates of the resource script it reads,
// with the classic dialog manager's keys (Tab in template order, the arrow keys within a group, Enter,
// Esc), the first focus, its radio groups and tab stops, all by the rules of
// platform/common/dialog_manager.h; dialog units on a fixed dialog font; the main window's class, menu
// and icon from the script; the message queue (posted messages, WM_QUIT) over Qt's event loop. The rules
// the Win32 backend applies alike come from platform/common/.
// The dialogs' look is drawn by one proxy style from platform/common/look.h (look_style.h).
// What it leaves to Qt and the system: the main window's look (the Qt style), the window manager's frames
// and close box, the accessibility bridge (AT-SPI) over the tree accessibility.cpp gives it, the
// clipboard, message boxes (QMessageBox), starting programs.
#pragma once

#include "platform/common/button_font.h"
#include "platform/qt/caption_bar.h"
#include "platform/common/control_rules.h"
#include "platform/common/dialog_manager.h"
#include "platform/common/hooks.h"
#include "platform/platform.h"
#include "resources/program_resources.h"

#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;

namespace platform {

// ---- application and handles -----------------------------------------------------------------------------

// Creates the QApplication on first need (with a fixed program name as its only argument).
void ensureApplication();

// Whether the environment names a window system at all (on Linux: a display, Wayland or a Qt platform).
bool displayConfigured();

// Moves a top-level window (and only if it is larger, shrinks it) into the available area of its screen.
void keepOnScreen(QWidget *window);

inline QWidget *widget(Handle handle) { return reinterpret_cast<QWidget *>(handle); }
inline Handle handle(QWidget *widget) { return reinterpret_cast<Handle>(widget); }

// ---- dialog units ---------------------------------------------------------------------------------------

// The font of every dialog: fixed, so that the dialog units and thus the fixed template sizes give the
// same pixels on every machine, and large enough that every text of the script fits its control.
QFont dialogFont();

// The classic base units of a font: x = average width of "A".."Z" "a".."z" (rounded), y = its height.
// Measured once per font.
QSize baseUnits(const QFont &font);

// A rectangle in dialog units as pixels for these base units.
QRect dialogUnitsToPixels(int x, int y, int width, int height, QSize base);

// The text of a template with its access-key markers removed ("&&" stays one "&").
QString withoutAccessKeys(const QString &text);

// ---- the dialog built from a template ---------------------------------------------------------------

struct TemplatePlan;

class TemplateDialog : public QDialog {
public:
    TemplateDialog(const DialogTemplate &dialogTemplate, DialogProc procedure);

    const DialogTemplate &dialogTemplate() const { return template_; }
    // The first control of that id in template order, nullptr when there is none.
    QWidget *control(int id) const;
    // Every control in template order (frames and texts included).
    const std::vector<std::pair<int, QWidget *>> &controls() const { return controls_; }
    // The controls as the dialog manager's rules read them (platform/common/dialog_manager.h): the
    // template's classes and styles, visible, enabled and checked as the widgets are now. WS_TABSTOP
    // starts as the template's; a radio button takes it when checked and loses it when unchecked, as the
    // classic control does, so that Tab enters a radio group at its checked button.
    std::vector<common::DialogItem> items() const;
    // Gives the focus to the first tab stop, as the dialog manager does when WM_INITDIALOG answers TRUE.
    void focusFirst();
    // BM_SETCHECK on one of its controls: the check state and style the shared rule gives (the third
    // state makes a check box a three-state one); a radio button's group follows as for a click.
    void setCheck(QWidget *control, WParam state);

    // The title bar the dialog draws itself (see CaptionBar), nullptr where the window system draws it;
    // the template's client area starts below it.
    CaptionBar *captionBar() const { return captionBar_; }
    int clientTop() const { return captionBar_ ? captionBar_->height() : 0; }
    // The containers of the groups a screen reader announces, in the order of common::controlGroups; none
    // until the groups are made (makeAccessibleGroups).
    const std::vector<QWidget *> &groupContainers() const { return groupContainers_; }
    // Makes the group containers and moves each control into its group's, once: at construction where
    // the accessibility layer is active, else when it becomes active or the dialog's accessible children
    // are first read. Until then no one reads the tree, and the dialog is built and shown without them.
    void makeAccessibleGroups();
    // Draws the dialog in another font: its size and every control's place follow the font's base units.
    void changeFont(const QFont &font);

    // Delivers a message to the dialog procedure; answers what it answers.
    bool send(unsigned message, WParam wParam, LParam lParam);
    void end(int result);
    bool ended() const { return ended_; }
    int endResult() const { return endResult_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void accept() override;

private:
    // The constructor's steps, in order: the window with its flags, font, title and size (answers the
    // font's base units); the controls with their radio groups; the buttons' tab stops and keys; the
    // frames behind what they surround; the edits' labels.
    QSize setUpWindow(const std::vector<common::Control> &controls);
    void buildControls(QSize base, const std::vector<QWidget *> &parents);
    void watchButtons();
    void stackFramesBehind();
    void labelEdits();
    void buildControl(std::size_t index, QSize base, QWidget *parent);
    void command(int id);
    // Carries out the dialog manager's answer to a key pressed with the focus where it is now; false
    // when the key is the focused control's own.
    bool press(common::DialogKey key);
    // A radio button's check changed (by the user or BM_SETCHECK): moves the group's tab stop.
    void radioChecked(QWidget *radio, bool checked);
    std::size_t indexOf(const QWidget *control) const;

    const DialogTemplate &template_;   // outlives the dialog: DialogBox runs it within its call
    DialogProc procedure_;
    std::vector<std::pair<int, QWidget *>> controls_;
    std::vector<std::uint32_t> styles_;   // by template index, with WS_TABSTOP as it stands now
    CaptionBar *captionBar_ = nullptr;
    std::vector<QWidget *> groupContainers_;   // see buildAccessibleGroups
    std::shared_ptr<const TemplatePlan> plan_;   // what its template gives every dialog (dialog.cpp)
    bool groupsMade_ = false;
    bool regrouping_ = false;                  // controls are moving into their containers
    bool ended_ = false;
    int endResult_ = 0;
};

// ---- what a screen reader meets (accessibility.cpp) -----------------------------------------------------

// Installs, once, the accessibility of the dialogs and menus before the first dialog is built.
void installAccessibility();
// A "BorShade" frame or line, which a screen reader passes over as a separator.
class ShadeFrame : public QFrame {
public:
    using QFrame::QFrame;
};
// One container per group of common::controlGroups, each an accessible object of the grouping role named
// by its heading and lying over the whole dialog, so that the controls made in it keep their places; and
// for each control of the template the widget it is to be made in: its group's container, else nullptr
// (the dialog itself).
struct AccessibleGroups {
    std::vector<QWidget *> containers;
    std::vector<QWidget *> parents;
};
AccessibleGroups buildAccessibleGroups(TemplateDialog &dialog, const std::vector<common::Control> &controls);
// Lays the group containers over the dialog and its controls again, after they have moved or been resized.
void fitAccessibleGroups(TemplateDialog &dialog);

// Runs a dialog from a template as DialogBox does with a template of the script.
int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure);

// The dialog a handle belongs to (the dialog itself or one of its controls), nullptr for other windows.
TemplateDialog *templateDialog(Handle handle);

// ---- main windows -------------------------------------------------------------------------------------

// Calls the window procedure of a live main window; *known is false (and 0 answered) for anything else.
LResult windowProcedure(QWidget *window, unsigned message, WParam wParam, LParam lParam, bool *known);

// What PostMessage and DestroyWindow do (test_seam.h); the backend itself posts the menu's commands and
// the quit message, and destroys a window on WM_CLOSE.
bool postMessage(Handle window, unsigned message, WParam wParam, LParam lParam);
bool destroyWindow(Handle window);

// ---- outside programs --------------------------------------------------------------------------------------

// Starts program (a bare name is looked up on PATH) with these arguments, their bytes unchanged, through
// no shell, with standard input from /dev/null; does not wait for it. Gives its process id, or -1 with
// the reason (German) in *reason.
long startProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason);


} // namespace platform
