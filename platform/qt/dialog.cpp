// Modal dialogs built from the templates of the resource script, the calls that read their controls
// (GetDlgItem, SendMessage with BM_GETCHECK, GetWindowText) and the message box.
#include "platform/qt/platform_p.h"

#include "platform/common/call_checks.h"
#include "platform/common/template_controls.h"
#include "platform/common/title_bar.h"
#include "platform/qt/caption_bar.h"
#include "platform/qt/look_style.h"
#include "platform/common/screen_fit.h"
#include "resources/win_styles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

using common::ControlKind;

// The dialog manager's key for a key press without modifiers (the keypad's count as none); Tab comes
// through focusNextPrevChild.
std::optional<common::DialogKey> dialogKey(const QKeyEvent &event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up: return common::DialogKey::Up;
    case Qt::Key_Down: return common::DialogKey::Down;
    case Qt::Key_Left: return common::DialogKey::Left;
    case Qt::Key_Right: return common::DialogKey::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter: return common::DialogKey::Enter;
    case Qt::Key_Escape: return common::DialogKey::Escape;
    default: return std::nullopt;
    }
}

Qt::Alignment staticAlignment(std::uint32_t style)
{
    switch (style & common::controlTypeMask) {
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

QString qText(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Check boxes and radio buttons react to a click anywhere in their rectangle, not only on the indicator
// and the text, as the classic controls do.
class TemplateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &position) const override { return rect().contains(position); }
};

class TemplateRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &position) const override { return rect().contains(position); }
};

// Each push button draws its label in the font of the dialog's texts (textFont) where its face has room
// for it (the bevel and one horizontal dialog unit free on each side); only a label that does not fit its
// own button steps down, for that button alone (pushButtonTextSize with its one face).
void fitPushButtonLabels(TemplateDialog &dialog, const QFont &textFont)
{
    const QFont dialogFont = textFont;
    const int spare = 4 + (baseUnits(dialogFont).width() + 3) / 4;   // outline, default border, bevel
    const int preferred = QFontInfo(dialogFont).pixelSize();
    for (const auto &[id, control] : dialog.controls()) {
        auto *button = qobject_cast<QPushButton *>(control);
        if (!button)
            continue;
        const int size = common::pushButtonTextSize(
            preferred, {common::ButtonFace{button->width(), button->text().toStdString()}}, spare,
            [&dialogFont](int pixels, std::string_view label) {
                QFont candidate = dialogFont;
                candidate.setPixelSize(pixels);
                return QFontMetrics(candidate).horizontalAdvance(
                    QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
            });
        if (size == preferred && textFont == dialog.font()) {
            button->setFont(QFont());   // the dialog's
        } else {
            QFont font = dialogFont;
            font.setPixelSize(size);
            button->setFont(font);
        }
    }
}

// A dialog larger than the available area of its screen is drawn in a smaller font of the same family,
// the largest at which its whole frame fits (the dialog units shrink with it); frame is what the window
// manager adds around the dialog, as far as it is known.
void fitFontToScreen(TemplateDialog &dialog, const QScreen *screen, QSize frame)
{
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const DialogTemplate &shape = dialog.dialogTemplate();
    const QFont standard = dialogFont();
    const int preferred = QFontInfo(standard).pixelSize();
    const int size = fittingFontSize(preferred, 6, {area.x(), area.y(), area.width(), area.height()}, [&](int pixels) {
        QFont font = standard;
        font.setPixelSize(pixels);
        const QSize client = dialogUnitsToPixels(0, 0, shape.width, shape.height, baseUnits(font)).size();
        return ScreenSize{client.width() + frame.width(), client.height() + frame.height()};
    });
    QFont font = standard;
    font.setPixelSize(size);
    if (font != dialog.font())
        dialog.changeFont(font);
}

// The top-left corner of the owner's client area on the screen (below its menu bar).
QPoint clientOrigin(QWidget *owner)
{
    if (!owner) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().topLeft() : QPoint(0, 0);
    }
    if (auto *mainWindow = qobject_cast<QMainWindow *>(owner); mainWindow && mainWindow->centralWidget())
        return mainWindow->centralWidget()->mapToGlobal(QPoint(0, 0));
    return owner->mapToGlobal(QPoint(0, 0));
}

} // namespace

