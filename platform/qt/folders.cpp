// The program's own places on POSIX systems: the current folder and the program file's folder, as the
// system names them (the bytes of the names, whatever their encoding).
#include "platform/platform.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

std::filesystem::path GetCurrentDirectory()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : current;
}

std::filesystem::path GetProgramDirectory()
{
    // The running program file as the system names it, where the system says so (Linux).
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    if (QCoreApplication::instance())
        return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    return GetCurrentDirectory();
}
