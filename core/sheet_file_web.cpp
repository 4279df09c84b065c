// The data sheet's all-or-nothing write in the browser: the site's own storage stands for the folder. The
// bytes go into localStorage in one call (the key "varnholt:" and the path, one character per byte),
// which keeps either the new sheet or the earlier one; only then into the program's file system of the
// running page. A storage that refuses (full, or forbidden in a private window) is reported as a write
// error and leaves both as they were.
#include "core/data_sheet.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// 0: stored; 1: the storage is full; 2: the page may not store anything; 3: another failure.
EM_JS(int, storeInSite, (const char *path, const unsigned char *bytes, int size), {
    let text = "";
    for (let i = 0; i < size; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
    try {
        window.localStorage.setItem("varnholt:" + UTF8ToString(path), text);
        return 0;
    } catch (error) {
        if (error && (error.name === "QuotaExceededError" || error.name === "NS_ERROR_DOM_QUOTA_REACHED"))
            return 1;
        if (error && error.name === "SecurityError")
            return 2;
        return 3;
    }
});

SheetResult failure(const std::string &path, int errorNumber, int systemError, const char *reason)
{
    SheetResult result;
    result.errorNumber = errorNumber;
    result.systemError = systemError;
    result.path = path;
    result.reason = reason;
    return result;
}

} // namespace

SheetResult writeFileAtomically(const std::string &path, std::string_view bytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return failure(path, 5, EISDIR, "Ist ein Ordner");

    // The storage keeps the sheet under its full path, so that the page finds it again in the same folder.
    std::error_code error;
    const std::string key = std::filesystem::absolute(path, error).lexically_normal().string();
    switch (storeInSite((error ? path : key).c_str(), reinterpret_cast<const unsigned char *>(bytes.data()),
                        static_cast<int>(bytes.size()))) {
    case 0: break;
    case 1: return failure(path, 101, ENOSPC, "Der Speicher dieser Seite im Browser ist voll");
    case 2: return failure(path, 5, EACCES, "Der Browser erlaubt dieser Seite nicht, Daten zu speichern");
    default: return failure(path, 101, EIO, "Der Browser hat das Speichern abgelehnt");
    }

    // The page's own copy, which the program reads back; written beside and renamed over the old one.
    const std::string temporary = path + ".~";
    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return failure(path, 3, errno, "Der Ordner fehlt");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return failure(path, 101, EIO, "Ein-/Ausgabefehler");
    }
    return {};
}
