// A dialog's own title bar (see caption_bar.h): the icon, the title and the close box, nothing else, and
// dragging it moves the window as the compositor moves windows.
#include "platform/qt/caption_bar.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace platform {

// Draws a strip from its window's live state: title, icon, font and activation are read again at
// each paint, and only the optional close button is kept. The constructor takes the bar's height
// from the window's font, so that font must be set first, and derives the button's size from the
// height. Title changes trigger a repaint; a left press hands the drag to the window system.
CaptionBar::CaptionBar(QWidget *window, bool withClose) : QWidget(window)
{
    setObjectName(QStringLiteral("captionBar"));
    setFixedHeight(heightFor(window->font()));
    setAutoFillBackground(false);
    if (withClose) {
        close_ = new QToolButton(this);
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);   // the Tab order is the template's alone
        close_->setAccessibleName(QStringLiteral("Schließen"));
        const int side = height() - 6;
        close_->setFixedSize(side, side);
        // A cross in the text's colour, as the window title bars around it draw theirs.
        QPixmap cross(side / 2, side / 2);
        cross.fill(Qt::transparent);
        QPainter painter(&cross);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.drawLine(1, 1, cross.width() - 2, cross.height() - 2);
        painter.drawLine(1, cross.height() - 2, cross.width() - 2, 1);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        close_->setIcon(QIcon(cross));
        close_->setIconSize(cross.size());
        // Goes through the window's closeEvent, where TemplateDialog sends IDCANCEL and stays open
        // unless its procedure ends it.
        connect(close_, &QToolButton::clicked, window, &QWidget::close);
    }
    connect(window, &QWidget::windowTitleChanged, this, [this] { update(); });
}

// The prefix also matches variants such as "wayland-egl".
bool CaptionBar::wanted() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

int CaptionBar::heightFor(const QFont &font) { return QFontMetrics(font).height() + 12; }

void CaptionBar::paintEvent(QPaintEvent *)
{
    QWidget *window = this->window();
    // Placed here because the bar gets its final width only after construction.
    if (close_)
        close_->move(width() - close_->width() - 4, (height() - close_->height()) / 2);
    QPainter painter(this);
    const bool active = window->isActiveWindow();
    painter.fillRect(rect(), palette().color(active ? QPalette::Active : QPalette::Inactive, QPalette::Window).darker(108));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    const int iconSide = height() - 10;
    int left = 6;
    if (const QIcon icon = window->windowIcon(); !icon.isNull()) {
        icon.paint(&painter, QRect(left, (height() - iconSide) / 2, iconSide, iconSide));
        left += iconSide + 6;
    }
    const int right = close_ ? close_->width() + 8 : 6;
    // Reserving the wider side twice keeps the title centred on the whole bar. With a height of
    // 29, left is 6 + 19 + 6 = 31 and right 23 + 8 = 31, so a 300-pixel bar leaves 238.
    const int room = std::max(0, width() - 2 * std::max(left, right));
    const QFont font = window->font();
    painter.setFont(font);
    painter.setPen(palette().color(active ? QPalette::Active : QPalette::Inactive, QPalette::WindowText));
    const QString title = QFontMetrics(font).elidedText(window->windowTitle(), Qt::ElideRight, room);
    painter.drawText(QRect((width() - room) / 2, 0, room, height()), Qt::AlignCenter, title);
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    // The handle is null until the native window exists.
    if (event->button() == Qt::LeftButton)
        if (QWindow *window = this->window()->windowHandle())
            window->startSystemMove();
    QWidget::mousePressEvent(event);
}

} // namespace platform
