// tests/shell/shell_fixture.h: the program's main window, started as main starts it, in a temporary
// working folder, with recording stand-ins for the programs it starts: on POSIX systems a fake "xdg-open"
// first on PATH; on Windows record_arguments.exe as notepad.exe of a Windows folder of the test's own and
// as the user's handler of ".html" files. Each start leaves its arguments in a file of calls_.
#pragma once

#include "platform/test_seam.h"
#include "shell/shell.h"

#include "resources/resource_ids.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "platform/win32/test_seam_win32.h"
#else
#include <cerrno>
#include <sys/wait.h>
#endif

namespace shelltest {

namespace fs = std::filesystem;
using testsupport::utf8;

// Folder names that a command line or a shell would take apart; the program must hand the sheet's path
// over whole. Windows allows neither '"' nor '|', '<', '>' in a name, and has its own syntax ('%', '^').
inline const std::vector<std::string> &awkwardFolderNames()
{
    static const std::vector<std::string> names = {
        "daten",
        "mit Leer zeichen",
#ifdef _WIN32
        "it's; echo x",
        "%PATH% !PATH! ^& & (x) $HOME",
        "Jürgen & Co 100% ^ Ω",
        "Größe Ä ß 武器",
#else
        "it's \"quoted\"; echo x",
        "$(touch INJECTED) `touch INJECTED` $HOME",
        "Größe Ä ß 武器 & | > <",
#endif
    };
    return names;
}

inline std::string percentDecoded(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What one start of the help viewer asked for: the document (UTF-8 path) and the topic. The viewer of
// POSIX systems gets a file: URL with the topic as its fragment; Windows' shell opens the document
// itself, which takes no fragment.
struct HelpRequest {
    bool understood = false;
    std::string file;
    std::string fragment;
};
#ifdef _WIN32
inline constexpr bool viewerTakesTopic = false;
#else
inline constexpr bool viewerTakesTopic = true;
#endif

inline HelpRequest helpRequestOf(const std::string &argument)
{
    HelpRequest request;
#ifdef _WIN32
    request.understood = !argument.empty();
    request.file = argument;
#else
    const std::string prefix = "file://";
    const std::size_t hash = argument.find('#');
    request.understood = argument.rfind(prefix, 0) == 0;
    if (request.understood) {
        request.file = percentDecoded(argument.substr(prefix.size(), hash - prefix.size()));
        request.fragment = hash == std::string::npos ? "" : argument.substr(hash + 1);
    }
#endif
    return request;
}

inline std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Ends the test process when a test waits far longer than any path of the program needs, so a fault
// that keeps the message loop waiting shows as a failure instead of a hang.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_condition_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "shell test: no progress for %lld s, giving up\n",
                               static_cast<long long>(limit.count()));
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_condition_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_condition_;
    bool done_ = false;
    std::thread thread_;
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::make_unique<testsupport::TemporaryFolder>("varnholt-shell");
        root_ = folder_->path();
        fakeBin_ = root_ / "bin";
        calls_ = root_ / "calls";
        work_ = root_ / "work";
        fs::create_directories(fakeBin_);
        fs::create_directories(calls_);
        fs::create_directories(work_);
        installFakeViewer(fakeBin_);
        oldDirectory_ = fs::current_path();
        fs::current_path(work_);

        seam::reset();
        ASSERT_TRUE(startShell());
        ASSERT_NE(mainWindowHandle, nullptr);
    }

    void TearDown() override
    {
        waitForStartedPrograms();
        if (!windowClosed_ && mainWindowHandle) {
            DestroyWindow(mainWindowHandle);
            Msg message;
            while (GetMessage(&message)) {   // takes the quit message that the destruction posted
            }
        }
        mainWindowHandle = nullptr;
        seam::reset();
        fs::current_path(oldDirectory_);
        restoreViewers();
        folder_.reset();
    }

#ifdef _WIN32
    // The recorder as notepad.exe of a Windows folder of the test's own, and as the ".html" handler.
    void installFakeViewer(const fs::path &folder)
    {
        fs::copy_file(testsupport::recordingProgram(), folder / "notepad.exe");
        testsupport::setEnvironment(testsupport::recordFolderVariable, utf8(calls_));
        seam::setWindowsDirectory(utf8(folder));
        htmlViewer_ = std::make_unique<testsupport::FileTypeHandler>(".html", folder / "notepad.exe");
        ASSERT_TRUE(htmlViewer_->active()) << "no handler for .html could be registered";
    }

    // No text editor in the Windows folder, and a help viewer that does not exist.
    void removeViewers()
    {
        const fs::path empty = root_ / "empty";
        fs::create_directory(empty);
        seam::setWindowsDirectory(utf8(empty));
        htmlViewer_.reset();
        htmlViewer_ = std::make_unique<testsupport::FileTypeHandler>(".html", empty / "fehlt.exe");
    }

    // Windows' shell starts the viewers apart from the program, which watches none of them.
    void waitForStartedPrograms() {}

    void restoreViewers()
    {
        seam::setWindowsDirectory("");
        htmlViewer_.reset();
        testsupport::unsetEnvironment(testsupport::recordFolderVariable);
    }
