// tests/shell/shell_fixture.h: the program's main window, started as main starts it, in a temporary
// working folder, with a fake "xdg-open" first on PATH that records the arguments of every start.
#pragma once

#include "platform/test_seam.h"
#include "shell/shell.h"

#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace shelltest {

namespace fs = std::filesystem;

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
        char pattern[] = "/tmp/varnholt-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fakeBin_ = root_ / "bin";
        calls_ = root_ / "calls";
        work_ = root_ / "work";
        fs::create_directories(fakeBin_);
        fs::create_directories(calls_);
        fs::create_directories(work_);
        installFakeViewer(fakeBin_);

        const char *path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (fakeBin_.string() + ":" + oldPath_).c_str(), 1);
        oldDirectory_ = fs::current_path();
        fs::current_path(work_);

        seam::reset();
        ASSERT_TRUE(startShell());
        ASSERT_NE(mainWindowHandle, nullptr);
    }

    void TearDown() override
    {
        if (!windowClosed_ && mainWindowHandle) {
            DestroyWindow(mainWindowHandle);
            Msg message;
            while (GetMessage(&message)) {   // takes the quit message that the destruction posted
            }
        }
        mainWindowHandle = nullptr;
        seam::reset();
        fs::current_path(oldDirectory_);
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A viewer script that writes its arguments, one per line, into a file of its own in calls_.
    void installFakeViewer(const fs::path &folder)
    {
        const fs::path script = folder / "xdg-open";
        writeFile(script, "#!/bin/sh\n"
                          "f='" + calls_.string() + "'/$$\n"
                          "printf '%s\\n' \"$@\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.call\"\n");
        fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }

    // Every finished start of the viewer so far: the argument lists.
    std::vector<std::vector<std::string>> viewerCalls() const
    {
        std::vector<std::vector<std::string>> calls;
        for (const fs::directory_entry &entry : fs::directory_iterator(calls_)) {
            if (entry.path().extension() != ".call")
                continue;
            std::istringstream lines(readFile(entry.path()));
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
    std::string oldPath_;
    fs::path oldDirectory_;
    LParam markerCount_ = 0;
    Watchdog watchdog_{std::chrono::seconds(120)};
};

} // namespace shelltest