// ---- building the dialog ---------------------------------------------------------------------------------

// What a template gives every dialog made from it: the shared rules' view of its controls, each one's
// kind, its text with and without access keys, and for an edit the text that names it.
struct TemplatePlan {
    std::vector<common::Control> shape;
    std::vector<ControlKind> kinds;
    std::vector<QString> texts;
    std::vector<QString> plainTexts;
    std::vector<std::optional<std::size_t>> editLabels;   // by control: the text left of an edit
    std::vector<bool> labelsAnEdit;                       // by control: a text that names an edit

    explicit TemplatePlan(const DialogTemplate &dialogTemplate)
        : shape(common::templateControls(dialogTemplate)), labelsAnEdit(shape.size(), false)
    {
        for (std::size_t i = 0; i < shape.size(); ++i) {
            kinds.push_back(common::controlKind(shape[i].className, shape[i].style));
            texts.push_back(qText(shape[i].text));
            plainTexts.push_back(withoutAccessKeys(texts.back()));
            editLabels.push_back(common::editLabel(shape, i));
            if (editLabels.back())
                labelsAnEdit[*editLabels.back()] = true;
        }
    }
};

namespace {

// The program's own templates live as long as the program: each is worked out once, for every dialog
// made from it. Any other template (a test's own) is worked out for its dialog alone.
std::shared_ptr<const TemplatePlan> planOf(const DialogTemplate &dialogTemplate)
{
    const ResourceScript *script = programResources();
    const std::less<const DialogTemplate *> before;
    if (!script || script->dialogs.empty() || before(&dialogTemplate, script->dialogs.data()) ||
        !before(&dialogTemplate, script->dialogs.data() + script->dialogs.size()))
        return std::make_shared<const TemplatePlan>(dialogTemplate);
    static std::vector<std::shared_ptr<const TemplatePlan>> plans(script->dialogs.size());
    std::shared_ptr<const TemplatePlan> &plan = plans[static_cast<std::size_t>(&dialogTemplate - script->dialogs.data())];
    if (!plan)
        plan = std::make_shared<const TemplatePlan>(dialogTemplate);
    return plan;
}

} // namespace

TemplateDialog::TemplateDialog(const DialogTemplate &dialogTemplate, DialogProc procedure)
    : QDialog(nullptr), template_(dialogTemplate), procedure_(procedure), plan_(planOf(dialogTemplate))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    installAccessibility();
    const QSize base = setUpWindow(plan_->shape);
    // Where a screen reader listens, the group containers first, so that each control is made in its own
    // at once: moving a made control into another parent costs as much as making it. Elsewhere the dialog
    // goes without them until the tree is read (makeAccessibleGroups): they cost a sixth of its opening.
    std::vector<QWidget *> parents;
    if (QAccessible::isActive()) {
        AccessibleGroups groups = buildAccessibleGroups(*this, plan_->shape);
        groupContainers_ = std::move(groups.containers);
        parents = std::move(groups.parents);
        groupsMade_ = true;
    }
    buildControls(base, parents);
    watchButtons();
    stackFramesBehind();
    labelEdits();
    for (QWidget *container : groupContainers_)
        container->raise();   // over the controls outside every group; its mask lets through what is not its own
    fitAccessibleGroups(*this);
}

