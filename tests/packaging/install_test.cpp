// The install rules and the Debian package, checked on the build tree the tests run from: what lands
// under the prefix, that the desktop entry and the metainfo pass the desktop's own validators, that the
// package carries the same files with dependencies computed from the program's libraries and passes
// Debian's own checker, and, as root on a machine meant for it, that apt installs it, the installed
// program runs and finds its help and manual page, and apt removes it all again.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;   // exit code, or -1 when the program could not be started or did not exit
    std::string output;   // standard output and standard error together
};

// The test's environment changed by entries "NAME=value" (set or replaced) and "NAME" (taken out).
std::vector<std::string> environmentWith(const std::vector<std::string> &changes)
{
    auto nameOf = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::set<std::string> changed;
    for (const std::string &entry : changes)
        changed.insert(nameOf(entry));
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        if (!changed.count(nameOf(*entry)))
            result.push_back(*entry);
    }
    for (const std::string &entry : changes) {
        if (entry.find('=') != std::string::npos)
            result.push_back(entry);
    }
    return result;
}

// Starts a program with its argument list (searched on PATH) and a changed environment (see
// environmentWith), its standard output and error on outputFd, standard input from /dev/null, in
// directory when one is given. The test's other descriptors are opened close-on-exec, so the child
// gets only these and inheritedFd (-1 for none). The child's id, or -1 with the reason in *error.
pid_t startProgram(const std::vector<std::string> &command, const std::vector<std::string> &environmentChanges,
                   int outputFd, const std::string &directory, std::string *error, int inheritedFd = -1)
{
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(environmentChanges);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    if (inheritedFd >= 0)
        fcntl(inheritedFd, F_SETFD, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (inheritedFd >= 0)
        fcntl(inheritedFd, F_SETFD, FD_CLOEXEC);
    if (spawned != 0) {
        *error = "cannot start " + command[0] + ": " + std::strerror(spawned);
        return -1;
    }
    return child;
}

// Runs a program to its end (see startProgram) and collects what it prints.
Outcome runProgram(const std::vector<std::string> &command, const std::vector<std::string> &environmentChanges = {})
{
    Outcome result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    std::string error;
    const pid_t child = startProgram(command, environmentChanges, pipeEnds[1], "", &error);
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (child < 0) {
        result.output += error;
        return result;
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a gzip file holds, read by gzip itself; empty when it is no gzip file.
std::string gunzipped(const fs::path &path)
{
    const Outcome unpacked = runProgram({"gzip", "-dc", path.string()});
    return unpacked.status == 0 ? unpacked.output : std::string();
}

std::string withoutTrailingNewlines(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A value of the build tree's cache, such as the cmake and cpack that configured it.
std::string cacheValue(const std::string &name)
{
    std::ifstream cache(fs::path(VARNHOLT_BINARY_DIR) / "CMakeCache.txt");
    std::string line;
    while (std::getline(cache, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                return line.substr(equals + 1);
        }
    }
    return {};
}

// The text between the first <tag ...> and its </tag> (no nesting), or empty.
std::string elementText(const std::string &xml, const std::string &openTag, const std::string &closeTag)
{
    const size_t start = xml.find(openTag);
    if (start == std::string::npos)
        return {};
    const size_t end = xml.find(closeTag, start + openTag.size());
    return end == std::string::npos ? std::string() : xml.substr(start + openTag.size(), end - start - openTag.size());
}

// Every regular file and link below root, as a path relative to root, with whether it may be executed.
std::map<std::string, bool> filesBelow(const fs::path &root)
{
    std::map<std::string, bool> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_regular_file(status) || fs::is_symlink(status)) {
            const bool executable = (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
            files[fs::relative(it->path(), root, error).generic_string()] = executable;
        }
    }
    return files;
}

const std::string appId = "org.varnholt.Varnholt";

// What an installation holds, relative to its prefix, and the source each file is a copy of ("" for the
// program itself, which the build made), compressed or as it stands.
struct InstalledFile {
    std::string path;
    bool executable;
    std::string source;
    bool gzipped = false;
};

std::vector<InstalledFile> expectedFiles()
{
    return {
        {"games/varnholt", true, ""},
        {"share/varnholt/KORVEX.html", false, "resources/KORVEX.html"},
        {"share/man/man6/varnholt.6.gz", false, "packaging/man/varnholt.6", true},
        {"share/man/de/man6/varnholt.6.gz", false, "packaging/man/varnholt.de.6", true},
        {"share/doc/varnholt/copyright", false, "LICENSE"},
        {"share/doc/varnholt/changelog.gz", false, "packaging/changelog", true},
        {"share/applications/" + appId + ".desktop", false, "packaging/" + appId + ".desktop"},
        {"share/metainfo/" + appId + ".metainfo.xml", false, "packaging/" + appId + ".metainfo.xml"},
        {"share/icons/hicolor/64x64/apps/" + appId + ".png", false, "packaging/icons/" + appId + ".png"},
        {"share/icons/hicolor/scalable/apps/" + appId + ".svg", false, "packaging/icons/" + appId + ".svg"},
        {"share/lintian/overrides/varnholt", false, "packaging/varnholt.lintian-overrides"},
    };
}

// Compares the files found below root with the expected installation under prefix (relative to root).
void expectInstallation(const fs::path &root, const std::string &prefix)
{
    const std::map<std::string, bool> found = filesBelow(root);
    std::set<std::string> expectedPaths;
    for (const InstalledFile &file : expectedFiles()) {
        const std::string path = prefix + "/" + file.path;
        expectedPaths.insert(path);
        SCOPED_TRACE(path);
        const auto it = found.find(path);
        if (it == found.end()) {
            ADD_FAILURE() << "not installed";
            continue;
        }
        EXPECT_EQ(it->second, file.executable) << "executable bit";
        if (!file.source.empty()) {
            const std::string contents = file.gzipped ? gunzipped(root / path) : readFile(root / path);
            EXPECT_EQ(contents, readFile(fs::path(VARNHOLT_SOURCE_DIR) / file.source))
                << "differs from " << file.source << (file.gzipped ? " (compressed)" : "");
        }
    }
    for (const auto &[path, executable] : found)
        EXPECT_TRUE(expectedPaths.count(path)) << "unexpected installed file " << path;
}

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "varnholt-packaging-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        scratch = pattern;
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(scratch, error);
    }
    fs::path scratch;
};

// ---------------------------------------------------------------------------------------------------
// cmake --install with a prefix and DESTDIR

const std::string testPrefix = "/opt/varnholt-test";

class Install : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        root = scratch / "root";
        std::string cmake = cacheValue("CMAKE_COMMAND");
        if (cmake.empty())
            cmake = "cmake";
        const Outcome install = runProgram({cmake, "--install", VARNHOLT_BINARY_DIR, "--prefix", testPrefix},
                                {"DESTDIR=" + root.string()});
        ASSERT_EQ(install.status, 0) << install.output;
        installed = root / testPrefix.substr(1);
    }
    fs::path root;        // DESTDIR
    fs::path installed;   // the prefix inside it
};

