// The data sheet and the help document on systems with files, written once for POSIX and Windows: the
// sheet is the file of its name in the current folder (its all-or-nothing write is each system's own,
// writeFileAtomically), the help document lies beside the program or where it is installed.
#include "platform/files.h"
#include "platform/platform.h"

#include <cstdint>
#include <random>
#include <system_error>

namespace {

// The current folder, or nothing where the system cannot name it.
std::filesystem::path currentFolder()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

} // namespace

std::string platform::shownPath(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool platform::isRegularFile(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path platform::reachableFile(const std::string &name)
{
    const std::filesystem::path folder = currentFolder();
    if (folder.empty())
        return std::filesystem::path(name);
    const std::filesystem::path full = folder / name;
    std::error_code error;
    (void)std::filesystem::status(full, error);
    return error == std::errc::filename_too_long ? std::filesystem::path(name) : full;
}

std::string temporarySuffix()
{
    static std::random_device source;
    static const char hex[] = "0123456789abcdef";
    std::uint64_t bits = (std::uint64_t(source()) << 32) ^ source();
    std::string suffix = ".~";
    for (int i = 0; i < 16; ++i, bits >>= 4)
        suffix.push_back(hex[bits & 0xF]);
    return suffix;
}

SheetResult WriteDataSheet(const std::string &name, std::string_view bytes)
{
    SheetResult result = writeFileAtomically(name, bytes);
    if (!result.ok())
        result.path = DataSheetDisplayName(name);   // the message names the sheet by its full name
    return result;
}

std::string DataSheetDisplayName(const std::string &name)
{
    const std::filesystem::path folder = currentFolder();
    return platform::shownPath(folder.empty() ? std::filesystem::path(name) : folder / name);
}

bool DataSheetExists(const std::string &name)
{
    return platform::isRegularFile(platform::reachableFile(name));
}

std::filesystem::path findHelpFile(const std::filesystem::path &programDirectory, const std::string &name)
{
    // Beside the program in the build tree; in share/varnholt of the prefix it is installed into.
    const std::filesystem::path beside = programDirectory / name;
    if (platform::isRegularFile(beside))
        return beside;
    const std::filesystem::path installed = (programDirectory / ".." / "share" / "varnholt" / name).lexically_normal();
    return platform::isRegularFile(installed) ? installed : beside;   // a missing file is reported by its name beside
}