void TemplateDialog::makeAccessibleGroups()
{
    if (groupsMade_)
        return;
    groupsMade_ = true;
    AccessibleGroups groups = buildAccessibleGroups(*this, plan_->shape);
    if (groups.containers.empty())
        return;
    groupContainers_ = std::move(groups.containers);
    // The controls move in template order, so that each container stacks its own as the template does,
    // and the keyboard stays where it is (a moving control is hidden for a moment, which would send the
    // focus on along the tab chain).
    const QPointer<QWidget> focus = focusWidget();
    regrouping_ = true;
    for (std::size_t i = 0; i < controls_.size() && i < groups.parents.size(); ++i)
        if (QWidget *container = groups.parents[i])
            controls_[i].second->setParent(container);
    regrouping_ = false;
    stackFramesBehind();
    // A container made after the dialog was shown waits to be shown itself; the controls in it show with it.
    for (QWidget *container : groupContainers_)
        if (container->isHidden())
            container->show();
    fitAccessibleGroups(*this);
    if (focus && focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

QSize TemplateDialog::setUpWindow(const std::vector<common::Control> &controls)
{
    // The title bar offers what the style gives (the templates' WS_CAPTION | WS_SYSMENU | DS_MODALFRAME:
    // the title and the close box, no minimise, no maximise), told to every platform plugin alike.
    // Where the plugin's own title bar shows boxes regardless (Wayland), the dialog draws its own.
    const common::TitleBar bar = common::dialogTitleBar(template_.style, !template_.caption.empty());
    const bool ownCaptionBar = bar.caption && CaptionBar::wanted();
    if (ownCaptionBar) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else if (bar.caption) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (bar.close)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (bar.minimise)
            flags |= Qt::WindowMinimizeButtonHint;
        if (bar.maximise)
            flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }

    QFont font = dialogFont();
    if (!template_.fontName.empty()) {
        font = QFont(qText(template_.fontName));
        if (template_.fontSize > 0)
            font.setPointSize(template_.fontSize);
    }
    setFont(font);
    setStyle(dialogStyle());
    setPalette(dialogPalette());
    const QSize base = baseUnits(font);

    // A dialog without a caption bar is still named, by its first text, for screen readers.
    setWindowTitle(qText(template_.caption.empty() ? common::nameWithoutCaption(controls) : template_.caption));
    setObjectName(qText(template_.name));
    const QSize client = dialogUnitsToPixels(0, 0, template_.width, template_.height, base).size();
    if (ownCaptionBar) {
        captionBar_ = new CaptionBar(this, bar.close);
        captionBar_->setGeometry(0, 0, client.width(), captionBar_->height());
    }
    setFixedSize(client + QSize(0, clientTop()));
    return base;
}

void TemplateDialog::changeFont(const QFont &font)
{
    setFont(font);
    const QSize base = baseUnits(font);
    const QSize client = dialogUnitsToPixels(0, 0, template_.width, template_.height, base).size();
    setFixedSize(client + QSize(0, clientTop()));
    if (captionBar_)
        captionBar_->setGeometry(0, 0, client.width(), captionBar_->height());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlTemplate &control = template_.controls[i];
        QWidget *widget = controls_[i].second;
        if (qobject_cast<QPushButton *>(widget))
            widget->setFont(QFont());   // the dialog's again, until the labels are fitted anew
        widget->setGeometry(
            dialogUnitsToPixels(control.x, control.y, control.width, control.height, base).translated(0, clientTop()));
    }
    fitAccessibleGroups(*this);
    // The base units round to whole pixels, which at a smaller font can leave a text less room than at
    // the dialog's own: the texts then take the largest smaller size of the font at which each fits.
    auto textsFit = [this] {
        for (const auto &[id, widget] : controls_) {
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                if (!label->text().isEmpty() && label->heightForWidth(label->width()) > label->height())
                    return false;
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget);
                       button && !qobject_cast<QPushButton *>(widget) && button->sizeHint().width() > button->width()) {
                return false;
            }
        }
        return true;
    };
    QFont text = font;
    for (; text.pixelSize() > 6; text.setPixelSize(text.pixelSize() - 1)) {
        for (const auto &[id, widget] : controls_)
            if (!qobject_cast<QPushButton *>(widget))
                widget->setFont(text == font ? QFont() : text);
        if (textsFit())
            break;
    }
    fitPushButtonLabels(*this, text);   // the buttons' labels no larger than the texts around them
}

void TemplateDialog::buildControls(QSize base, const std::vector<QWidget *> &parents)
{
    QButtonGroup *radioGroup = nullptr;
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        const ControlTemplate &control = template_.controls[i];
        if (i == 0 || (control.style & WS_GROUP))
            radioGroup = nullptr;   // a new group range opens here
        buildControl(i, base, i < parents.size() && parents[i] ? parents[i] : this);
        if (plan_->kinds[i] == ControlKind::RadioButton) {
            auto *radio = static_cast<QRadioButton *>(controls_.back().second);
            if (!radioGroup) {
                radioGroup = new QButtonGroup(this);
                radioGroup->setExclusive(true);
            }
            // The group decides which buttons exclude each other; a button in a group ignores the
            // others of its parent. It stays auto-exclusive, which makes it a radio button to a screen reader.
            radioGroup->addButton(radio);
        }
    }
}

