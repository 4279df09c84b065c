// The control library's look inside the dialogs, drawn by one proxy style from platform/common/look.h:
// the grey face, chiselled frames and lines, raised push buttons with their pictures, recessed check
// squares and radio diamonds, the dotted focus mark. The main window keeps the system's style.
#pragma once

#include <QPalette>

class QStyle;
class QWidget;

namespace platform {

// The one style every dialog and its controls are drawn in; made on first use, after the application.
QStyle *dialogStyle();
// The colours of look.h as a palette: the face, the texts, the fields, the disabled texts.
QPalette dialogPalette();
// Gives a standard push button (by its id) the picture of look.h beside or above its label.
void setButtonPicture(QWidget *button, int id);

} // namespace platform
