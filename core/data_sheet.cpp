// finishDesign and the data sheet: the final price and availability, the 24 lines of "waffe.txt", and
// the all-or-nothing file write that never ends the program and never leaves half a sheet behind.
#include "core/data_sheet.h"

#include "core/cp1252.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const dataSheetName = "waffe.txt";

// ---------------------------------------------------------------------------------------------------
// Numbers

std::string formatReal(double value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%*f", width, value);
        return text;
    }
    if (decimals < 0)
        decimals = 0;

    // The first 12 significant digits and the decimal exponent of the first one.
    char rendered[32];
    std::snprintf(rendered, sizeof rendered, "%.11e", std::fabs(value));
    std::string digits;
    const char *p = rendered;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // The digits of |value| x 10^decimals rounded to an integer: keep those down to the last decimal,
    // and let the first dropped digit round up from 5.
    const int keep = exponent + decimals + 1;
    std::string units;
    if (keep >= static_cast<int>(digits.size())) {
        units = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else if (keep <= 0) {
        units.assign(1, keep == 0 && digits[0] >= '5' ? '1' : '0');
    } else {
        units = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = units.size();
            while (i > 0 && units[i - 1] == '9')
                units[--i] = '0';
            if (i == 0)
                units.insert(units.begin(), '1');
            else
                ++units[i - 1];
        }
    }
    const std::size_t lead = units.find_first_not_of('0');
    const bool zero = lead == std::string::npos;
    units.erase(0, zero ? units.size() : lead);

    std::string text;
    const auto fraction = static_cast<std::size_t>(decimals);
    if (units.size() <= fraction)
        units.insert(0, fraction + 1 - units.size(), '0');
    if (value < 0 && !zero)
        text.push_back('-');   // a value that rounds to nothing prints without a sign
    text.append(units, 0, units.size() - fraction);
    if (fraction > 0) {
        text.push_back('.');
        text.append(units, units.size() - fraction, fraction);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// ---------------------------------------------------------------------------------------------------
// The sheet

std::string formatDataSheet(const WeaponDesign &design)
{
    static const std::string freeSlots = "Freie Plätze"_cp;
    static const std::string availability = "Verfügbarkeit : "_cp;
    static const std::string streetIndex = "Straßenindex : "_cp;
    static const std::string note = "Den Spielleitern steht es frei die Werte für ihre Kampange"_cp;
    static std::string classNames[weaponClassCount];
    static const bool namesReady = [] {
        for (int c = 1; c <= weaponClassCount; ++c)
            classNames[c - 1] = toCp1252(classTemplate(c).className);
        return true;
    }();
    (void)namesReady;

    const int weaponClass = design.weaponClass;
    const std::string_view className =
        weaponClass >= 1 && weaponClass <= weaponClassCount ? std::string_view(classNames[weaponClass - 1])
                                                            : std::string_view();

    std::string sheet;
    sheet.reserve(1024);
    auto line = [&sheet](std::string_view label, std::string_view a = {}, std::string_view b = {},
                         std::string_view c = {}, std::string_view d = {}) {
        sheet.append(label).append(a).append(b).append(c).append(d).append("\r\n");
    };

    line("Typ           : ", className, "(", design.legality.view(), ")");
    line("Modus         : ", design.fireModes.view());
    line("Tarn          : ", std::to_string(int(design.concealability)));
    line("Gewicht       : ", formatReal(design.weight, 5, 2), " kg");
    line("Munition      : ", std::to_string(int(design.ammoCapacity)));
    line("Kaliber       : ", design.caliber.view());
    line("Design Kosten : ", std::to_string(int(design.designCost)));
    line("Kosten        : ", formatReal(design.price, 6, 0), " =Y=");
    line("Extras        : ", design.extras.view());
    line(freeSlots);
    line("    Top       : ", design.slotTop.view());
    line("    Under     : ", design.slotUnder.view());
    line("    Grip      : ", design.slotGrip.view());
    line("    Stock     : ", design.slotStock.view());
    line("    Barrel    : ", design.slotBarrel.view());
    line("");
    line("");
    line(availability, std::to_string(int(design.availabilityRating)), "/", design.availabilityTimeText.view());
    line(streetIndex, formatReal(design.streetIndex, 4, 2));
    line("");
    line(note);
    line("zu modifizieren. Sie dienen nur als Richtwerte ;-)");
    line("-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    line("Erstellt mit Varnholt V1.02");
    return sheet;
}

// ---------------------------------------------------------------------------------------------------
// Writing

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

// ---------------------------------------------------------------------------------------------------
// The final computation

namespace {

void setTimeText(Byte8 time, std::string_view unit)
{
    weaponDesign.availabilityTimeText = "";
    weaponDesign.availabilityTimeText.append(std::to_string(int(time)));
    weaponDesign.availabilityTimeText.append(unit);
}

} // namespace

SheetResult finishDesign()
{
    WeaponDesign &d = weaponDesign;

    d.price = static_cast<double>(d.designCost) * d.costFactor * 10.0;
    if (d.concealability > 100)
        d.concealability = 0;
    if (d.legality == "civ") {
        d.availabilityTime = d.availabilityTime * 12;
        setTimeText(d.availabilityTime, " Stunden");
    }
    if (d.legality == "sec") {
        d.availabilityTime = d.availabilityTime * 12;
        setTimeText(d.availabilityTime, " Stunden");
        d.price = d.price * 1.5;
        d.availabilityRating += 1;
    }
    if (d.legality == "mil") {
        d.price = d.price * 2.0;
        d.availabilityRating += 2;
        d.availabilityTime = (d.availabilityTime * 3) / 2;
        setTimeText(d.availabilityTime, " Tag(e)");
    }

    SheetResult result = writeFileAtomically(dataSheetName, formatDataSheet(d));
    if (!result.ok()) {
        // Report the sheet by its full name where the current folder still has one.
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder) != nullptr)
            result.path = std::string(folder) + "/" + dataSheetName;
    }
    return result;
}