void TemplateDialog::watchButtons()
{
    // A checked radio button is the tab stop of its group; the dialog watches the buttons' keys, so
    // that the arrow keys move within the group as the classic dialog manager moves them.
    styles_.resize(template_.controls.size());
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        styles_[i] = template_.controls[i].style;
        QWidget *widget = controls_[i].second;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->installEventFilter(this);
            if (plan_->kinds[i] == ControlKind::RadioButton)
                connect(button, &QAbstractButton::toggled, this,
                        [this, button](bool checked) { radioChecked(button, checked); });
        }
    }
}

void TemplateDialog::stackFramesBehind()
{
    // Frames lie behind everything they surround. The tab chain is the creation order, which is the
    // template order; controls without a tab stop take no Tab focus (see buildControl).
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        if (common::isFrameOrLine(plan_->kinds[i]))
            controls_[i].second->lower();
    }
}

void TemplateDialog::labelEdits()
{
    // Every edit is named by the text that stands left of it on its row, which shows its access key
    // (made with it, see buildControl).
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        const std::optional<std::size_t> label = plan_->editLabels[i];
        if (!label)
            continue;
        static_cast<QLabel *>(controls_[*label].second)->setBuddy(controls_[i].second);
        controls_[i].second->setAccessibleName(plan_->plainTexts[*label]);
    }
}

void TemplateDialog::buildControl(std::size_t index, QSize base, QWidget *parent)
{
    const ControlTemplate &control = template_.controls[index];
    const QString &text = plan_->texts[index];
    const QString &plain = plan_->plainTexts[index];
    const bool tabStop = control.style & WS_TABSTOP;
    QWidget *widget = nullptr;

    const ControlKind kind = plan_->kinds[index];
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        // The standard OK and Cancel buttons carry their own labels, whatever the template says.
        const char *face = common::standardFace(control.className, control.style, control.id);
        const QString label = face ? QString::fromUtf8(face) : text;
        auto *button = new QPushButton(label, parent);
        setButtonPicture(button, control.id);
        button->setAutoDefault(true);
        button->setDefault(kind == ControlKind::DefaultPushButton);
        button->setAccessibleName(withoutAccessKeys(label));
        widget = button;
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::ThreeStateCheckBox: {
        auto *box = new TemplateCheckBox(text, parent);
        box->setTristate(false);
        box->setAccessibleName(plain);
        widget = box;
        break;
    }
    case ControlKind::RadioButton: {
        auto *radio = new TemplateRadioButton(text, parent);
        radio->setAccessibleName(plain);
        widget = radio;
        break;
    }
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Other: {
        // A text that names an edit shows its access key, which takes the keyboard to the edit.
        auto *label = new QLabel(plan_->labelsAnEdit[index] ? text : plain, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(staticAlignment(control.style));
        label->setAccessibleName(plain);
        widget = label;
        break;
    }
    case ControlKind::Frame:
    case ControlKind::HorizontalLine:
    case ControlKind::VerticalLine: {
        auto *frame = new ShadeFrame(parent);
        frame->setFrameShape(kind == ControlKind::Frame ? QFrame::Panel
                             : kind == ControlKind::HorizontalLine ? QFrame::HLine : QFrame::VLine);
        frame->setFrameShadow(QFrame::Sunken);
        widget = frame;
        break;
    }
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(true);
        edit->setMaxLength(INT_MAX);
        // As Windows' one-line EDIT: of a pasted (or dropped) text only what comes before its first line
        // break stays, and before its first NUL (where the system's clipboard text ends). Typing gives
        // neither, so one found after an edit came in with what was just inserted, which ends at the cursor.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            const auto lineBreak = std::find_if(text.begin(), text.end(),
                                                [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; });
            const qsizetype cut = lineBreak == text.end() ? -1 : lineBreak - text.begin();
            const int end = edit->cursorPosition();
            if (cut < 0 || cut >= end)
                return;
            edit->setSelection(static_cast<int>(cut), end - static_cast<int>(cut));
            edit->insert(QString());
        });
        widget = edit;
        break;
    }
    }

    widget->setStyle(dialogStyle());
    const bool interactive = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget);
    widget->setFocusPolicy(!interactive ? Qt::NoFocus : tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (control.style & WS_DISABLED)
        widget->setEnabled(false);
    widget->setGeometry(dialogUnitsToPixels(control.x, control.y, control.width, control.height, base).translated(0, clientTop()));
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const int id = control.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { command(id); });
    }
    controls_.emplace_back(control.id, widget);
}

