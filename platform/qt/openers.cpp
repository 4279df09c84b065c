// Outside programs on POSIX systems: the text editor and the help opened through the desktop's opener
// (xdg-open; open on macOS), started with an argument list and never through a shell, its end noticed
// from the event loop. Paths stay the system's bytes in here, so a folder name that is no UTF-8 reaches
// the opener as it stands.
#include "platform/files.h"
#include "platform/qt/file_url.h"
#include "platform/qt/platform_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char **environ;

namespace platform {

long startProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    // A name without a slash is looked up on PATH, a path is started as it stands.
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (reason)
            *reason = error == ENOENT ? "„" + program + "“ wurde nicht gefunden"
                                      : "„" + program + "“ ließ sich nicht starten: " + std::strerror(error);
        return -1;
    }
    return child;
}

std::string fileUrl(std::string_view path, std::string_view fragment)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    if (!fragment.empty()) {
        url += '#';
        url += fragment;
    }
    return url;
}

namespace {

// How a child ended, in words for the user; "" when it ended well.
std::string failureOf(const std::string &program, int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? std::string()
                                        : "„" + program + "“ endete mit dem Status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "„" + program + "“ wurde durch das Signal " + std::to_string(WTERMSIG(status)) + " beendet";
    return std::string();
}

// Watches the child from the event loop, polled without waiting, and reports a failed end through failed.
void watch(long child, const std::string &program, Handle owner, const std::string &file, OpenFailed failed)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QPointer<QWidget> ownerWindow(widget(owner));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, child, program, ownerWindow, file, failed] {
        int status = 0;
        const pid_t ended = ::waitpid(static_cast<pid_t>(child), &status, WNOHANG);
        if (ended == 0)
            return;   // still running
        timer->stop();
        timer->deleteLater();
        if (ended < 0)
            return;   // reaped elsewhere: nothing to tell
        const std::string failure = failureOf(program, status);
        if (!failure.empty() && failed)
            failed(ownerWindow ? handle(ownerWindow.data()) : nullptr, file, failure);
    });
    timer->start(50);
}

// Starts the opener on these arguments and watches it.
bool startOpener(const std::string &program, const std::vector<std::string> &arguments, Handle owner,
                 const std::string &file, OpenFailed failed, std::string *reason)
{
    ensureApplication();
    const long child = startProgram(program, arguments, reason);
    if (child < 0)
        return false;
    watch(child, program, owner, file, failed);
    return true;
}

} // namespace

} // namespace platform

bool OpenDataSheetInEditor(Handle owner, const std::string &name, OpenFailed failed, std::string *reason)
{
    const std::string path = platform::reachableFile(name).native();
    const std::string shown = DataSheetDisplayName(name);
#if defined(__APPLE__)
    return platform::startOpener("open", {"-t", path}, owner, shown, failed, reason);
#else
    return platform::startOpener("xdg-open", {path}, owner, shown, failed, reason);
#endif
}

bool HelpDocumentExists(const std::string &name)
{
    return platform::isRegularFile(findHelpFile(GetProgramDirectory(), name));
}

std::string HelpDocumentDisplayName(const std::string &name)
{
    return platform::shownPath(findHelpFile(GetProgramDirectory(), name));
}

bool OpenHelp(Handle owner, const std::string &name, const std::string &topic, OpenFailed failed,
              std::string *reason)
{
    const std::filesystem::path document = findHelpFile(GetProgramDirectory(), name);
    const std::string url = platform::fileUrl(document.native(), topic);
#if defined(__APPLE__)
    return platform::startOpener("open", {url}, owner, platform::shownPath(document), failed, reason);
#else
    return platform::startOpener("xdg-open", {url}, owner, platform::shownPath(document), failed, reason);
#endif
}
