// The data sheet's write where POSIX systems differ: permissions kept, links written through but not
// one that another user planted in a shared folder, the sheet and its folder synced to the disk, a
// temporary name no one foresees, a folder path longer than the system takes whole, and the failures
// that only they have or that only a child process can show (a full device, a removed current folder, a
// user without root's rights, a file-size limit).
#include "core/data_sheet_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dlfcn.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sheettest;

// ---------------------------------------------------------------------------------------------------
// What the write asks of the system: the test runner's own fsync, rename and renameat stand before the C
// library's, note each call while a test listens, and pass it on.

namespace {

std::vector<std::string> *systemCalls = nullptr;

// The file behind a descriptor, as the system names it.
std::string fileOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlink(link, target, PATH_MAX);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "fd " + std::to_string(fd);
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Listens to the system calls for its lifetime.
class SystemCallLog {
public:
    SystemCallLog() { systemCalls = &calls; }
    ~SystemCallLog() { systemCalls = nullptr; }
    std::vector<std::string> calls;
};

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (systemCalls)
        systemCalls->push_back("fsync " + fileOf(fd));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    if (systemCalls)
        systemCalls->push_back(std::string("rename ") + from + " " + to);
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    if (systemCalls)
        systemCalls->push_back(std::string("rename ") + from + " " + to);
    return real(fromFolder, from, toFolder, to);
}

namespace {

// The calls noted whose text starts with head, by position.
std::vector<std::size_t> callsOf(const std::vector<std::string> &calls, const std::string &head)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(head, 0) == 0)
            found.push_back(i);
    return found;
}

std::string joined(const std::vector<std::string> &calls)
{
    std::string text;
    for (const std::string &call : calls)
        text += call + "\n";
    return text;
}

} // namespace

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

// Before the rename the new sheet is on the disk, and after it its folder, so that a power cut brings
// back neither the earlier sheet nor leaves the temporary file.
TEST_F(FinishDesignTest, TheSheetReachesTheDiskBeforeTheRenameAndItsFolderAfter)
{
    writeFile(dataSheetName, "alt");
    loadHeavyPistolExample();
    SystemCallLog log;
    ASSERT_TRUE(finishDesign().ok());
    const auto renames = callsOf(log.calls, "rename ");
    ASSERT_EQ(renames.size(), 1u) << joined(log.calls);
    std::istringstream words(log.calls[renames[0]]);
    std::string verb, from, to;
    words >> verb >> from >> to;
    const std::string folder = testsupport::utf8(fs::canonical(scratch.path()));
    EXPECT_EQ(to, dataSheetName);
    const auto fileSyncs = callsOf(log.calls, "fsync " + folder + "/" + from);
    ASSERT_EQ(fileSyncs.size(), 1u) << joined(log.calls);
    EXPECT_LT(fileSyncs[0], renames[0]);
    const auto folderSyncs = callsOf(log.calls, "fsync " + folder);
    EXPECT_TRUE(std::find_if(folderSyncs.begin(), folderSyncs.end(), [&](std::size_t i) {
                    return i > renames[0] && log.calls[i] == "fsync " + folder;
                }) != folderSyncs.end())
        << joined(log.calls);
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
}

// The temporary file's name follows from nothing another user can know: names planted in advance (here
// every name the process id would give) do not stop the write, and no two writes use the same one.
TEST_F(FinishDesignTest, TheTemporaryNameCannotBeForeseen)
{
    const std::string guessed = std::string(dataSheetName) + ".~" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 100; ++n)
        writeFile(guessed + std::to_string(n), "");
    std::vector<std::string> used;
    for (int write = 0; write < 2; ++write) {
        loadHeavyPistolExample();
        SystemCallLog log;
        const SheetResult result = finishDesign();
        ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason;
        const auto renames = callsOf(log.calls, "rename ");
        ASSERT_EQ(renames.size(), 1u) << joined(log.calls);
        std::istringstream words(log.calls[renames[0]]);
        std::string verb, from;
        words >> verb >> from;
        EXPECT_NE(from.rfind(guessed, 0), 0u) << from;
        used.push_back(from);
    }
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.root()).size(), 101u);   // what was planted, and the sheet
}

// Every system error that can reach the user is told in German, never in the C library's words.
TEST(SystemErrorReason, IsGermanForEverySystemError)
{
    for (int error = 1; error < 134; ++error) {
        SCOPED_TRACE(error);
        const std::string reason = systemErrorReason(error);
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason, std::strerror(error));
    }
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
    std::vector<std::string> calls;   // what the write asked of the system
};

