// Outside programs and the program's own places: starting the editor or help viewer with an argument list
// (never through a shell), the current directory and the folder the program file lies in.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <system_error>

bool StartProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    const QString name = QString::fromStdString(program);
    // A bare name is looked up on PATH; a path must name an existing program file.
    QString executable;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        const QFileInfo info(name);
        if (info.exists() && info.isFile() && info.isExecutable())
            executable = info.absoluteFilePath();
    } else {
        executable = QStandardPaths::findExecutable(name);
    }
    if (executable.isEmpty()) {
        if (reason)
            *reason = program + ": program not found";
        return false;
    }

    QStringList list;
    list.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string &argument : arguments)
        list.append(QString::fromStdString(argument));

    QProcess process;
    process.setProgram(executable);
    process.setArguments(list);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (reason) {
            const QString why = process.errorString();
            *reason = program + ": " + (why.isEmpty() ? std::string("could not be started") : why.toStdString());
        }
        return false;
    }
    return true;
}

std::string GetCurrentDirectory()
{
    return QDir::toNativeSeparators(QDir::currentPath()).toStdString();
}

std::string GetProgramDirectory()
{
    if (QCoreApplication::instance())
        return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    // Before the application object exists: the running program file as the system names it.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QDir::toNativeSeparators(QDir::currentPath()).toStdString();
    return self.parent_path().string();
}

std::string GetWindowsDirectory()
{
    // Only a Windows system has one; a program started by a Windows tool may have it in its environment.
    for (const char *name : {"SystemRoot", "WINDIR"})
        if (const char *value = std::getenv(name); value && *value)
            return value;
    return std::string();
}

bool ShellExecute(Handle, const std::string &file, std::string *reason)
{
#if defined(__APPLE__)
    return StartProgram("open", {file}, reason);
#else
    return StartProgram("xdg-open", {file}, reason);
#endif
}
