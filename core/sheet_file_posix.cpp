// The data sheet's all-or-nothing write on POSIX systems: a temporary file beside the target, synced to
// the disk, then renamed over it; a failure leaves the earlier file as it was and is reported.
#include "core/data_sheet.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The run time's error number for a system error. Creating a file reports a missing folder on its path
// as "path not found" (3), which the system also calls ENOENT.
int runtimeErrorNumber(int error, bool creating)
{
    switch (error) {
    case ENOENT: return creating ? 3 : 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EXDEV: return 17;
    case EROFS: return 150;
    case ENXIO:
    case ENODEV: return 152;
    default: return 101;   // ENOSPC, EDQUOT, EFBIG, EIO and every other failure while writing
    }
}

std::string reasonText(int error)
{
    switch (error) {
    case ENOENT: return "Datei oder Ordner nicht gefunden";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case ELOOP: return "Zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case EISDIR: return "Ist ein Ordner";
    case ETXTBSY: return "Die Datei ist in Benutzung";
    case EROFS: return "Das Dateisystem ist schreibgeschützt";
    case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft";
    case EFBIG: return "Die Datei ist zu groß";
    case EIO: return "Ein-/Ausgabefehler";
    default: return std::strerror(error);
    }
}

SheetResult failure(const std::string &path, int error, bool creating = false)
{
    SheetResult result;
    result.errorNumber = runtimeErrorNumber(error, creating);
    result.systemError = error;
    result.path = path;
    result.reason = reasonText(error);
    return result;
}

// Writes all bytes to fd; false with errno set when the system takes fewer.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens, writes and closes target itself (emptying it first): for a device, or where the folder takes
// no new file.
SheetResult writeInPlace(const std::string &reported, const std::string &target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(reported, errno, true);
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return failure(reported, error);
    }
    if (::close(fd) != 0)
        return failure(reported, errno);
    return {};
}

} // namespace

SheetResult writeFileAtomically(const std::string &path, std::string_view bytes)
{
    // A link is written through: the file it points to is replaced, the link stays.
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return writeInPlace(path, path, bytes);   // a dangling link: create what it names
        target = resolved;
    }

    bool exists = false;
    if (::stat(target.c_str(), &info) == 0) {
        exists = true;
        if (S_ISDIR(info.st_mode))
            return failure(path, EISDIR);
        // Renaming over a file the user may not write would succeed, so ask first (with the ids the
        // program runs under).
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return failure(path, errno);
        if (!S_ISREG(info.st_mode))
            return writeInPlace(path, target, bytes);   // a device or a pipe cannot be replaced
    } else if (errno != ENOENT) {
        return failure(path, errno, true);
    }

    // The temporary file beside the target, so that the rename stays on one file system.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            return writeInPlace(path, target, bytes);   // the folder takes no new file, the file is ours
        return failure(path, error, true);
    }

    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure(path, error);
    };
    if (exists && ::fchmod(fd, info.st_mode & 07777) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes))
        return abandon(errno);
    if (::fsync(fd) != 0 && errno != EINVAL)   // EINVAL: a file system without fsync
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    return {};
}
