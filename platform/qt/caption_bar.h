// The title bar a dialog draws itself where the platform plugin's own cannot follow the window's flags:
// on Wayland, where Qt draws the window decorations in the program and puts minimise and maximise on
// every window whatever its flags say. Only the Qt backend's dialogs use it.
#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

class CaptionBar : public QWidget {
public:
    // A bar across the top of window, with its icon, its title and, with withClose, the close box
    // (which closes the window as the window manager's close box does).
    CaptionBar(QWidget *window, bool withClose);

    // Whether the dialogs draw their own title bar under the platform plugin in use (Wayland's).
    static bool wanted();
    // The bar's height for windows of this font.
    static int heightFor(const QFont &font);

    // The close box; nullptr for a bar without one.
    QToolButton *closeBox() const { return close_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QToolButton *close_ = nullptr;
};

} // namespace platform