std::size_t TemplateDialog::indexOf(const QWidget *control) const
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].second == control)
            return i;
    return controls_.size();
}

std::vector<common::DialogItem> TemplateDialog::items() const
{
    std::vector<common::DialogItem> items;
    items.reserve(controls_.size());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const QWidget *widget = controls_[i].second;
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        items.push_back(common::DialogItem{template_.controls[i].className, styles_[i], controls_[i].first,
                                           widget->isVisibleTo(this), widget->isEnabled(),
                                           button && button->isChecked()});
    }
    return items;
}

void TemplateDialog::focusFirst()
{
    if (const std::size_t first = common::firstFocus(items()); first < controls_.size())
        controls_[first].second->setFocus(Qt::TabFocusReason);
}

void TemplateDialog::radioChecked(QWidget *radio, bool checked)
{
    const std::size_t index = indexOf(radio);
    if (index >= styles_.size())
        return;
    const auto setCheckStyle = [this](std::size_t at, bool check) {
        styles_[at] = common::setCheck(template_.controls[at].className, styles_[at], check ? 1 : 0).style;
    };
    setCheckStyle(index, checked);
    // Checking an automatic radio button unchecks the other automatic ones of its group, and each of
    // them gives up its tab stop with its check.
    if (checked)
        for (const std::size_t other : common::uncheckedWith(items(), index))
            setCheckStyle(other, false);
}

void TemplateDialog::setCheck(QWidget *control, WParam state)
{
    const std::size_t index = indexOf(control);
    if (index >= styles_.size())
        return;
    const common::SetCheckAnswer answer = common::setCheck(template_.controls[index].className, styles_[index], state);
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        styles_[index] = answer.style;
        if (answer.state == 2)
            box->setTristate(true);
        box->setCheckState(answer.state == 1 ? Qt::Checked : answer.state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->isCheckable()) {
        // An exclusive group never lets its chosen button go by itself; BM_SETCHECK may.
        QButtonGroup *group = button->group();
        const bool exclusive = group && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        if (answer.state != 1) {
            if (exclusive)
                group->setExclusive(false);
            button->setAutoExclusive(false);
        }
        button->setChecked(answer.state == 1);
        button->setAutoExclusive(autoExclusive);
        if (exclusive)
            group->setExclusive(true);
        radioChecked(button, answer.state == 1);
    }
}

QWidget *TemplateDialog::control(int id) const
{
    for (const auto &[controlId, widget] : controls_)
        if (controlId == id)
            return widget;
    return nullptr;
}

// ---- messages ------------------------------------------------------------------------------------------

bool TemplateDialog::send(unsigned message, WParam wParam, LParam lParam)
{
    return procedure_ ? procedure_(handle(this), message, wParam, lParam) : false;
}

void TemplateDialog::command(int id)
{
    if (ended_)
        return;
    send(WM_COMMAND, static_cast<WParam>(id) & 0xFFFF, reinterpret_cast<LParam>(control(id)));
}

void TemplateDialog::end(int result)
{
    if (ended_)
        return;
    ended_ = true;
    endResult_ = result;
    QDialog::done(result);
}

bool TemplateDialog::press(common::DialogKey key)
{
    const common::KeyAnswer answer = common::keyAnswer(items(), indexOf(focusWidget()), key);
    if (!answer.handled)
        return false;
    const bool backwards = key == common::DialogKey::ShiftTab || key == common::DialogKey::Up ||
                           key == common::DialogKey::Left;
    if (answer.focus < controls_.size())
        controls_[answer.focus].second->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // A click as the mouse gives it: the control's own command (an automatic radio button chosen).
    if (answer.click < controls_.size())
        if (auto *button = qobject_cast<QAbstractButton *>(controls_[answer.click].second))
            button->click();
    if (answer.command)
        command(answer.command);
    return true;
}