TEST_F(Install, PutsEveryFileInItsPlaceUnderThePrefixAndNothingElse)
{
    expectInstallation(root, testPrefix.substr(1));
}

TEST_F(Install, InstalledProgramFindsItsHelpDocument)
{
    // The program looks from its own folder; the build tree's copy beside it must not be what is found.
    const fs::path expected = installed / "share/varnholt/KORVEX.html";
    EXPECT_EQ(findHelpFile(installed / "games", helpFileName), expected.lexically_normal());
}

TEST_F(Install, ManualPagesRenderCleanlyAndTheyAndTheChangelogNameThisVersion)
{
    // Both are kept by hand; a new version without its changelog entry or with an old page is a fault.
    const std::string version = cacheValue("CMAKE_PROJECT_VERSION");
    ASSERT_FALSE(version.empty());
    const std::string changelog = gunzipped(installed / "share/doc/varnholt/changelog.gz");
    EXPECT_EQ(changelog.substr(0, changelog.find('\n')), "varnholt (" + version + ") unstable; urgency=medium");

    if (!onPath("man"))
        GTEST_SKIP() << "man is not installed (Debian package man-db)";
    struct Row {
        const char *name;
        const char *page;
        const char *nameLine;   // what the page's NAME section says, as whatis and apropos show it
        bool hyphenated;        // whether groff may break words at line ends (by its English rules)
    };
    const Row rows[] = {
        {"English", "share/man/man6/varnholt.6.gz",
         "varnholt - design firearms for role-playing sessions and write their data sheet", true},
        {"German", "share/man/de/man6/varnholt.6.gz",
         "varnholt - Feuerwaffen für Rollenspiel-Runden entwerfen und ihr Datenblatt schreiben", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Rendered as man shows it, with groff's warnings on (on standard error, read here with the page)
        // and lines wide enough that the name line stays whole.
        const Outcome rendered = runProgram({"man", "--warnings", "-E", "UTF-8", "-l", (installed / row.page).string()},
                                            {"LC_ALL=C.UTF-8", "MANWIDTH=200", "MAN_KEEP_FORMATTING", "MANOPT",
                                             "MANROFFSEQ"});
        EXPECT_EQ(rendered.status, 0) << rendered.output;
        const std::string &plain = rendered.output;
        EXPECT_EQ(plain.rfind("VARNHOLT(6)", 0), 0u) << "first line of the page:\n" << plain;
        EXPECT_NE(plain.find("       " + std::string(row.nameLine) + "\n"), std::string::npos) << plain;
        EXPECT_NE(plain.find("Varnholt " + version), std::string::npos) << "the page names another version:\n" << plain;
        EXPECT_EQ(plain.find("warning:"), std::string::npos) << plain;
        for (const char *option : {"--help", "--version"})
            EXPECT_NE(plain.find("\n       " + std::string(option)), std::string::npos) << option << " missing:\n" << plain;
        if (row.hyphenated)
            continue;
        // At a terminal's width, no word is broken with groff's hyphen (U+2010) at a line end.
        const Outcome narrow = runProgram({"man", "-E", "UTF-8", "-l", (installed / row.page).string()},
                                          {"LC_ALL=C.UTF-8", "MANWIDTH=80", "MAN_KEEP_FORMATTING", "MANOPT",
                                           "MANROFFSEQ"});
        EXPECT_EQ(narrow.status, 0) << narrow.output;
        EXPECT_EQ(narrow.output.find("\u2010\n"), std::string::npos) << narrow.output;
    }
}

TEST_F(Install, IconIsDrawnAtTheSizeOfItsFolder)
{
    const std::string png = readFile(installed / ("share/icons/hicolor/64x64/apps/" + appId + ".png"));
    ASSERT_GE(png.size(), 24u);
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    auto bigEndian = [&](size_t at) {
        return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 | (unsigned char)png[at + 2] << 8 |
               (unsigned char)png[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 64u) << "width";
    EXPECT_EQ(bigEndian(20), 64u) << "height";
}

TEST_F(Install, DesktopEntryPassesItsValidator)
{
    if (!onPath("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    const Outcome check = runProgram({"desktop-file-validate", (installed / "share/applications" / (appId + ".desktop")).string()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "") << "hints and warnings count as faults";
}

TEST_F(Install, MetainfoPassesItsValidatorAlsoAgainstTheInstalledTree)
{
    if (!onPath("appstreamcli"))
        GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream)";
    struct Row {
        const char *name;
        std::vector<std::string> command;
    };
    const Row rows[] = {
        {"the file alone",
         {"appstreamcli", "validate", "--no-net", (installed / "share/metainfo" / (appId + ".metainfo.xml")).string()}},
        {"with the desktop entry and icon it names", {"appstreamcli", "validate-tree", "--no-net", installed.string()}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome check = runProgram(row.command);
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output.find("W: "), std::string::npos) << check.output;
    }
}

// ---------------------------------------------------------------------------------------------------
// The Debian package built by CPack

// The package names of a Depends field ("a (>= 1), b | c" gives a, b, c).
std::set<std::string> packageNames(const std::string &depends)
{
    std::set<std::string> names;
    std::string name;
    bool inVersion = false;
    auto flush = [&] {
        if (!name.empty())
            names.insert(name);
        name.clear();
    };
    for (char c : depends) {
        if (c == '(')
            inVersion = true;
        else if (c == ')')
            inVersion = false;
        else if (inVersion)
            continue;
        else if (c == ',' || c == '|' || c == ' ' || c == '\n')
            flush();
        else
            name += c;
    }
    flush();
    return names;
}

// Each test builds the package from the build tree into its own scratch folder.
class DebianPackage : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed (Debian packages dpkg-dev and file)";
        }
        std::string cpack = cacheValue("CMAKE_CPACK_COMMAND");
        if (cpack.empty())
            cpack = "cpack";
        const fs::path output = scratch / "out";
        const Outcome build = runProgram(
            {cpack, "--config", std::string(VARNHOLT_BINARY_DIR) + "/CPackConfig.cmake", "-B", output.string()});
        ASSERT_EQ(build.status, 0) << build.output;
        std::vector<fs::path> packages;
        for (const fs::directory_entry &entry : fs::directory_iterator(output)) {
            if (entry.path().extension() == ".deb")
                packages.push_back(entry.path());
        }
        ASSERT_EQ(packages.size(), 1u) << build.output;
        deb = packages.front().string();
    }

    std::string field(const char *name)
    {
        const Outcome query = runProgram({"dpkg-deb", "-f", deb, name});
        EXPECT_EQ(query.status, 0) << query.output;
        return withoutTrailingNewlines(query.output);
    }

    std::string deb;   // the package file
};

