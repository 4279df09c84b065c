// The data sheet's all-or-nothing write on POSIX systems: a temporary file of an unforeseeable name
// beside the target, synced to the disk, renamed over it, and the folder synced after the rename; a
// failure leaves the earlier file as it was and is reported. Everything is reached from the descriptor of
// the file's folder, so a folder path longer than the system takes as a whole works all the same.
#include "platform/files.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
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

// A link that the system's protection of shared folders would not follow; its reason has no errno.
constexpr int untrustedLink = -1;

SheetResult failure(const std::string &path, int error, bool creating = false)
{
    SheetResult result;
    result.errorNumber = runtimeErrorNumber(error == untrustedLink ? EACCES : error, creating);
    result.systemError = error == untrustedLink ? EACCES : error;
    result.path = path;
    result.reason = error == untrustedLink
                        ? "Die Verknüpfung gehört einem anderen Benutzer und liegt in einem Ordner, in den alle "
                          "schreiben dürfen; ihr wird nicht gefolgt"
                        : systemErrorReason(error);
    return result;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes it and gives close's errno, 0 when it went well.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// Opens the folder part of path (relative to the folder at), for the files in it and its sync; name is
// then the last part. A folder that may be entered but not read is opened for the lookups alone where
// the system can (its sync is then left to the system).
int openFolderOf(int at, const std::string &path, std::string &name)
{
    const std::size_t slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        name = ".";   // a path that ends in a slash names a folder
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::openat(at, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
    if (fd < 0 && errno == EACCES)
        fd = ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    return fd;
}

// Whether the system's protection of shared folders (fs.protected_symlinks on Linux) forbids following
// the link described by link in the folder described by folder: a folder that is sticky and that all
// may write, and a link that belongs neither to the user nor to the folder's owner. Asked here whatever
// the machine's own setting, since the program follows the link itself.
bool isUntrustedLink(const struct stat &link, const struct stat &folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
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

// Syncs fd to the disk: 0, or the errno. A file system or a file kind without sync (EINVAL, and EBADF
// for a folder opened for lookups alone) counts as synced.
int synced(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EBADF)
        return 0;
    return errno;
}

// Opens, empties, writes, syncs and closes name in folder itself: for a device or a pipe, or where the
// folder takes no new file. This one cannot be all-or-nothing: a power cut during it can leave the file
// empty or partial.
SheetResult writeInPlace(const std::string &reported, int folder, const std::string &name, std::string_view bytes)
{
    Descriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return failure(reported, errno, true);
    if (!writeAll(fd.get(), bytes))
        return failure(reported, errno);
    if (const int error = synced(fd.get()))
        return failure(reported, error);
    if (const int error = fd.close())
        return failure(reported, error);
    return {};
}

} // namespace

std::string systemErrorReason(int error)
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
    case ETXTBSY:
    case EBUSY: return "Die Datei ist in Benutzung";
    case EEXIST: return "Die Datei gibt es schon";
    case EROFS: return "Das Dateisystem ist schreibgeschützt";
    case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft";
    case EFBIG: return "Die Datei ist zu groß";
    case EIO: return "Ein-/Ausgabefehler";
    case EXDEV: return "Die Datei liegt auf einem anderen Datenträger";
    case ENOMEM: return "Nicht genug Arbeitsspeicher";
    case ENXIO:
    case ENODEV: return "Das Gerät ist nicht bereit";
    case EBADF: return "Ungültiger Dateizugriff";
    case EINTR: return "Der Vorgang wurde unterbrochen";
    case EAGAIN: return "Die Datei ist vorübergehend nicht verfügbar";
    case EINVAL: return "Ungültiger Vorgang";
    default: return "Systemfehler " + std::to_string(error);
    }
}

SheetResult writeFileAtomically(const std::string &path, std::string_view bytes)
{
    if (path.empty())
        return failure(path, ENOENT, true);
    std::string name;
    Descriptor folder(openFolderOf(AT_FDCWD, path, name));
    if (folder.get() < 0)
        return failure(path, errno, true);

    // A link is written through: the file it points to is replaced, the link stays. It is followed here,
    // hop by hop from its own folder, no further than the system's protection of shared folders would.
    struct stat info {};
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return failure(path, errno, true);
            break;   // nothing there yet (a dangling link's target is created)
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            break;
        }
        if (hops == 40)
            return failure(path, ELOOP, true);
        struct stat folderInfo {};
        if (::fstat(folder.get(), &folderInfo) != 0)
            return failure(path, errno, true);
        if (isUntrustedLink(info, folderInfo))
            return failure(path, untrustedLink);
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlinkat(folder.get(), name.c_str(), target.data(), target.size());
        if (length < 0)
            return failure(path, errno, true);
        if (static_cast<std::size_t>(length) >= target.size() || length == 0)
            return failure(path, ELOOP, true);   // the link changed while it was read
        target.resize(static_cast<std::size_t>(length));
        struct stat again {};
        if (::fstatat(folder.get(), name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_ino != info.st_ino ||
            again.st_dev != info.st_dev || again.st_uid != info.st_uid)
            return failure(path, untrustedLink);   // replaced between the look and the read
        const int next = openFolderOf(folder.get(), target, name);
        if (next < 0)
            return failure(path, errno, true);
        folder.reset(next);
    }

    if (exists) {
        if (S_ISDIR(info.st_mode))
            return failure(path, EISDIR);
        // Renaming over a file the user may not write would succeed, so ask first (with the ids the
        // program runs under).
        if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0)
            return failure(path, errno);
        if (!S_ISREG(info.st_mode))
            return writeInPlace(path, folder.get(), name, bytes);   // a device or a pipe cannot be replaced
    }

    // The temporary file beside the target, so that the rename stays on one file system.
    std::string temporary;
    Descriptor fd;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd.get() < 0 && error == EEXIST; ++attempt) {
        try {
            temporary = name + temporarySuffix();
        } catch (...) {   // no source of random numbers
            return failure(path, EIO, true);
        }
        fd.reset(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        error = fd.get() < 0 ? errno : 0;
    }
    if (fd.get() < 0) {
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            return writeInPlace(path, folder.get(), name, bytes);   // the folder takes no new file, the file is ours
        return failure(path, error, true);
    }

    auto abandon = [&](int failed) {
        fd.reset();
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return failure(path, failed);
    };
    if (exists && ::fchmod(fd.get(), info.st_mode & 07777) != 0)
        return abandon(errno);
    if (!writeAll(fd.get(), bytes))
        return abandon(errno);
    if (const int failed = synced(fd.get()))
        return abandon(failed);
    if (const int failed = fd.close())
        return abandon(failed);
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        return abandon(errno);
    // The rename itself reaches the disk only with its folder. Where that sync fails the new sheet stands
    // but might not outlast a power cut, and the user is told so rather than told all is well.
    if (const int failed = synced(folder.get()))
        return failure(path, failed);
    return {};
}