void TemplateDialog::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (const auto key = dialogKey(*event); key && (*key == common::DialogKey::Escape || *key == common::DialogKey::Enter)) {
        press(*key);
        return;
    }
    if (event->key() == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        close();   // what the window manager does for Alt+F4 where there is one
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TemplateDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys reach the dialog manager first for every button (an edit keeps them for its
    // cursor): Up and Left go to the previous control of the group, Down and Right to the next.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched == focusWidget()) {
        const auto key = dialogKey(*static_cast<QKeyEvent *>(event));
        const bool arrow = key && *key != common::DialogKey::Enter && *key != common::DialogKey::Escape;
        if (arrow && press(*key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateDialog::closeEvent(QCloseEvent *event)
{
    // Closing is the Cancel command; the dialog goes only when its procedure ends it.
    command(IDCANCEL);
    if (ended_)
        event->accept();
    else
        event->ignore();
}

bool TemplateDialog::focusNextPrevChild(bool next)
{
    if (regrouping_)
        return true;   // a control moving into its group's container, not a Tab
    // Tab walks the controls with a tab stop in template order: every radio button of a group while
    // none is checked, else only the checked one.
    press(next ? common::DialogKey::Tab : common::DialogKey::ShiftTab);
    return true;
}

void TemplateDialog::reject() { command(IDCANCEL); }

void TemplateDialog::accept() { command(IDOK); }

void TemplateDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (windowFlags() & Qt::FramelessWindowHint) {
        // No caption bar and no window-manager frame: the dialog draws its own modal frame.
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), false);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TemplateDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A modal dialog is never minimised. Its title bar offers no minimise box and its hints allow none,
    // but a window manager may minimise it all the same (openbox does, with the owner: the whole program
    // would be gone, with no window left to bring it back); it comes back at once, over its owner.
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized) || ended_)
        return;
    QTimer::singleShot(0, this, [this] {
        if (ended_ || !(windowState() & Qt::WindowMinimized))
            return;
        if (QWindow *window = windowHandle(); window && window->transientParent()) {
            QWindow *owner = window->transientParent();
            owner->setWindowStates(owner->windowStates() & ~Qt::WindowMinimized);
            owner->show();
        }
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
}

TemplateDialog *templateDialog(Handle handle)
{
    QWidget *w = widget(handle);
    if (!w)
        return nullptr;
    return dynamic_cast<TemplateDialog *>(w->window());
}

// ---- a click begun before a dialog was shown ----------------------------------------------------------

// A double click on OK must not act in the next dialog, whose control under the pointer would otherwise
// take its second click. The presses of a double or triple click form one series (each press within the
// double-click time and distance of the one before, with the same button, by the window system's clock);
// a dialog takes nothing of a series that began before it was shown (press, double click, release, the
// moves between), as Windows' buttons act only on a press made in them. A series begun in the dialog,
// and the pointer's mere moves, reach it as ever.
class ClickSeries : public QObject {
public:
    // The one watcher of the application, made on first use (and again for a later application).
    static ClickSeries &watch()
    {
        static QPointer<ClickSeries> series;
        if (!series) {
            series = new ClickSeries(qApp);
            qApp->installEventFilter(series);
        }
        return *series;
    }
    // Notes that dialog is about to be shown: the series running now is not for it.
    void showing(QDialog &dialog) { dialog.setProperty(seriesBeforeShow, QVariant::fromValue(presses_)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType())
            return false;   // a window's events, once each, before Qt hands them to its widgets
        auto *window = static_cast<QWindow *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            note(*static_cast<QMouseEvent *>(event));
            const QDialog *dialog = dialogOf(window);
            const QVariant before = dialog ? dialog->property(seriesBeforeShow) : QVariant();
            const bool dropped = before.isValid() && seriesStart_ <= before.value<quint64>();
            window->setProperty(droppingSeries, dropped);
            return dropped;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return window->property(droppingSeries).toBool();
        case QEvent::MouseMove:
            return static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton &&
                   window->property(droppingSeries).toBool();
        default:
            return false;
        }
    }

private:
    using QObject::QObject;
    static constexpr const char *seriesBeforeShow = "varnholtClickSeriesBeforeShow";
    static constexpr const char *droppingSeries = "varnholtDroppingClickSeries";

    static const QDialog *dialogOf(const QWindow *window)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return qobject_cast<const QDialog *>(top);
        return nullptr;
    }

    void note(const QMouseEvent &press)
    {
        const QStyleHints *hints = QGuiApplication::styleHints();
        const qint64 since = static_cast<qint64>(press.timestamp()) - static_cast<qint64>(lastTime_);
        const bool continues = presses_ > 0 && press.button() == lastButton_ && since >= 0 &&
                               since < hints->mouseDoubleClickInterval() &&
                               (press.globalPosition() - lastPosition_).manhattanLength() <=
                                   hints->mouseDoubleClickDistance();
        ++presses_;
        if (!continues)
            seriesStart_ = presses_;
        lastTime_ = press.timestamp();
        lastPosition_ = press.globalPosition();
        lastButton_ = press.button();
    }

    quint64 presses_ = 0;       // every press so far, numbered from 1
    quint64 seriesStart_ = 0;   // the number of the press that began the running series
    quint64 lastTime_ = 0;
    QPointF lastPosition_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
};