TEST_F(DebianPackage, CarriesTheInstallationTheEnglishDescriptionAndComputedDependencies)
{
    const std::string metainfo = readFile(fs::path(VARNHOLT_SOURCE_DIR) / "packaging" / (appId + ".metainfo.xml"));

    EXPECT_EQ(field("Package"), "varnholt");
    // The package and the metainfo's newest release speak of the same version.
    const std::string release = elementText(metainfo, "<release version=\"", "\"");
    EXPECT_FALSE(release.empty());
    EXPECT_EQ(field("Version"), release);
    // The description is English, as Debian's are: its first line is the metainfo's English summary,
    // while the software centre shows the German one to a German reader.
    const std::string description = field("Description");
    EXPECT_EQ(description.substr(0, description.find('\n')),
              elementText(metainfo, "<summary xml:lang=\"en\">", "</summary>"));
    EXPECT_EQ(description.find("ü"), std::string::npos) << description;
    // The program lies in /usr/games, so the package is one of the games section's.
    EXPECT_EQ(field("Section"), "games");
    // The maintainer is the one setting of the build, which a packager gives their own.
    const std::string contact = cacheValue("VARNHOLT_PACKAGE_CONTACT");
    EXPECT_FALSE(contact.empty());
    EXPECT_EQ(field("Maintainer"), contact);

    // The library dependencies are computed; the opener of the sheet and help and the dialogs' font
    // are named by the package.
    const std::set<std::string> depends = packageNames(field("Depends"));
    for (const char *needed : {"libqt6widgets6", "libc6", "xdg-utils", "fonts-dejavu-core"})
        EXPECT_TRUE(depends.count(needed)) << needed << " missing from Depends: " << field("Depends");
    // What a Wayland desktop needs besides: Qt's Wayland plugin, recommended (X11 and XWayland do without).
    EXPECT_TRUE(packageNames(field("Recommends")).count("qt6-wayland")) << "Recommends: " << field("Recommends");

    const fs::path unpacked = scratch / "unpacked";
    const Outcome extract = runProgram({"dpkg-deb", "-x", deb, unpacked.string()});
    ASSERT_EQ(extract.status, 0) << extract.output;
    expectInstallation(unpacked, "usr");
}

