// tests/support/support.h: what the tests ask of the operating system, the same on every system: a
// temporary folder of their own, the current folder, environment variables, UTF-8 paths, and the Windows
// stand-ins for the programs the program starts. Implemented once per system in support.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// A path given in UTF-8, as the program's own texts are, and the UTF-8 text of a path.
fs::path fsPath(const std::string &utf8);
std::string utf8(const fs::path &path);

// A fresh empty folder below the system's temporary folder, named prefix plus a random tail; removed
// with all it holds (read-only entries too) when the object ends. With enter it is the current folder for
// the object's life, and the earlier one comes back at the end.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string &prefix = "varnholt-test", bool enter = false);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const fs::path &path() const { return path_; }
    std::string utf8() const { return testsupport::utf8(path_); }

private:
    fs::path path_;
    fs::path previous_;
};

// Removes path and everything below it, read-only files and folders included; false where something stays.
bool removeAll(const fs::path &path);

// The process's environment, as the programs it starts inherit it (names and values in UTF-8).
void setEnvironment(const std::string &name, const std::string &value);
void unsetEnvironment(const std::string &name);
bool hasEnvironment(const std::string &name);
std::string environment(const std::string &name);   // "" when it is not set

// The character that separates the folders of PATH.
#ifdef _WIN32
inline constexpr char pathListSeparator = ';';
#else
inline constexpr char pathListSeparator = ':';
#endif

// The folder of the test runner's own program file.
fs::path testRunnerDirectory();

// ---- Windows only -------------------------------------------------------------------------------------

// The recording stand-in for an outside program (record_arguments.exe, built beside the test runner): it
// writes its arguments, one UTF-8 line each, into a file "<number>.call" of the folder that the
// environment variable recordFolderVariable names.
inline constexpr const char *recordFolderVariable = "VARNHOLT_RECORD_DIR";
fs::path recordingProgram();

// Makes program the handler that the shell's "open" (ShellExecute) runs for files ending in extension
// (".html"), with the file as its one argument, until the object ends; what was registered before comes
// back then. Registered for the current user, and where the system does not merge the user's file types
// into its own view (Wine does not), for the machine too. Does nothing (active() false) off Windows.
class FileTypeHandler {
public:
    FileTypeHandler(const std::string &extension, const fs::path &program);
    ~FileTypeHandler();
    FileTypeHandler(const FileTypeHandler &) = delete;
    FileTypeHandler &operator=(const FileTypeHandler &) = delete;
    bool active() const { return active_; }

private:
    struct Registration {
        bool machine = false;   // HKEY_LOCAL_MACHINE, else HKEY_CURRENT_USER
        bool hadPrevious = false;
        std::wstring previous;
    };
    std::string extension_;
    std::vector<Registration> registrations_;
    bool active_ = false;
};

} // namespace testsupport