// ---- running a dialog ----------------------------------------------------------------------------------

// Once a modal dialog or box has ended, the keyboard goes back to its owner; without a window manager
// nothing else would give the owner the input focus again.
// A window with no control of its own to take the keyboard (the main window) takes it itself, so that a
// screen reader names the window by its title, not an unnamed client area or nothing.
static void giveBackFocus(QWidget *ownerWidget)
{
    if (ownerWidget && ownerWidget->isVisible()) {
        ownerWidget->raise();
        ownerWidget->activateWindow();
        if (!ownerWidget->focusWidget() || ownerWidget->focusWidget() == ownerWidget) {
            if (ownerWidget->focusPolicy() == Qt::NoFocus)
                ownerWidget->setFocusPolicy(Qt::ClickFocus);
            ownerWidget->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure)
{
    ensureApplication();
    QWidget *ownerWidget = widget(owner) ? widget(owner)->window() : nullptr;
    // A top-level window of its own, tied to the owner as its transient parent: disabling the owner
    // then leaves the dialog usable.
    TemplateDialog dialog(dialogTemplate, procedure);
    fitPushButtonLabels(dialog, dialog.font());
    // Until the dialog is shown, its frame is taken to be its owner's (the caption bar of the same window
    // manager); without an owner or a caption, none.
    const bool captioned = !(dialog.windowFlags() & Qt::FramelessWindowHint);
    fitFontToScreen(dialog, ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen(),
                    ownerWidget && captioned ? ownerWidget->frameGeometry().size() - ownerWidget->size() : QSize());
    const QSize base = baseUnits(dialog.font());
    dialog.move(clientOrigin(widget(owner)) +
                dialogUnitsToPixels(dialogTemplate.x, dialogTemplate.y, 0, 0, base).topLeft());
    keepOnScreen(&dialog);   // as the dialog manager keeps a dialog on the screen
    if (ownerWidget) {
        dialog.winId();
        if (QWindow *window = dialog.windowHandle(); window && ownerWidget->windowHandle())
            window->setTransientParent(ownerWidget->windowHandle());
    }

    const bool defaultFocus = dialog.send(WM_INITDIALOG, 0, 0);
    if (dialog.ended())
        return dialog.endResult();
    if (defaultFocus)
        dialog.focusFirst();

    const bool ownerWasEnabled = ownerWidget && ownerWidget->isEnabled();
    if (ownerWasEnabled)
        ownerWidget->setEnabled(false);
    // Once shown, again with the window manager's frame, which the dialog has only then.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (dialog.frameGeometry().size() != dialog.size())
            fitFontToScreen(dialog, dialog.screen(), dialog.frameGeometry().size() - dialog.size());
        keepOnScreen(&dialog);
    });
    if (hooks().dialogShown) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (!dialog.ended() && hooks().dialogShown)
                hooks().dialogShown(handle(&dialog));
        });
    }
    // The focus mark shows from the start, not only after the first Tab, as keyboard users expect; the
    // mark is set once the dialog is shown, since showing and activating it clear it again.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget *focus = dialog.focusWidget())
            focus->update();
    });
    ClickSeries::watch().showing(dialog);
    dialog.exec();
    if (ownerWasEnabled)
        ownerWidget->setEnabled(true);
    giveBackFocus(ownerWidget);
    return dialog.ended() ? dialog.endResult() : -1;
}

} // namespace platform