// The program in the package is hardened as Debian builds its packages, seen on the program file itself:
// what the loader is asked for in its program headers and dynamic section, and what it imports.
TEST_F(DebianPackage, ProgramIsBuiltWithDebiansHardening)
{
    if (!onPath("readelf"))
        GTEST_SKIP() << "readelf is not installed (Debian package binutils)";
    const fs::path unpacked = scratch / "unpacked";
    const Outcome extract = runProgram({"dpkg-deb", "-x", deb, unpacked.string()});
    ASSERT_EQ(extract.status, 0) << extract.output;
    const std::string program = (unpacked / "usr/games/varnholt").string();
    auto readelf = [&](const char *what) {
        const Outcome shown = runProgram({"readelf", "-W", what, program}, {"LC_ALL=C"});
        EXPECT_EQ(shown.status, 0) << shown.output;
        return shown.output;
    };
    const std::string header = readelf("--file-header");
    const std::string segments = readelf("--program-headers");
    const std::string dynamic = readelf("--dynamic");
    const std::string imports = readelf("--dyn-syms");

    struct Row {
        const char *feature;
        const std::string &shown;
        const char *mark;
    };
    const Row rows[] = {
        {"PIE: a position-independent program", header, "DYN (Position-Independent Executable file)"},
        {"RELRO: relocations made read-only after start-up", segments, "GNU_RELRO"},
        {"BIND_NOW: every symbol bound at start-up", dynamic, "(FLAGS_1)"},
        {"stack protector", imports, " __stack_chk_fail"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.feature);
        EXPECT_NE(row.shown.find(row.mark), std::string::npos) << row.shown;
    }
    const size_t flags = dynamic.find("(FLAGS_1)");
    if (flags != std::string::npos) {
        const std::string line = dynamic.substr(flags, dynamic.find('\n', flags) - flags);
        EXPECT_NE(line.find(" NOW"), std::string::npos) << line;
        EXPECT_NE(line.find(" PIE"), std::string::npos) << line;
    }

    // The checked string and printing functions need the optimiser, and the sanitizers check those calls
    // their own way: a Debug or sanitizer tree (make test's) has none to show; a release tree has.
    const std::string buildType = cacheValue("CMAKE_BUILD_TYPE");
    if (buildType == "Debug" || buildType.empty() || cacheValue("VARNHOLT_SANITIZE") == "ON") {
        std::printf("note: fortified (_chk) functions not looked for: this tree is built %s%s\n",
                    buildType.empty() ? "without a build type" : buildType.c_str(),
                    cacheValue("VARNHOLT_SANITIZE") == "ON" ? " with sanitizers" : "");
        return;
    }
    EXPECT_NE(imports.find("_chk@"), std::string::npos) << "no fortified (_chk) function imported:\n" << imports;
}

