// The data sheet's all-or-nothing write on Windows: a temporary file of an unforeseeable name beside the
// target, flushed to the disk, then renamed over it by MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH, which returns only once the rename is on the disk). Paths are UTF-8 outside and
// UTF-16 here, so any folder name works, and a full path longer than MAX_PATH goes in its extended
// ("\\?\") form; failures get the run time's numbers and German reasons.
#include "platform/files.h"

#include <windows.h>

#include <string>

namespace {

// What a replaced sheet hands on to the new one.
constexpr DWORD keptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// ERROR_DISK_QUOTA_EXCEEDED, which not every SDK's headers name.
constexpr DWORD diskQuotaExceeded = 1295;

// UTF-8 to UTF-16; false for bytes that are no UTF-8.
bool widened(const std::string &utf8, std::wstring &wide)
{
    wide.clear();
    if (utf8.empty())
        return true;
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

// The run time's error number for a system error. Windows' own codes for files are the run time's
// numbers below 20 (2 file not found, 3 path not found, 4 too many open files, 5 access denied, ...).
int runtimeErrorNumber(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_NO_UNICODE_TRANSLATION: return 3;
    case ERROR_TOO_MANY_OPEN_FILES: return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return 5;
    case ERROR_INVALID_HANDLE: return 6;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return 8;
    case ERROR_NOT_SAME_DEVICE: return 17;
    case ERROR_WRITE_PROTECT: return 150;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST: return 152;
    default: return 101;   // a full disk, a used-up quota, an I/O error and every other failure while writing
    }
}

SheetResult failure(const std::string &path, DWORD error, const char *reason = nullptr)
{
    SheetResult result;
    result.errorNumber = runtimeErrorNumber(error);
    result.systemError = static_cast<int>(error);
    result.path = path;
    result.reason = reason ? std::string(reason) : systemErrorReason(static_cast<int>(error));
    return result;
}

// Windows says "path not found" for a missing folder and for a file that stands where a folder should
// be; the second is named as such, as the user has to look for another thing.
SheetResult pathFailure(const std::string &path, const std::wstring &target, DWORD error)
{
    if (error == ERROR_PATH_NOT_FOUND) {
        std::wstring folder = target;
        for (std::size_t cut; (cut = folder.find_last_of(L"\\/")) != std::wstring::npos && cut > 0;) {
            folder.resize(cut);
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                continue;
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return failure(path, error, "Ein Teil des Pfades ist kein Ordner");
            break;
        }
    }
    return failure(path, error);
}

// The path in the form that takes any length: a full path that, with room for the temporary file's
// name, would pass MAX_PATH goes in its extended form ("\\?\C:\..." or "\\?\UNC\server\..."), which
// Windows takes as it stands; any other path stays as given.
std::wstring reachable(const std::wstring &path, std::size_t room)
{
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    if (full.size() + room < MAX_PATH)
        return path;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Writes all bytes to file; false with the system's error set when it takes fewer.
bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Opens, empties, writes and closes target itself: where the folder takes no new file.
SheetResult writeInPlace(const std::string &reported, const std::wstring &target, std::string_view bytes)
{
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return pathFailure(reported, target, GetLastError());
    if (!SetEndOfFile(file) || !writeAll(file, bytes) || !FlushFileBuffers(file)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return failure(reported, error);
    }
    if (!CloseHandle(file))
        return failure(reported, GetLastError());
    return {};
}

} // namespace

std::string systemErrorReason(int code)
{
    const DWORD error = static_cast<DWORD>(code);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return "Datei oder Ordner nicht gefunden";
    case ERROR_DIRECTORY: return "Ein Teil des Pfades ist kein Ordner";
    case ERROR_FILENAME_EXCED_RANGE: return "Der Dateiname ist zu lang";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_NO_UNICODE_TRANSLATION: return "Der Dateiname ist ungültig";
    case ERROR_TOO_MANY_OPEN_FILES: return "Zu viele offene Dateien";
    case ERROR_ACCESS_DENIED: return "Zugriff verweigert";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "Die Datei ist in Benutzung";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "Die Datei gibt es schon";
    case ERROR_WRITE_PROTECT: return "Das Dateisystem ist schreibgeschützt";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "Kein Platz mehr auf dem Datenträger";
    case diskQuotaExceeded: return "Das Speicherkontingent ist erschöpft";
    case ERROR_FILE_TOO_LARGE: return "Die Datei ist zu groß";
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return "Ein-/Ausgabefehler";
    case ERROR_NOT_SAME_DEVICE: return "Die Datei liegt auf einem anderen Datenträger";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "Nicht genug Arbeitsspeicher";
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST: return "Das Gerät ist nicht bereit";
    case ERROR_INVALID_HANDLE: return "Ungültiger Dateizugriff";
    default: return "Systemfehler " + std::to_string(error);
    }
}

SheetResult writeFileAtomically(const std::string &path, std::string_view bytes)
{
    std::wstring given;
    if (!widened(path, given) || given.empty())
        return failure(path, ERROR_NO_UNICODE_TRANSLATION);
    std::string suffix;
    try {
        suffix = temporarySuffix();
    } catch (...) {   // no source of random numbers
        return failure(path, ERROR_IO_DEVICE);
    }
    const std::wstring target = reachable(given, suffix.size());

    const DWORD attributes = GetFileAttributesW(target.c_str());
    bool exists = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        exists = true;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return failure(path, ERROR_ACCESS_DENIED, "Ist ein Ordner");
        // Replacing a read-only file would succeed where writing it would not, so ask first.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return failure(path, ERROR_ACCESS_DENIED);
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return pathFailure(path, target, error);
    }

    // The temporary file beside the target, so that the replacement stays on one volume.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        if (attempt > 0) {
            try {
                suffix = temporarySuffix();
            } catch (...) {
                return failure(path, ERROR_IO_DEVICE);
            }
        }
        temporary = target + std::wstring(suffix.begin(), suffix.end());   // ASCII
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (exists && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT))
            return writeInPlace(path, target, bytes);   // the folder takes no new file, the file is ours
        return pathFailure(path, target, error);
    }

    auto abandon = [&](DWORD failed) {
        DeleteFileW(temporary.c_str());
        return failure(path, failed);
    };
    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
        error = GetLastError();
        CloseHandle(file);
        return abandon(error);
    }
    if (!CloseHandle(file))
        return abandon(GetLastError());

    // The new sheet takes the earlier one's attributes (hidden, archive, ...), then its place in one
    // rename. ReplaceFileW would keep these too, but where it is emulated (Wine) it deletes the earlier
    // file before the new one is moved in, and a failure between the two would leave no sheet at all.
    if (exists && (attributes & keptAttributes) != 0 &&
        !SetFileAttributesW(temporary.c_str(), attributes & keptAttributes))
        return abandon(GetLastError());
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return abandon(GetLastError());
    return {};
}
