// The install rules and the Debian package, checked on the build tree the tests run from: what lands
// under the prefix, that the desktop entry and the metainfo pass the desktop's own validators, and that
// the package carries the same files with dependencies computed from the program's libraries.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;   // exit code, or -1 when the program could not be started or did not exit
    std::string output;   // standard output and standard error together
};

// Runs a program with its argument list (searched on PATH), with extra "NAME=value" entries in its
// environment, and collects what it prints.
Outcome runProgram(const std::vector<std::string> &command, const std::vector<std::string> &extraEnvironment = {})
{
    Outcome result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (char **entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    for (const std::string &entry : extraEnvironment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0) {
        result.output += "cannot start " + command[0] + ": " + std::strerror(spawned);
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
// program itself, which the build made).
struct InstalledFile {
    std::string path;
    bool executable;
    std::string source;
};

std::vector<InstalledFile> expectedFiles()
{
    return {
        {"bin/varnholt", true, ""},
        {"share/varnholt/KORVEX.html", false, "resources/KORVEX.html"},
        {"share/doc/varnholt/copyright", false, "LICENSE"},
        {"share/applications/" + appId + ".desktop", false, "packaging/" + appId + ".desktop"},
        {"share/metainfo/" + appId + ".metainfo.xml", false, "packaging/" + appId + ".metainfo.xml"},
        {"share/icons/hicolor/64x64/apps/" + appId + ".png", false, "packaging/icons/" + appId + ".png"},
        {"share/icons/hicolor/scalable/apps/" + appId + ".svg", false, "packaging/icons/" + appId + ".svg"},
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
            EXPECT_EQ(readFile(root / path), readFile(fs::path(VARNHOLT_SOURCE_DIR) / file.source))
                << "differs from " << file.source;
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
    EXPECT_EQ(findHelpFile((installed / "bin").string()), expected.lexically_normal().string());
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

class DebianPackage : public ScratchFolder {};

TEST_F(DebianPackage, CarriesTheInstallationTheGermanSummaryAndComputedDependencies)
{
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
        if (!onPath(tool))
            GTEST_SKIP() << tool << " is not installed (Debian packages dpkg-dev and file)";
    }
    std::string cpack = cacheValue("CMAKE_CPACK_COMMAND");
    if (cpack.empty())
        cpack = "cpack";
    const fs::path output = scratch / "out";
    const Outcome build = runProgram({cpack, "--config", std::string(VARNHOLT_BINARY_DIR) + "/CPackConfig.cmake", "-B",
                           output.string()});
    ASSERT_EQ(build.status, 0) << build.output;
    std::vector<fs::path> packages;
    for (const fs::directory_entry &entry : fs::directory_iterator(output)) {
        if (entry.path().extension() == ".deb")
            packages.push_back(entry.path());
    }
    ASSERT_EQ(packages.size(), 1u) << build.output;
    const std::string deb = packages.front().string();

    auto field = [&](const char *name) {
        const Outcome query = runProgram({"dpkg-deb", "-f", deb, name});
        EXPECT_EQ(query.status, 0) << query.output;
        std::string value = query.output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    };
    const std::string metainfo = readFile(fs::path(VARNHOLT_SOURCE_DIR) / "packaging" / (appId + ".metainfo.xml"));

    EXPECT_EQ(field("Package"), "varnholt");
    // The package and the metainfo's newest release speak of the same version.
    const std::string release = elementText(metainfo, "<release version=\"", "\"");
    EXPECT_FALSE(release.empty());
    EXPECT_EQ(field("Version"), release);
    // The description's first line is the German summary that the software centre shows too.
    const std::string description = field("Description");
    EXPECT_EQ(description.substr(0, description.find('\n')), elementText(metainfo, "<summary>", "</summary>"));

    const std::set<std::string> depends = packageNames(field("Depends"));
    for (const char *needed : {"libqt6widgets6", "libc6", "xdg-utils"})
        EXPECT_TRUE(depends.count(needed)) << needed << " missing from Depends: " << field("Depends");

    const fs::path unpacked = scratch / "unpacked";
    const Outcome extract = runProgram({"dpkg-deb", "-x", deb, unpacked.string()});
    ASSERT_EQ(extract.status, 0) << extract.output;
    expectInstallation(unpacked, "usr");
}

} // namespace
