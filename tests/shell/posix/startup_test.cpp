// The real program started where no window can be shown at all: it says why on standard error and ends
// with a failure code, not with a signal or a core dump; and --help and --version, which it answers on
// standard output without a window, and so also without a display, or fail without one where they
// cannot print.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Reads a pipe's end to its end and closes it.
std::string readToEnd(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// Where the program's standard output goes: a pipe the test reads, nowhere (closed), or a file opened
// with these flags.
struct StandardOutput {
    enum Kind { Pipe, Closed, File } kind = Pipe;
    const char *path = nullptr;
    int flags = O_WRONLY;
};

// Runs the real program with these arguments and the test's environment less any way to reach a
// display, plus extra; gives its exit status, what it wrote to standard error in output and to standard
// output in *standardOutput when given.
int runWithoutDisplay(const std::vector<std::string> &extra, std::string &output,
                      const std::vector<std::string> &arguments = {}, std::string *standardOutput = nullptr,
                      const StandardOutput &to = {})
{
    const std::string program = std::string(VARNHOLT_BINARY_DIR) + "/varnholt";
    EXPECT_TRUE(std::filesystem::exists(program)) << program;

    std::vector<std::string> variables;
    for (char **entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "ASAN_OPTIONS")
            continue;
        variables.push_back(variable);
    }
    variables.push_back("ASAN_OPTIONS=detect_leaks=0");   // this test is about the exit, not Qt's own leaks
    variables.insert(variables.end(), extra.begin(), extra.end());
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    int errors[2];
    int printed[2];
    EXPECT_EQ(pipe2(errors, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(printed, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    if (to.kind == StandardOutput::Pipe)
        posix_spawn_file_actions_adddup2(&actions, printed[1], STDOUT_FILENO);
    else if (to.kind == StandardOutput::Closed)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, to.path, to.flags, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    close(printed[1]);
    if (spawned != 0) {
        ADD_FAILURE() << std::strerror(spawned);
        close(errors[0]);
        close(printed[0]);
        return -1;
    }

    // Little enough goes to standard output that the program never waits for it to be read.
    output = readToEnd(errors[0]);
    const std::string out = readToEnd(printed[0]);
    if (standardOutput)
        *standardOutput = out;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

} // namespace

TEST(ShellStartup, WithoutADisplayTheProgramSaysItCanNotRegisterItsClassAndFails)
{
    struct Case {
        const char *name;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"no display named at all", {}},
        {"a display that nobody serves", {"DISPLAY=:997", "QT_QPA_PLATFORM=xcb"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string output;
        const int status = runWithoutDisplay(row.environment, output);
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(output.find("Can not Register Class"), std::string::npos) << output;
        EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    }
}

// The project's version, as the build tree was configured with it.
std::string projectVersion()
{
    std::ifstream cache(std::string(VARNHOLT_BINARY_DIR) + "/CMakeCache.txt");
    const std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
    for (std::string line; std::getline(cache, line);) {
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    }
    return {};
}

TEST(ShellStartup, HelpAndVersionArePrintedWithoutAWindowAndEveryOtherArgumentIsIgnored)
{
    const std::string version = projectVersion();
    ASSERT_FALSE(version.empty());
    struct Case {
        std::vector<std::string> arguments;
        std::string printed;   // "" where the program starts as without arguments: here it finds no display
    };
    const std::string usageStart = "Aufruf: varnholt [--help | --version]\n\n";
    const Case cases[] = {
        {{"--version"}, "Varnholt " + version + "\n"},
        {{"--help"}, usageStart},
        {{"--hilfe", "--version", "--help"}, "Varnholt " + version + "\n"},   // the first of the two decides
        {{"waffe.txt", "--help"}, usageStart},
        {{"-h"}, ""},
        {{"--Version"}, ""},
        {{"--help=1"}, ""},
        {{"waffe.txt"}, ""},
    };
    for (const Case &row : cases) {
        std::string trace;
        for (const std::string &argument : row.arguments)
            trace += " " + argument;
        SCOPED_TRACE("varnholt" + trace);
        std::string errors;
        std::string printed;
        const int status = runWithoutDisplay({}, errors, row.arguments, &printed);
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        if (row.printed.empty()) {
            EXPECT_NE(WEXITSTATUS(status), 0);
            EXPECT_NE(errors.find("Can not Register Class"), std::string::npos) << errors;
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(errors, "");
        if (row.printed == usageStart) {
            EXPECT_EQ(printed.rfind(usageStart, 0), 0u) << printed;
            EXPECT_NE(printed.find("\n  --help     diese Übersicht ausgeben und beenden\n"
                                   "  --version  die Version ausgeben und beenden\n"),
                      std::string::npos)
                << printed;
            EXPECT_EQ(printed.back(), '\n');
        } else {
            EXPECT_EQ(printed, row.printed);
        }
    }
}

// --help and --version whose answer cannot be printed (standard output closed, open only for reading, or
// on a full disk) end with a failure code and a German line on standard error, and open no window: here,
// without a display, a window would end in "Can not Register Class".
TEST(ShellStartup, HelpAndVersionThatCannotBePrintedFailWithoutAWindow)
{
    struct Case {
        const char *name;
        const char *argument;
        StandardOutput to;
        const char *reason;
    };
    const char *const closed = "Die Standardausgabe ist geschlossen oder nicht zum Schreiben geöffnet";
    const Case cases[] = {
        {"--version >&-", "--version", {StandardOutput::Closed}, closed},
        {"--help >&-", "--help", {StandardOutput::Closed}, closed},
        {"--version </dev/null >&0", "--version", {StandardOutput::File, "/dev/null", O_RDONLY}, closed},
        {"--help >/dev/full", "--help", {StandardOutput::File, "/dev/full", O_WRONLY}, "Kein Platz mehr auf dem Datenträger"},
        {"--version >/dev/full", "--version", {StandardOutput::File, "/dev/full", O_WRONLY},
         "Kein Platz mehr auf dem Datenträger"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string errors;
        const int status = runWithoutDisplay({}, errors, {row.argument}, nullptr, row.to);
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(errors, std::string("varnholt: Die Ausgabe konnte nicht geschrieben werden: ") + row.reason + "\n");
    }
}
