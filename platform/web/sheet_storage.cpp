// The data sheet in the browser: the site's own storage (localStorage) stands for the current folder, and
// the sheet is the one value of its key there, "varnholt:/" and the sheet's name, one character per byte.
// It is written with one setItem (which keeps either the new sheet or the earlier one) and read from the
// storage whenever the program asks, so that every tab of the site sees the sheet any of them wrote last.
// No other key is read or written: nothing stored beside the sheet can hide it or stand in for it.
#include "platform/web/sheet_storage.h"

#include "platform/platform.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The storage's key of the sheet of that name: the only place that spells it. Sheets stored by earlier
// builds are found under the same key.
std::string storageKey(const std::string &name)
{
    return "varnholt:/" + name;
}

// 0: stored; 1: the storage is full; 2: the page may not store anything; 3: another failure. A setItem
// that throws leaves the earlier value in the storage; where the storage nevertheless holds the new
// sheet, the sheet was written.
EM_JS(int, storeSheet, (const char *key, const unsigned char *bytes, int size), {
    let text = "";
    for (let i = 0; i < size; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
    const name = UTF8ToString(key);
    let storage = null;
    try {
        storage = window.localStorage;
        storage.setItem(name, text);
        return 0;
    } catch (error) {
        try {
            if (storage && storage.getItem(name) === text)
                return 0;
        } catch (ignored) {
        }
        if (error && (error.name === "QuotaExceededError" || error.name === "NS_ERROR_DOM_QUOTA_REACHED"))
            return 1;
        if (error && error.name === "SecurityError")
            return 2;
        return 3;
    }
});

// The stored value of key, one byte per character, in memory the caller frees (*bytes, *size); 0 where
// there is none, or where the page may not read the storage.
EM_JS(int, readStored, (const char *key, unsigned char **bytes, int *size), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null)
            return 0;
        const at = _malloc(value.length + 1);
        for (let i = 0; i < value.length; ++i)
            HEAPU8[at + i] = value.charCodeAt(i) & 0xFF;
        HEAPU32[bytes >> 2] = at;
        HEAP32[size >> 2] = value.length;
        return 1;
    } catch (error) {
        return 0;
    }
});

SheetResult failure(const std::string &name, int errorNumber, int systemError, const char *reason)
{
    SheetResult result;
    result.errorNumber = errorNumber;
    result.systemError = systemError;
    result.path = DataSheetDisplayName(name);
    result.reason = reason;
    return result;
}

} // namespace

SheetResult WriteDataSheet(const std::string &name, std::string_view bytes)
{
    switch (storeSheet(storageKey(name).c_str(), reinterpret_cast<const unsigned char *>(bytes.data()),
                       static_cast<int>(bytes.size()))) {
    case 0: return {};
    case 1: return failure(name, 101, ENOSPC, "Der Speicher dieser Seite im Browser ist voll");
    case 2: return failure(name, 5, EACCES, "Der Browser erlaubt dieser Seite nicht, Daten zu speichern");
    default: return failure(name, 101, EIO, "Der Browser hat das Speichern abgelehnt");
    }
}

bool platform::web::readStoredSheet(const std::string &name, std::string &bytes)
{
    unsigned char *stored = nullptr;
    int size = 0;
    if (!readStored(storageKey(name).c_str(), &stored, &size))
        return false;
    bytes.assign(reinterpret_cast<const char *>(stored), static_cast<std::size_t>(size));
    std::free(stored);
    return true;
}

bool DataSheetExists(const std::string &name)
{
    std::string bytes;
    return platform::web::readStoredSheet(name, bytes);
}

std::string DataSheetDisplayName(const std::string &name)
{
    return "/" + name;   // the site's storage is the folder "/"
}