using platform::templateDialog;
using platform::widget;

int DialogBox(const char *templateName, Handle owner, DialogProc procedure)
{
    const ResourceScript *script = programResources();
    const DialogTemplate *dialogTemplate = script && templateName ? script->dialog(templateName) : nullptr;
    if (!dialogTemplate)
        return -1;
    return platform::runDialog(*dialogTemplate, owner, procedure);
}

bool EndDialog(Handle dialog, int result)
{
    platform::TemplateDialog *target = templateDialog(dialog);
    if (!target || widget(dialog) != target)
        return false;
    target->end(result);
    return true;
}

Handle GetDlgItem(Handle dialog, int id)
{
    platform::TemplateDialog *target = templateDialog(dialog);
    if (!target || widget(dialog) != target)
        return nullptr;
    return platform::handle(target->control(id));
}

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (const auto first = platform::common::sendMessageFirst(window, message, wParam, lParam, platform::hooks().sendMessage))
        return *first;
    QWidget *w = widget(window);
    if (message == BM_GETCHECK) {
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            // Qt counts a tick as 2 (Qt::Checked); the classic answer for it is 1.
            switch (box->checkState()) {
            case Qt::Checked: return BST_CHECKED;
            case Qt::PartiallyChecked: return BST_INDETERMINATE;
            default: return BST_UNCHECKED;
            }
        }
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            return button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return 0;
    }
    if (platform::TemplateDialog *dialog = templateDialog(window); dialog && w == dialog)
        return dialog->send(message, wParam, lParam) ? 1 : 0;
    bool known = false;
    const LResult result = platform::windowProcedure(w, message, wParam, lParam, &known);
    return known ? result : 0;
}

int GetWindowText(Handle window, char *buffer, int room)
{
    if (const auto first = platform::common::windowTextFirst(window, buffer, room))
        return *first;
    QWidget *w = widget(window);
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        text = edit->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else
        text = w->windowTitle();
    const QByteArray utf8 = text.toUtf8();
    return platform::common::copyWindowText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                            buffer, room);
}

int MessageBox(Handle owner, const char *text, const char *caption, unsigned type)
{
    const platform::common::MessageBoxTexts texts = platform::common::messageBoxTexts(text, caption);
    const std::string &body = texts.text;
    const std::string &title = texts.caption;
#if defined(__linux__)
    if (!platform::displayConfigured() && !QApplication::instance()) {
        // No window can be shown: the message goes to standard error instead of being lost.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        return IDOK;
    }
#endif
    platform::ensureApplication();
    if (platform::common::messageBoxAnswered(texts, type, platform::hooks().messageBox))
        return IDOK;
    // The icon bits of the type (MB_ICONMASK), with the two icons platform.h does not name.
    constexpr unsigned iconMask = 0xF0, iconQuestion = 0x20, iconWarning = 0x30;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & iconMask) {
    case MB_ICONSTOP: icon = QMessageBox::Critical; break;
    case iconQuestion: icon = QMessageBox::Question; break;
    case iconWarning: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    // A box without an owner hands the keyboard back to whichever window had it before.
    QWidget *ownerWindow = widget(owner) ? widget(owner)->window() : nullptr;
    QWidget *returnTo = ownerWindow ? ownerWindow : QApplication::activeWindow();
    QMessageBox box(icon, QString::fromUtf8(title.c_str()), QString::fromUtf8(body.c_str()), QMessageBox::Ok,
                    ownerWindow);
    // The style's icons on standard buttons (a green arrow on OK) are on no button of the dialogs, and the
    // labels are drawn in the dialogs' font.
    const QFont buttonFont = platform::dialogFont();
    for (QAbstractButton *button : box.buttons()) {
        button->setIcon(QIcon());
        button->setFont(buttonFont);
    }
    platform::ClickSeries::watch().showing(box);
    box.exec();
    platform::giveBackFocus(returnTo);
    return IDOK;
}
