// The data sheet's all-or-nothing write on POSIX systems: a temporary file of an unforeseeable name
// beside the target, synced to the disk, renamed over it, and the folder synced after the rename; a
// failure leaves the earlier file as it was and is reported. The path is walked part by part, each link
// on it held to the protection of shared folders, and everything is reached from the descriptor of the
// folder reached, so a folder path longer than the system takes as a whole works all the same. Only a
// regular file is ever written: a pipe, a device or a socket in the sheet's place is refused at once.
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <vector>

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

// A pipe, a device or a socket where the sheet should go: never opened for writing (a pipe would wait for
// a reader and then hand the sheet to whoever reads it), but refused as the run time refuses a file it
// may not write, with error 5.
SheetResult notARegularFile(const std::string &path, mode_t mode)
{
    SheetResult result = failure(path, EACCES);
    result.reason = std::string("Es ist keine gewöhnliche Datei, sondern ") +
                    (S_ISFIFO(mode)                     ? "eine benannte Pipe"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "ein Gerät"
                     : S_ISSOCK(mode)                  ? "ein Socket"
                                                        : "eine besondere Datei") +
                    "; sie wird nicht beschrieben";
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

// Whether the system's protection of shared folders (fs.protected_symlinks on Linux) forbids following
// the link described by link in the folder described by folder: a folder that is sticky and that all
// may write, and a link that belongs neither to the user nor to the folder's owner. Asked here whatever
// the machine's own setting, since the program follows the link itself.
bool isUntrustedLink(const struct stat &link, const struct stat &folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

// Opens the folder name in the folder at, for the files in it and its sync, never through a link (the
// walk below follows links itself). A folder that may be entered but not read is opened for the lookups
// alone where the system can (its sync is then left to the system).
int openFolder(int at, const char *name)
{
    int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#ifdef O_PATH
    if (fd < 0 && errno == EACCES)
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#endif
    return fd;
}

// Puts the parts of path onto the stack parts, its first part on top. A path that ends in a slash names a
// folder: its last part is then ".".
void pushParts(std::vector<std::string> &parts, const std::string &path)
{
    std::vector<std::string> split;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            split.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (!path.empty() && path.back() == '/')
        split.push_back(".");
    parts.insert(parts.end(), split.rbegin(), split.rend());
}

// Reads the target of the link name in folder, which fstatat described as info: 0, or the errno, or
// untrustedLink where the link was replaced between the look and the read.
int readLinkIn(int folder, const std::string &name, const struct stat &info, std::string &target)
{
    target.assign(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        return errno;
    if (static_cast<std::size_t>(length) >= target.size() || length == 0)
        return ELOOP;   // the link changed while it was read
    target.resize(static_cast<std::size_t>(length));
    struct stat again {};
    if (::fstatat(folder, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_ino != info.st_ino ||
        again.st_dev != info.st_dev || again.st_uid != info.st_uid)
        return untrustedLink;
    return 0;
}

// Where the sheet's path leads: the folder that holds its last part, that part's name, and what stands
// there under that name (exists false where nothing does yet).
struct Destination {
    Descriptor folder;
    std::string name;
    struct stat info {};
    bool exists = false;
};

// Walks path part by part from the current folder (or from the root for an absolute path) as the system
// would, following every link met on the way, the parts of a link's target included, at most 40 of them
// in all; but each link is first held to the protection of shared folders in the folder it lies in, so
// that no link planted by another user in a shared folder is followed anywhere on the way. A link at the
// end is written through: the file it names is the destination, and a dangling one's target is created.
// Answers 0, or the errno or untrustedLink of what stopped the walk.
int walkTo(const std::string &path, Destination &destination)
{
    std::vector<std::string> parts;
    pushParts(parts, path);
    Descriptor &folder = destination.folder;
    folder.reset(openFolder(AT_FDCWD, path[0] == '/' ? "/" : "."));
    if (folder.get() < 0)
        return errno;
    for (int links = 0; !parts.empty();) {
        const std::string part = std::move(parts.back());
        parts.pop_back();
        const bool last = parts.empty();
        if (part == "." && !last)
            continue;
        struct stat info {};
        if (::fstatat(folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                return errno;
            destination.name = part;   // nothing there yet: it is created
            return 0;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40)
                return ELOOP;
            struct stat folderInfo {};
            if (::fstat(folder.get(), &folderInfo) != 0)
                return errno;
            if (isUntrustedLink(info, folderInfo))
                return untrustedLink;
            std::string target;
            if (const int error = readLinkIn(folder.get(), part, info, target))
                return error;
            if (target[0] == '/') {
                folder.reset(openFolder(AT_FDCWD, "/"));
                if (folder.get() < 0)
                    return errno;
            }
            pushParts(parts, target);
            continue;
        }
        if (last) {
            destination.name = part;
            destination.info = info;
            destination.exists = true;
            return 0;
        }
        if (!S_ISDIR(info.st_mode))
            return ENOTDIR;
        const int next = openFolder(folder.get(), part.c_str());
        if (next < 0)
            return errno;
        folder.reset(next);
    }
    return ENOENT;   // not reached: the last part ends the walk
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

// Opens, empties, writes, syncs and closes name in folder itself, where the folder takes no new file.
// This one cannot be all-or-nothing: a power cut during it can leave the file empty or partial. It is
// opened without waiting and without emptying, and looked at through the descriptor, so that a pipe or a
// device put in the file's place since the walk is refused before anything is done to it.
SheetResult writeInPlace(const std::string &reported, int folder, const std::string &name, std::string_view bytes)
{
    Descriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ENXIO && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
            return notARegularFile(reported, info.st_mode);   // a pipe no one reads, a device that is gone
        return failure(reported, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failure(reported, errno);
    if (!S_ISREG(info.st_mode))
        return notARegularFile(reported, info.st_mode);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd.get(), 0) != 0)
        return failure(reported, errno);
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
    Destination destination;
    if (const int error = walkTo(path, destination))
        return failure(path, error, true);
    const Descriptor &folder = destination.folder;
    const std::string &name = destination.name;
    const struct stat &info = destination.info;
    const bool exists = destination.exists;

    if (exists) {
        if (S_ISDIR(info.st_mode))
            return failure(path, EISDIR);
        if (!S_ISREG(info.st_mode))
            return notARegularFile(path, info.st_mode);
        // Renaming over a file the user may not write would succeed, so ask first (with the ids the
        // program runs under).
        if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0)
            return failure(path, errno);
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
