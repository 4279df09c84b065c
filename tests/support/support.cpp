// tests/support/support.cpp: the system's side of the tests' helpers (support.h), POSIX and Windows in
// one file so that a test file needs neither <unistd.h> nor <windows.h>.
#include "support/support.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace testsupport {

fs::path fsPath(const std::string &utf8)
{
    // The char8_t string tells fs::path that the bytes are UTF-8; from a plain std::string,
    // Windows would read them in the process's code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// ---- folders --------------------------------------------------------------------------------------------

TemporaryFolder::TemporaryFolder(const std::string &prefix, bool enter)
{
    std::random_device device;
    // The clock is mixed into the seed so that names still differ between runs where random_device
    // repeats itself.
    std::mt19937_64 random(device() ^ static_cast<unsigned long long>(
                                          std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        for (int i = 0; i < 10; ++i)
            name += letters[random() % (sizeof letters - 1)];
        std::error_code error;
        // create_directory returns false for a folder that already exists, so a taken name leads
        // to another draw and a foreign folder is not adopted.
        if (fs::create_directory(base / name, error)) {
            path_ = base / name;
            break;
        }
    }
    if (path_.empty())
        throw std::runtime_error("no temporary folder below " + testsupport::utf8(base));
    if (enter) {
        // previous_ stays empty without enter, which is how the destructor knows that there is no
        // folder to return to.
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Leaving comes before removing, because Windows does not delete a process's current folder.
    // The error code keeps the destructor from throwing.
    if (!previous_.empty())
        fs::current_path(previous_, ignored);
    removeAll(path_);
}

bool removeAll(const fs::path &path)
{
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // present and is removed.
    if (path.empty() || !fs::exists(fs::symlink_status(path, error)))
        return true;
    // What a test made read-only (a file, or a folder on POSIX) must become writable to go.
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder is visited before its contents, so it becomes readable before the iterator descends
    // into it. Links are skipped because permissions would change their targets, which may lie
    // outside the tree.
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::end(it); it.increment(error))
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path, error);
    // remove_all has overwritten error, so an earlier failure to change permissions does not count
    // by itself.
    return !error;
}

// ---- environment ------------------------------------------------------------------------------------------

#ifdef _WIN32

namespace {

std::wstring wide(const std::string &utf8)
{
    return fsPath(utf8).wstring();
}

} // namespace

// Both the system's copy (for the programs started) and the C run time's (for getenv) change.
void setEnvironment(const std::string &name, const std::string &value)
{
    // After an empty value hasEnvironment therefore says false here, whereas setenv on POSIX keeps
    // the variable as set but empty.
    if (value.empty()) {
        unsetEnvironment(name);   // the C run time knows no empty variable
        return;
    }
    SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
    _wputenv_s(wide(name).c_str(), wide(value).c_str());
}

void unsetEnvironment(const std::string &name)
{
    SetEnvironmentVariableW(wide(name).c_str(), nullptr);
    _wputenv_s(wide(name).c_str(), L"");
}

bool hasEnvironment(const std::string &name)
{
    // Without a buffer the call returns the size needed including the NUL, so even an empty
    // variable would give 1.
    return GetEnvironmentVariableW(wide(name).c_str(), nullptr, 0) > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::string environment(const std::string &name)
{
    const std::wstring key = wide(name);
    std::wstring value(GetEnvironmentVariableW(key.c_str(), nullptr, 0), L'\0');
    if (value.empty())
        return "";
    const DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    // The first call counted the NUL and the second does not: "abc" gives 4, then 3, and is cut to
    // 3. A length that no longer fits means the variable grew in between, and the result is "".
    value.resize(length < value.size() ? length : 0);
    return utf8(fs::path(value));
}

fs::path testRunnerDirectory()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        // A truncated name returns the full buffer size, so only a smaller length proves the name
        // whole; otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return fs::path(name).parent_path();
}

#else

void setEnvironment(const std::string &name, const std::string &value)
{
    ::setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironment(const std::string &name)
{
    ::unsetenv(name.c_str());
}

bool hasEnvironment(const std::string &name)
{
    return std::getenv(name.c_str()) != nullptr;
}

std::string environment(const std::string &name)
{
    const char *value = std::getenv(name.c_str());
    return value ? value : "";
}

fs::path testRunnerDirectory()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Where /proc is not available the current folder stands in, so the result then depends on
    // where the runner was started.
    return error ? fs::current_path() : self.parent_path();
}

#endif

// ---- Windows' stand-ins for outside programs -------------------------------------------------------------------

fs::path recordingProgram()
{
    return testRunnerDirectory() / "record_arguments.exe";
}

#ifdef _WIN32

namespace {

const wchar_t *const handlerClass = L"Varnholt.TestRecorder";

HKEY rootOf(bool machine)
{
    return machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::wstring classesKey(const std::wstring &name)
{
    return L"Software\\Classes\\" + name;
}

bool setDefaultValue(HKEY root, const std::wstring &key, const std::wstring &value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The null name addresses the key's default value, and the size is in bytes with the NUL: the
    // 21 characters of handlerClass take 44.
    const LSTATUS status =
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool defaultValue(HKEY root, const std::wstring &key, std::wstring &value)
{
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

} // namespace

FileTypeHandler::FileTypeHandler(const std::string &extension, const fs::path &program)
    : extension_(extension)
{
    const std::wstring type = wide(extension);
    // Both parts are quoted so that blanks in the program's or the document's path do not split
    // them into several arguments.
    const std::wstring command = L"\"" + program.wstring() + L"\" \"%1\"";
    for (bool machine : {false, true}) {
        std::wstring seen;
        // The user's entry is written in the first pass; the second asks the merged view whether
        // it took effect before touching the machine's keys.
        if (machine && defaultValue(HKEY_CLASSES_ROOT, type, seen) && seen == handlerClass)
            break;   // the system's view has the user's registration
        Registration registration;
        registration.machine = machine;
        // The old value is read before anything is written. Two handlers for one extension must
        // not overlap: the second would save handlerClass as the previous value, and the first to
        // end would delete the class key they share.
        registration.hadPrevious = defaultValue(rootOf(machine), classesKey(type), registration.previous);
        registrations_.push_back(registration);
        // The command is written first, so the extension is not pointed at a class without one.
        // The last pass decides active_: a refused machine entry makes it false even if the user's
        // was written.
        active_ = setDefaultValue(rootOf(machine), classesKey(handlerClass) + L"\\shell\\open\\command", command) &&
                  setDefaultValue(rootOf(machine), classesKey(type), handlerClass);
    }
}

FileTypeHandler::~FileTypeHandler()
{
    const std::wstring typeKey = classesKey(wide(extension_));
    for (const Registration &registration : registrations_) {
        const HKEY root = rootOf(registration.machine);
        // Without an earlier value just the default value is deleted; the extension's key and its
        // other values stay.
        if (registration.hadPrevious)
            setDefaultValue(root, typeKey, registration.previous);
        else
            RegDeleteKeyValueW(root, typeKey.c_str(), nullptr);
        RegDeleteTreeW(root, classesKey(handlerClass).c_str());
    }
}

#else

FileTypeHandler::FileTypeHandler(const std::string &extension, const fs::path &) : extension_(extension) {}
FileTypeHandler::~FileTypeHandler() = default;

#endif

} // namespace testsupport
