// The one QApplication of the program, created on first need, and the dialog font with the dialog
// units it defines: the measures every dialog template is laid out in.
#include "platform/qt/platform_p.h"

#include "platform/common/dialog_units.h"
#include "resources/embedded_files.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt ends the process when it cannot load a window-system plug-in (no display reachable, say), which
// happens when the first window class is registered; say so as a failed registration and leave with a
// failure code instead of an abort and a core dump.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive)) {
        const QByteArray text = message.toLocal8Bit();
        std::fprintf(stderr, "Can not Register Class: no window can be shown: %s\n", text.constData());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

void ensureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "varnholt";
    static char *argv[] = {name, nullptr};
    previousHandler = qInstallMessageHandler(messageHandler);
    static QApplication *application = new QApplication(argc, argv);
    installAccessibility();
    // The desktop finds the program's entry by this name (Wayland's application id, the launcher's
    // StartupWMClass "varnholt" matches the window's class as X11 gets it from the program name), and
    // every window shows the program's icon, ICON_1 of the resources, as in the Windows edition.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnholt.Varnholt"));
    const std::string_view icon = embeddedFile("varnholt.ico");
    QPixmap picture;
    if (picture.loadFromData(reinterpret_cast<const uchar *>(icon.data()), static_cast<uint>(icon.size()), "ICO"))
        application->setWindowIcon(QIcon(picture));
}

QFont dialogFont()
{
    // DejaVu Sans ships with every Debian desktop; at 14 pixels its base units are 9 x 17, close to the
    // classic 8 x 16 of the system font, and every text of the script fits its control.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize baseUnits(const QFont &font)
{
    // By the font itself: its key is a string built anew on every call, which cost more than the look-up.
    static QHash<QFont, QSize> measured;
    if (const auto found = measured.constFind(font); found != measured.constEnd())
        return *found;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The height of a line as Qt lays text out (ascent plus descent, rounded up), so that the classic
    // 8 units of a one-line text hold one line.
    const QSize base((width + 26) / 52, qCeil(QFontMetricsF(font).height()));
    measured.insert(font, base);
    return base;
}

QRect dialogUnitsToPixels(int x, int y, int width, int height, QSize base)
{
    const common::PixelRect r = common::dialogUnitsToPixels(x, y, width, height, {base.width(), base.height()});
    return QRect(r.x, r.y, r.width, r.height);
}

QString withoutAccessKeys(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string plain = common::withoutAccessKeys(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size()));
}


} // namespace platform