// Reads exactly size bytes into text; false when the pipe gives fewer.
bool readAll(int fd, std::string &text, std::size_t size)
{
    text.resize(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = ::read(fd, text.data() + done, size - done);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Runs body in a child process, so that what it gives up (root, file size) stays there, and brings
// back the error number and reason of its result and the system calls it made.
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
        SystemCallLog log;
        const SheetResult r = body();
        const std::string calls = joined(log.calls);
        const std::size_t head[3] = {static_cast<std::size_t>(r.errorNumber), r.reason.size(), calls.size()};
        const std::string message = std::string(reinterpret_cast<const char *>(head), sizeof head) + r.reason + calls;
        ::_exit(::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 11);
    }
    ::close(channel[1]);
    std::string head, calls;
    std::size_t sizes[3] = {0, 0, 0};
    if (child > 0 && readAll(channel[0], head, sizeof sizes)) {
        std::memcpy(sizes, head.data(), sizeof sizes);
        outcome.errorNumber = static_cast<int>(sizes[0]);
        if (!readAll(channel[0], outcome.reason, sizes[1]) || !readAll(channel[0], calls, sizes[2]))
            ADD_FAILURE() << "the child's answer was cut short";
        for (std::size_t start = 0, end; (end = calls.find('\n', start)) != std::string::npos; start = end + 1)
            outcome.calls.push_back(calls.substr(start, end - start));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child failed, status " << status;
    return outcome;
}

// Gives up root in a child process: the user nobody.
void becomeNobody()
{
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(10);
}

} // namespace

// A link named like the sheet is followed no further than the system's protection of shared folders
// would follow it, whatever the machine's own setting (fs.protected_symlinks): in a sticky folder that
// all may write, a link that belongs neither to the user nor to the folder's owner is refused, and the
// file it points to stays as it was. Root may follow any link, so the user is nobody, in a child.
TEST(SheetWriteLinks, AreFollowedNoFurtherThanTheProtectionOfSharedFolders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's link needs root";
    constexpr uid_t user = 65534, other = 4242;
    struct Row {
        const char *name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    };
    const Row rows[] = {
        {"another user's link in a shared sticky folder", 01777, 0, other, false},
        {"another user's link in the user's own shared sticky folder", 01777, user, other, false},
        {"the folder owner's link in a shared sticky folder", 01777, 0, 0, true},
        {"the user's own link in a shared sticky folder", 01777, 0, user, true},
        {"another user's link in a shared folder without the sticky bit", 0777, 0, other, true},
        {"another user's link in a sticky folder not all may write", 01775, 0, other, true},
        {"the user's own link in the user's own folder", 0755, user, user, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        ASSERT_EQ(::chmod(scratch.root().c_str(), 0755), 0);
        fs::create_directory("ziel");
        const std::string old = "# des Benutzers eigene Datei\n";
        writeFile("ziel/echt.txt", old);
        ASSERT_EQ(::chown("ziel", user, user), 0);
        ASSERT_EQ(::chown("ziel/echt.txt", user, user), 0);
        fs::create_directory("ordner");
        ASSERT_EQ(::chown("ordner", row.folderOwner, row.folderOwner), 0);
        ASSERT_EQ(::chmod("ordner", row.folderMode), 0);
        const std::string link = "ordner/" + std::string(dataSheetName);
        fs::create_symlink(fs::current_path() / "ziel" / "echt.txt", link);
        ASSERT_EQ(::lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        const auto before = snapshot(scratch.path() / "ziel");

        const ChildOutcome outcome = runInChild([] {
            becomeNobody();
            if (::chdir("ordner") != 0)
                ::_exit(13);
            loadHeavyPistolExample();
            return finishDesign();
        });
        EXPECT_TRUE(fs::is_symlink(link));
        if (row.followed) {
            EXPECT_EQ(outcome.errorNumber, 0) << outcome.reason;
            EXPECT_EQ(readFile("ziel/echt.txt"), heavyPistolSheet);
            EXPECT_EQ(snapshot(scratch.path() / "ziel").size(), 1u);
        } else {
            EXPECT_EQ(outcome.errorNumber, 5);
            EXPECT_NE(outcome.reason.find("Verknüpfung"), std::string::npos) << outcome.reason;
            EXPECT_EQ(snapshot(scratch.path() / "ziel"), before);
        }
        EXPECT_EQ(snapshot(scratch.path() / "ordner").size(), 1u);   // no temporary file left in either
    }
}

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
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        const std::string old = "alte Daten\r\n";
        writeFile(dataSheetName, old);
        ASSERT_EQ(::chmod(dataSheetName, row.sheetMode), 0);
        ASSERT_EQ(::chmod(scratch.root().c_str(), row.folderMode), 0);

        const ChildOutcome outcome = runInChild([] {
            becomeNobody();
            loadHeavyPistolExample();
            return finishDesign();
        });
        EXPECT_EQ(outcome.errorNumber, row.errorNumber);
        EXPECT_EQ(outcome.reason, row.reason);
        EXPECT_EQ(readFile(dataSheetName), row.replaced ? heavyPistolSheet : old);
        if (row.replaced) {
            // Rewritten in place, it cannot be all-or-nothing; it is on the disk before success is told.
            const std::string sheet = testsupport::utf8(fs::canonical(dataSheetName));
            EXPECT_EQ(callsOf(outcome.calls, "fsync " + sheet).size(), 1u) << joined(outcome.calls);
        }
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