TEST_F(DebianPackage, DebiansCheckerFindsNoErrorAndNoWarning)
{
    if (!onPath("lintian"))
        GTEST_SKIP() << "lintian is not installed (Debian package lintian)";
    // Informational and pedantic notes are listed with the failure; what the package's own overrides
    // file accepts says why there.
    const Outcome check = runProgram({"lintian", "--fail-on", "error,warning", "--info", "--pedantic", deb},
                                     {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(check.status, 0) << check.output;
    std::stringstream lines(check.output);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line << "\n\n" << check.output;
}

// ---------------------------------------------------------------------------------------------------
// The package installed on this system by apt, run, and removed again

// Waits up to timeout for a child to end: its exit code, -2 when it ended by a signal, -1 when it still
// runs.
int waitForExit(pid_t child, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Programs the test started and has not seen end: ended and reaped when the test ends, however it ends.
struct Children {
    std::vector<pid_t> ids;
    ~Children()
    {
        for (pid_t child : ids) {
            kill(child, SIGTERM);
            if (waitForExit(child, std::chrono::seconds(5)) == -1) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        }
    }
    void forget(pid_t child) { std::erase(ids, child); }
};

// dpkg's state of a package: "installed", "config-files", ..., or "" when dpkg does not know it.
std::string packageState(const std::string &package)
{
    const Outcome query = runProgram({"dpkg-query", "-W", "-f=${db:Status-Status}", package});
    return query.status == 0 ? query.output : std::string();
}

const std::vector<std::string> aptEnvironment = {"DEBIAN_FRONTEND=noninteractive", "LC_ALL=C.UTF-8"};
// apt waits for another apt or dpkg on the machine instead of failing at once.
const std::string aptLockWait = "DPkg::Lock::Timeout=120";

// Leaves the system as it was: the package, when the test left it installed or its configuration
// behind, is purged when the test ends.
struct PurgeAtEnd {
    ~PurgeAtEnd()
    {
        if (!packageState("varnholt").empty() && packageState("varnholt") != "not-installed")
            runProgram({"apt-get", "purge", "-y", "-o", aptLockWait, "varnholt"}, aptEnvironment);
    }
};

// One installation at a time on this machine, also from other build trees: held until the test ends.
struct MachineLock {
    int fd = -1;
    ~MachineLock()
    {
        if (fd >= 0)
            close(fd);   // releases the lock
    }
};

// Whether this machine is meant to have the package installed into its own system by a test: a CI machine
// (CI=true, as CI services and .ci/run set it) or one where VARNHOLT_SYSTEM_INSTALL=1 says so. Anywhere
// else the test leaves the system alone, root or not.
bool machineIsMeantForInstalling()
{
    auto is = [](const char *name, const char *value) {
        const char *set = std::getenv(name);
        return set && std::strcmp(set, value) == 0;
    };
    return is("CI", "true") || is("VARNHOLT_SYSTEM_INSTALL", "1");
}

// The package is built only when it can be installed.
class SystemInstall : public DebianPackage {
protected:
    void SetUp() override
    {
        if (!machineIsMeantForInstalling())
            GTEST_SKIP() << "installs the package into this system with apt, so it runs only where CI=true (as "
                            "CI runs) or VARNHOLT_SYSTEM_INSTALL=1 is set; not installed";
        if (geteuid() != 0)
            GTEST_SKIP() << "installing the package into the system needs root (CI runs as root); not installed";
        for (const char *tool : {"apt-get", "dpkg-query", "man", "Xvfb", "xdotool", "timeout"}) {
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed (Debian packages apt, man-db, xvfb, xdotool, coreutils)";
        }
        DebianPackage::SetUp();
    }
};

TEST_F(SystemInstall, AptInstallsItTheProgramRunsFindsHelpAndManualAndAptRemovesItAll)
{
    MachineLock lock;
    // In the system's folder for lock files, which a restart empties.
    const fs::path lockFolder = fs::is_directory("/run/lock") ? "/run/lock" : "/tmp";
    lock.fd = open((lockFolder / "varnholt-package-install.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock.fd, 0) << std::strerror(errno);
    const auto lockDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), lockDeadline) << "another installation test holds the lock";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const std::string before = packageState("varnholt");
    if (!before.empty() && before != "not-installed")
        GTEST_SKIP() << "varnholt is already on this system (" << before << "); the test does not replace it";

    // apt reads a local package as its own unprivileged user.
    fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);

    // The package alone is installed: what it depends on is already there (make test installs it), so
    // removing it gives the system back as it was.
    const Outcome plan = runProgram({"apt-get", "install", "-s", "--no-install-recommends", deb}, aptEnvironment);
    ASSERT_EQ(plan.status, 0) << plan.output;
    std::set<std::string> planned;
    std::stringstream planLines(plan.output);
    for (std::string line; std::getline(planLines, line);) {
        if (line.rfind("Inst ", 0) == 0)
            planned.insert(line.substr(5, line.find(' ', 5) - 5));
    }
    ASSERT_EQ(planned, std::set<std::string>{"varnholt"})
        << "apt would install more than the package; its dependencies must be installed first:\n" << plan.output;

    PurgeAtEnd purge;
    const Outcome install = runProgram({"apt-get", "install", "-y", "--no-install-recommends", "-o", aptLockWait, deb},
                                       aptEnvironment);
    ASSERT_EQ(install.status, 0) << install.output;
    ASSERT_EQ(packageState("varnholt"), "installed");
    const Outcome listing = runProgram({"dpkg-query", "-L", "varnholt"});
    ASSERT_EQ(listing.status, 0) << listing.output;
    std::vector<fs::path> paths;
    std::stringstream listed(listing.output);
    for (std::string line; std::getline(listed, line);) {
        if (!line.empty() && line != "/.")
            paths.push_back(line);
    }
    const fs::path program = "/usr/games/varnholt";
    ASSERT_NE(std::find(paths.begin(), paths.end(), program), paths.end()) << listing.output;

    // man finds the page in its section, and in German for a German reader.
    const std::vector<std::string> manEnvironment = {"LC_ALL=C.UTF-8", "MANPATH", "MANOPT", "MANPAGER=cat",
                                                     "PAGER=cat", "MANWIDTH=80"};
    struct ManRow {
        const char *name;
        std::vector<std::string> command;
        const char *page;
    };
    const ManRow manRows[] = {
        {"English", {"man", "-w", "varnholt"}, "/usr/share/man/man6/varnholt.6.gz"},
        {"German", {"man", "-L", "de", "-w", "varnholt"}, "/usr/share/man/de/man6/varnholt.6.gz"},
    };
    for (const ManRow &row : manRows) {
        SCOPED_TRACE(row.name);
        const Outcome where = runProgram(row.command, manEnvironment);
        EXPECT_EQ(where.status, 0) << where.output;
        EXPECT_EQ(withoutTrailingNewlines(where.output), row.page);
    }
    const Outcome shown = runProgram({"man", "varnholt"}, manEnvironment);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("waffe.txt"), std::string::npos) << shown.output;

    // The installed program on a display of its own, with a stand-in for the desktop's opener first on
    // PATH that notes what it was asked to open.
    const fs::path bin = scratch / "bin";
    const fs::path work = scratch / "work";
    const fs::path runtime = scratch / "runtime";   // the session's runtime folder, as a desktop gives it
    fs::create_directories(bin);
    fs::create_directories(work);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path opened = scratch / "opened.txt";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" << opened.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);

    Children children;
    const int log = open((scratch / "x-and-program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(log, 0);
    int displayPipe[2];
    ASSERT_EQ(pipe2(displayPipe, O_CLOEXEC), 0);
    std::string error;
    const pid_t server = startProgram({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                                       "1024x768x24", "-nolisten", "tcp"},
                                      {}, log, "", &error, displayPipe[1]);
    close(displayPipe[1]);
    ASSERT_GT(server, 0) << error;
    children.ids.push_back(server);
    std::string display;
    pollfd waiting{displayPipe[0], POLLIN, 0};
    char c;
    while (poll(&waiting, 1, 10000) == 1 && read(displayPipe[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(displayPipe[0]);
    ASSERT_FALSE(display.empty()) << "the X server gave no display number:\n" << readFile(scratch / "x-and-program.log");
    const std::string displayVariable = "DISPLAY=:" + display;

    // The package holds the test tree's program, sanitizers included; Qt's allocations that live as long
    // as the process are no leak of ours.
    const char *path = std::getenv("PATH");
    const pid_t running = startProgram({program.string()},
                                       {displayVariable, "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb",
                                        "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"),
                                        "XDG_RUNTIME_DIR=" + runtime.string(), "ASAN_OPTIONS=detect_leaks=0"},
                                       log, work.string(), &error);
    close(log);
    ASSERT_GT(running, 0) << error;
    children.ids.push_back(running);

    // Its main window shows, and its help command hands the installed help document to the opener.
    const Outcome window = runProgram({"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                       "^" + std::string(programTitle) + "$"},
                                      {displayVariable});
    const std::string windowId = window.output.substr(0, window.output.find('\n'));
    ASSERT_TRUE(window.status == 0 && !windowId.empty())
        << window.output << "\nthe program and X server said:\n" << readFile(scratch / "x-and-program.log");
    auto keys = [&](std::vector<std::string> names) {
        names.insert(names.begin(), {"xdotool", "key", "--delay", "100"});
        const Outcome pressed = runProgram(names, {displayVariable});
        EXPECT_EQ(pressed.status, 0) << pressed.output;
    };
    EXPECT_EQ(runProgram({"xdotool", "windowfocus", "--sync", windowId}, {displayVariable}).status, 0);
    // "&Hilfe" > "&Hilfe": a busy machine may take the second key before the menu is open, so each try
    // starts from a closed menu.
    for (int attempt = 0; attempt < 3 && !fs::exists(opened); ++attempt) {
        keys({"Escape", "alt+h"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        keys({"h"});
        for (int i = 0; i < 40 && !fs::exists(opened); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the opener's line written whole
    EXPECT_EQ(readFile(opened), "file:///usr/share/varnholt/KORVEX.html#topic1\n")
        << "the program said:\n" << readFile(scratch / "x-and-program.log");

    // Alt+F4 closes the main window, which ends the program as usual.
    keys({"alt+F4"});
    const int exitCode = waitForExit(running, std::chrono::seconds(15));
    if (exitCode != -1)
        children.forget(running);
    EXPECT_EQ(exitCode, 0) << readFile(scratch / "x-and-program.log");

    // apt-get remove takes away every file; the folders left are other packages' too.
    const Outcome remove = runProgram({"apt-get", "remove", "-y", "-o", aptLockWait, "varnholt"}, aptEnvironment);
    ASSERT_EQ(remove.status, 0) << remove.output;
    const std::string after = packageState("varnholt");
    EXPECT_TRUE(after.empty() || after == "not-installed") << "left as " << after;
    std::vector<std::string> foldersLeft;
    for (const fs::path &item : paths) {
        std::error_code ignored;
        const fs::file_status status = fs::symlink_status(item, ignored);
        if (fs::is_directory(status))
            foldersLeft.push_back(item.string());
        else
            EXPECT_FALSE(fs::exists(status)) << item << " is still there";
    }
    EXPECT_TRUE(std::find(foldersLeft.begin(), foldersLeft.end(), "/usr/share/varnholt") == foldersLeft.end());
    if (!foldersLeft.empty()) {
        foldersLeft.insert(foldersLeft.begin(), {"dpkg-query", "-S"});
        const Outcome owners = runProgram(foldersLeft);
        EXPECT_EQ(owners.status, 0) << "a folder of the package alone is left:\n" << owners.output;
    }
    EXPECT_NE(runProgram({"man", "-w", "varnholt"}, manEnvironment).status, 0) << "the manual page is still found";
}

} // namespace
