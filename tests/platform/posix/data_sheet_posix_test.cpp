// The data sheet's write where POSIX systems differ: permissions kept, links written through but none
// that another user planted in a shared folder anywhere on the way, only a regular file ever written (a
// pipe, a device or a socket refused), the sheet and its folder synced to the disk, a temporary name no
// one foresees, and the failures that only they have or that only a child process can show (a full
// disk, a removed current folder, a user without root's rights, a file-size limit).
#include "core/data_sheet_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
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
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sheettest;

// ---------------------------------------------------------------------------------------------------
// What the write asks of the system: the test runner's own fsync, rename and renameat stand before the C
// library's, note each call while a test listens, and pass it on. Its faccessat runs a test's action
// first, once, where a test needs something to change between the write's look and its open.

namespace {

std::vector<std::string> *systemCalls = nullptr;
std::function<void()> beforeAccessCheck;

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

extern "C" int faccessat(int folder, const char *name, int mode, int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, int, int)>("faccessat");
    if (beforeAccessCheck) {
        const std::function<void()> action = std::move(beforeAccessCheck);
        beforeAccessCheck = nullptr;
        action();
    }
    return real(folder, name, mode, flags);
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

TEST(SheetWriteFailure, OfARemovedFolderIsReportedAndLeavesWhatWasThere)
{
    expectReportedAndNothingChanged({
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

// What a write through links to the user's own ziel/echt.txt left: the sheet there, and nothing beside
// it, where the links were followed; otherwise the link's refusal and ziel as it was before.
void expectFollowedOrRefused(const ChildOutcome &outcome, bool followed,
                             const std::map<std::string, std::string> &before)
{
    if (followed) {
        EXPECT_EQ(outcome.errorNumber, 0) << outcome.reason;
        EXPECT_EQ(readFile("ziel/echt.txt"), heavyPistolSheet);
        EXPECT_EQ(snapshot(fs::path("ziel")).size(), 1u);
    } else {
        EXPECT_EQ(outcome.errorNumber, 5);
        EXPECT_EQ(outcome.reason, "Die Verknüpfung gehört einem anderen Benutzer und liegt in einem Ordner, in den "
                                  "alle schreiben dürfen; ihr wird nicht gefolgt");
        EXPECT_EQ(snapshot(fs::path("ziel")), before);
    }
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
        const auto before = snapshot(fs::path("ziel"));

        const ChildOutcome outcome = runInChild([] {
            becomeNobody();
            if (::chdir("ordner") != 0)
                ::_exit(13);
            loadHeavyPistolExample();
            return finishDesign();
        });
        EXPECT_TRUE(fs::is_symlink(link));
        expectFollowedOrRefused(outcome, row.followed, before);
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

// ---------------------------------------------------------------------------------------------------
// Nothing planted beside the sheet reaches it

namespace {

// What stands at name in the current folder, the link itself and not what it names: "pipe", "device",
// "socket", "link", "file", "folder", or "" for nothing.
std::string kindAt(const std::string &name)
{
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0)
        return "";
    return S_ISFIFO(info.st_mode)                            ? "pipe"
           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "device"
           : S_ISSOCK(info.st_mode)                          ? "socket"
           : S_ISLNK(info.st_mode)                           ? "link"
           : S_ISDIR(info.st_mode)                           ? "folder"
                                                             : "file";
}

// The names in the current folder with their kinds (nothing is opened, so a pipe is safe to list).
std::map<std::string, std::string> kindsHere()
{
    std::map<std::string, std::string> kinds;
    for (const auto &entry : fs::directory_iterator("."))
        kinds[entry.path().filename().string()] = kindAt(entry.path().filename().string());
    return kinds;
}

// A listening local socket at name; its descriptor.
int socketAt(const char *name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        ADD_FAILURE() << "cannot make a socket: " << std::strerror(errno);
    return fd;
}

} // namespace

// A pipe, a device or a socket in the sheet's place (planted by another user in a shared folder, or named
// by a link) is refused at once with error 5 and its kind in words: never waited on, never written
// into, and left as it stands. Each write runs in a child that an alarm ends, so a write that waits
// fails the test instead of stopping it.
TEST(SheetWriteFailure, APipeADeviceOrASocketInTheSheetsPlaceIsRefusedAtOnce)
{
    int reader = -1;   // the reading end of a pipe that someone holds open
    int socket = -1;
    struct Row {
        const char *name;
        std::function<void()> plant;
        const char *words;
    };
    const Row rows[] = {
        {"a named pipe no one reads", [] { ASSERT_EQ(::mkfifo(dataSheetName, 0666), 0); }, "eine benannte Pipe"},
        {"a named pipe that someone reads",
         [&] {
             ASSERT_EQ(::mkfifo(dataSheetName, 0666), 0);
             reader = ::open(dataSheetName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(reader, 0);
         },
         "eine benannte Pipe"},
        {"a link to a named pipe",
         [] {
             ASSERT_EQ(::mkfifo("rohr", 0666), 0);
             fs::create_symlink("rohr", dataSheetName);
         },
         "eine benannte Pipe"},
        {"a link to a device", [] { fs::create_symlink("/dev/null", dataSheetName); }, "ein Gerät"},
        {"a socket", [&] { socket = socketAt(dataSheetName); }, "ein Socket"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        row.plant();
        const auto before = kindsHere();

        const ChildOutcome outcome = runInChild([] {
            ::alarm(10);
            loadHeavyPistolExample();
            return finishDesign();
        });
        EXPECT_EQ(outcome.errorNumber, 5) << outcome.reason;
        EXPECT_EQ(outcome.reason, std::string("Es ist keine gewöhnliche Datei, sondern ") + row.words +
                                      "; sie wird nicht beschrieben");
        EXPECT_EQ(kindsHere(), before);
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the sheet reached the pipe's reader";
            ::close(reader);
            reader = -1;
        }
        if (socket >= 0) {
            ::close(socket);
            socket = -1;
        }
    }
}

// Where the folder takes no new file the sheet is rewritten in place; a pipe put in the sheet's place
// after the write has looked at it (here between that look and the open) is refused all the same, and
// nothing reaches whoever reads it. The user is nobody, in a child that may take root back to plant it.
TEST(SheetWriteFailure, ARewriteInPlaceRefusesAPipePutInTheSheetsPlaceMeanwhile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder that takes no new file, for a user who may still plant one, needs root";
    ScratchDir scratch;
    writeFile(dataSheetName, "alte Daten\r\n");
    ASSERT_EQ(::chmod(dataSheetName, 0666), 0);
    ASSERT_EQ(::chmod(scratch.root().c_str(), 0555), 0);

    const ChildOutcome outcome = runInChild([] {
        ::alarm(10);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 0) != 0 || ::setresuid(65534, 65534, 0) != 0)
            ::_exit(10);
        static int reader = -1;
        beforeAccessCheck = [] {
            if (::seteuid(0) != 0 || ::unlink(dataSheetName) != 0 || ::mkfifo(dataSheetName, 0666) != 0 ||
                ::chown(dataSheetName, 65534, 65534) != 0 || ::chmod(dataSheetName, 0666) != 0)
                ::_exit(14);
            reader = ::open(dataSheetName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (reader < 0 || ::seteuid(65534) != 0)
                ::_exit(15);
        };
        loadHeavyPistolExample();
        SheetResult result = finishDesign();
        char byte = 0;
        if (reader < 0 || ::read(reader, &byte, 1) > 0)
            result.reason += " (the sheet reached the pipe's reader)";
        return result;
    });
    ::chmod(scratch.root().c_str(), 0700);
    EXPECT_EQ(outcome.errorNumber, 5) << outcome.reason;
    EXPECT_EQ(outcome.reason, "Es ist keine gewöhnliche Datei, sondern eine benannte Pipe; sie wird nicht beschrieben");
    EXPECT_EQ(kindsHere(), (std::map<std::string, std::string>{{dataSheetName, "pipe"}}));
}

// Every link on the way to the sheet is held to the protection of shared folders, not only the last: the
// folder links in a link's target and those on the path written. "gemeinsam" is a shared folder, in it
// "gruppe" a link to the user's own folder "ziel"; the user's own "spiel/waffe.txt" leads through it to
// ziel/echt.txt, or the path written does. Root may follow any link, so the user is nobody, in a child.
TEST(SheetWriteLinks, EveryLinkOnTheWayIsHeldToTheProtectionOfSharedFolders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's link needs root";
    constexpr uid_t user = 65534, other = 4242;
    enum class Way { SheetLink, TwoSheetLinks, AbsoluteSheetLink, PathWritten };
    struct Row {
        const char *name;
        Way way;
        mode_t sharedMode;
        uid_t groupLinkOwner;
        bool followed;
    };
    const Row rows[] = {
        {"another user's folder link in the target of the sheet's link", Way::SheetLink, 01777, other, false},
        {"the same behind a second link of the user's own", Way::TwoSheetLinks, 01777, other, false},
        {"the same in an absolute target", Way::AbsoluteSheetLink, 01777, other, false},
        {"another user's folder link on the path written", Way::PathWritten, 01777, other, false},
        {"the shared folder owner's folder link", Way::SheetLink, 01777, 0, true},
        {"the user's own folder link in the shared folder", Way::TwoSheetLinks, 01777, user, true},
        {"another user's folder link in a sticky folder not all may write", Way::SheetLink, 01775, other, true},
        {"another user's folder link in a folder all may write without the sticky bit", Way::PathWritten, 0777,
         other, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        ASSERT_EQ(::chmod(scratch.root().c_str(), 0755), 0);
        for (const char *folder : {"ziel", "spiel", "gemeinsam"})
            fs::create_directory(folder);
        const std::string old = "# des Benutzers eigene Datei\n";
        writeFile("ziel/echt.txt", old);
        for (const char *mine : {"ziel", "ziel/echt.txt", "spiel"})
            ASSERT_EQ(::chown(mine, user, user), 0);
        ASSERT_EQ(::chmod("gemeinsam", row.sharedMode), 0);
        fs::create_symlink("../ziel", "gemeinsam/gruppe");
        ASSERT_EQ(::lchown("gemeinsam/gruppe", row.groupLinkOwner, row.groupLinkOwner), 0);
        const std::string through = "gemeinsam/gruppe/echt.txt";
        std::string written = dataSheetName;
        switch (row.way) {
        case Way::SheetLink: fs::create_symlink("../" + through, "spiel/waffe.txt"); break;
        case Way::TwoSheetLinks:
            fs::create_symlink("umweg", "spiel/waffe.txt");
            fs::create_symlink("../" + through, "spiel/umweg");
            break;
        case Way::AbsoluteSheetLink: fs::create_symlink(fs::current_path() / through, "spiel/waffe.txt"); break;
        case Way::PathWritten: written = "../" + through; break;
        }
        for (const auto &entry : fs::directory_iterator("spiel"))
            ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0);
        const auto before = snapshot(fs::path("ziel"));

        const ChildOutcome outcome = runInChild([&written] {
            becomeNobody();
            if (::chdir("spiel") != 0)
                ::_exit(13);
            return writeFileAtomically(written, heavyPistolSheet);
        });
        EXPECT_TRUE(fs::is_symlink("gemeinsam/gruppe"));
        expectFollowedOrRefused(outcome, row.followed, before);
    }
}

// A full disk: a small file system of the child's own (a tmpfs in a mount namespace of its own; it binds
// root too), filled up. The write is reported, the earlier sheet stays whole and no temporary file stays.
TEST(SheetWriteFailure, AFullDiskLeavesTheEarlierSheet)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file system of the test's own needs root";
    ScratchDir scratch;
    fs::create_directory("voll");
    constexpr int noFileSystem = -2;
    const ChildOutcome outcome = runInChild([] {
        SheetResult none;
        none.errorNumber = noFileSystem;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("varnholt", "voll", "tmpfs", 0, "size=64k") != 0 || ::chdir("voll") != 0)
            return none;
        const std::string old = "alte Daten\r\n";
        writeFile(dataSheetName, old);
        const int filling = ::open("fuellung", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        while (filling >= 0 && ::write(filling, block.data(), block.size()) > 0) {
        }
        ::close(filling);
        loadHeavyPistolExample();
        SheetResult result = finishDesign();
        if (readFile(dataSheetName) != old)
            result.reason += " (the earlier sheet changed)";
        if (snapshot(fs::path(".")).size() != 2)
            result.reason += " (something was left beside it)";
        return result;
    });
    if (outcome.errorNumber == noFileSystem)
        GTEST_SKIP() << "this system gives the test no file system of its own";
    EXPECT_EQ(outcome.errorNumber, 101);
    EXPECT_EQ(outcome.reason, "Kein Platz mehr auf dem Datenträger");
}
