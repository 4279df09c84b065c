// The real program started where no window can be shown at all: it says why on standard error and ends
// with a failure code, not with a signal or a core dump.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Runs the real program with the test's environment less any way to reach a display, plus extra;
// gives its exit status and what it wrote to standard error.
int runWithoutDisplay(const std::vector<std::string> &extra, std::string &output)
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
    EXPECT_EQ(pipe(errors), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string name = program;
    char *arguments[] = {name.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    if (spawned != 0) {
        ADD_FAILURE() << std::strerror(spawned);
        close(errors[0]);
        return -1;
    }

    char buffer[4096];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors[0]);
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
