// The data sheet's write where POSIX systems differ: permissions kept, links written through, and the
// failures that only they have or that only a child process can show (a full device, a removed current
// folder, a user without root's rights, a file-size limit).
#include "core/data_sheet_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sheettest;

TEST_F(FinishDesignTest, ReplacesAnEarlierSheetAndKeepsItsPermissions)
{
    writeFile(dataSheetName, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(dataSheetName, 0640), 0);
    loadHeavyPistolExample();
    ASSERT_TRUE(finishDesign().ok());
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    struct stat info {};
    ASSERT_EQ(::stat(dataSheetName, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Through a link the file it names is replaced and the link stays.
    fs::remove(dataSheetName);
    writeFile("echt.txt", "alt");
    fs::create_symlink("echt.txt", dataSheetName);
    loadHeavyPistolExample();
    ASSERT_TRUE(finishDesign().ok());
    EXPECT_TRUE(fs::is_symlink(dataSheetName));
    EXPECT_EQ(readFile("echt.txt"), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.root()).size(), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Failures

TEST(SheetWriteFailure, OfADeviceOrARemovedFolderIsReportedAndLeavesWhatWasThere)
{
    expectReportedAndNothingChanged({
        {"the disk is full", [] { fs::create_symlink("/dev/full", dataSheetName); }, nullptr, 101,
         "Kein Platz mehr auf dem Datenträger"},
        {"the current folder was removed",
         [] {
             fs::create_directory("weg");
             if (::chdir("weg") != 0 || ::rmdir("../weg") != 0)
                 ADD_FAILURE() << "cannot remove the current folder: " << std::strerror(errno);
         },
         nullptr, 3, "Datei oder Ordner nicht gefunden"},
    });
}

namespace {

struct ChildOutcome {
    int errorNumber = -1;
    std::string reason;
};

// Runs body in a child process, so that what it gives up (root, file size) stays there, and brings
// back the error number and reason of its result.
ChildOutcome runInChild(const std::function<SheetResult()> &body)
{
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const SheetResult r = body();
        const int head[2] = {r.errorNumber, static_cast<int>(r.reason.size())};
        const bool sent = ::write(channel[1], head, sizeof head) == sizeof head &&
                          ::write(channel[1], r.reason.data(), r.reason.size()) ==
                              static_cast<ssize_t>(r.reason.size());
        ::_exit(sent ? 0 : 11);
    }
    ::close(channel[1]);
    int head[2] = {-1, 0};
    if (child > 0 && ::read(channel[0], head, sizeof head) == sizeof head) {
        outcome.errorNumber = head[0];
        outcome.reason.resize(static_cast<std::size_t>(head[1]));
        if (head[1] > 0 && ::read(channel[0], outcome.reason.data(), outcome.reason.size()) != head[1])
            ADD_FAILURE() << "the child's reason was cut short";
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child failed, status " << status;
    return outcome;
}

} // namespace

// A user who may not write: root writes every file, so the case runs in a child that has given up root.
TEST(SheetWriteFailure, RespectsWhatAnUnprivilegedUserMayWrite)
{
    struct Row {
        const char *name;
        mode_t folderMode;
        mode_t sheetMode;
        int errorNumber;
        const char *reason;
        bool replaced;
    };
    const Row rows[] = {
        {"a read-only sheet in a writable folder", 0777, 0444, 5, "Zugriff verweigert", false},
        {"a writable sheet in a read-only folder is written in place", 0555, 0666, 0, "", true},
        {"a read-only sheet in a read-only folder", 0555, 0444, 5, "Zugriff verweigert", false},
    };
    const bool root = ::geteuid() == 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        const std::string old = "alte Daten\r\n";
        writeFile(dataSheetName, old);
        ASSERT_EQ(::chmod(dataSheetName, row.sheetMode), 0);
        ASSERT_EQ(::chmod(scratch.root().c_str(), row.folderMode), 0);

        const auto write = [root] {
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            loadHeavyPistolExample();
            return finishDesign();
        };
        const ChildOutcome outcome = runInChild(write);
        EXPECT_EQ(outcome.errorNumber, row.errorNumber);
        EXPECT_EQ(outcome.reason, row.reason);
        EXPECT_EQ(readFile(dataSheetName), row.replaced ? heavyPistolSheet : old);
        ::chmod(scratch.root().c_str(), 0700);
        EXPECT_EQ(snapshot(scratch.root()).size(), 1u);   // no temporary file left behind
    }
}

// A write that the system cuts short (here by a file-size limit, which binds root too) leaves the
// earlier sheet whole and no temporary file.
TEST(SheetWriteFailure, AWriteCutShortLeavesTheEarlierSheet)
{
    ScratchDir scratch;
    const std::string old = "alte Daten\r\n";
    writeFile(dataSheetName, old);

    const ChildOutcome outcome = runInChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(12);
        loadHeavyPistolExample();
        return finishDesign();
    });
    EXPECT_EQ(outcome.errorNumber, 101);
    EXPECT_EQ(outcome.reason, "Die Datei ist zu groß");
    EXPECT_EQ(readFile(dataSheetName), old);
    EXPECT_EQ(snapshot(scratch.root()).size(), 1u);
}