#else
    // A viewer script first on PATH that writes its arguments, one per line, into a file of its own in
    // calls_.
    void installFakeViewer(const fs::path &folder)
    {
        const fs::path script = folder / "xdg-open";
        writeFile(script, "#!/bin/sh\n"
                          "f='" + calls_.string() + "'/$$\n"
                          "printf '%s\\n' \"$@\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.call\"\n");
        fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        oldPath_ = testsupport::environment("PATH");
        testsupport::setEnvironment("PATH", fakeBin_.string() + testsupport::pathListSeparator + oldPath_);
    }

    // No viewer anywhere on PATH.
    void removeViewers()
    {
        const fs::path empty = root_ / "empty";
        fs::create_directory(empty);
        testsupport::setEnvironment("PATH", empty.string());
    }

    void restoreViewers() { testsupport::setEnvironment("PATH", oldPath_); }

    // Runs the event loop until every program the test started has ended and its watch has taken its
    // end, so that no opener of this test runs on in a folder that is gone and reports its failure into
    // the next test. The watches alone reap the test's children: none left means none watched.
    void waitForStartedPrograms()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            siginfo_t ended{};
            if (waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0) {
                if (errno == EINTR)
                    continue;
                EXPECT_EQ(errno, ECHILD) << std::strerror(errno);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a program the test started is still running or was never reaped";
                break;
            }
            seam::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        seam::processEvents();
    }
#endif

    // Every finished start of the viewer so far: the argument lists.
    std::vector<std::vector<std::string>> viewerCalls() const
    {
        std::vector<std::vector<std::string>> calls;
        for (const fs::directory_entry &entry : fs::directory_iterator(calls_)) {
            if (entry.path().extension() != ".call")
                continue;
            // Under Wine the record's new name shows a moment before the rename lets go of the file, and
            // in that moment it cannot be opened: such a record is read at the next look.
            std::ifstream record(entry.path(), std::ios::binary);
            if (!record)
                continue;
            std::istringstream lines(std::string(std::istreambuf_iterator<char>(record), {}));
            std::vector<std::string> arguments;
            for (std::string line; std::getline(lines, line);)
                arguments.push_back(line);
            calls.push_back(arguments);
        }
        return calls;
    }

    // The viewer runs detached: waits, bounded, until count starts have finished.
    std::vector<std::vector<std::string>> waitForViewerCalls(std::size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<std::vector<std::string>> calls = viewerCalls();
        while (calls.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            calls = viewerCalls();
        }
        return calls;
    }

    // Runs the program's own loop until it is idle again (false) or the quit message ends it (true).
    // Idle means: a marker posted after the last dispatched message came back with nothing before it.
    bool pumpMessages()
    {
        constexpr unsigned marker = WM_NULL;
        LParam latest = ++markerCount_;
        PostMessage(nullptr, marker, 0, latest);
        Msg message;
        while (GetMessage(&message)) {
            if (message.window == nullptr && message.message == marker) {
                if (message.lParam == latest)
                    return false;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessage(&message);
            latest = ++markerCount_;
            PostMessage(nullptr, marker, 0, latest);
        }
        return true;
    }

    // "&Ende" answered with OK: the loop ends and the program would end with the quit message's code.
    void endProgram()
    {
        seam::expectDialog("ENDE", [](seam::DialogDriver &dialog) { dialog.click(IDOK); });
        seam::chooseMenuItem(mainWindowHandle, IDM_EXIT);
        runMessageLoop();
    }

    fs::path root_, fakeBin_, calls_, work_;
    bool windowClosed_ = false;

private:
    std::unique_ptr<testsupport::TemporaryFolder> folder_;
    std::string oldPath_;
    std::unique_ptr<testsupport::FileTypeHandler> htmlViewer_;
    fs::path oldDirectory_;
    LParam markerCount_ = 0;
    Watchdog watchdog_{std::chrono::seconds(120)};
};

} // namespace shelltest
