// The data sheet's file on systems with files (POSIX, Windows): its all-or-nothing write, one per
// system (platform/posix/sheet_file.cpp, platform/win32/sheet_file.cpp), and the sheet's and the help
// document's places, written once for both (platform/files.cpp). Standard library only, below the core:
// core asks for the write through WriteDataSheet (core/data_sheet.h); the backends and the tests use the rest.
#pragma once

#include "core/data_sheet.h"

#include <filesystem>
#include <string>
#include <string_view>

// Writes bytes to path (UTF-8) all-or-nothing: into a temporary file of a name no one can foresee beside
// it, synced to the disk, that then replaces it in one rename, which is made durable too. Where the folder
// takes no new file but path itself is writable, path is rewritten in place and synced (this case cannot
// be all-or-nothing). A link at path is written through, but on POSIX systems no link on the way, the
// folder parts of a link's target included, is followed further than the system's protection of shared
// folders would follow it (a link of another user in a sticky folder all may write is refused). Only a
// regular file is written: a pipe, a device or a socket at path is refused (5). A failure leaves an
// existing file as it was, leaves no temporary file, and is reported, never thrown.
SheetResult writeFileAtomically(const std::string &path, std::string_view bytes);

// The end of a temporary file's name beside the sheet: ".~" and 16 random hexadecimal digits from the
// system's source of random numbers, so that no other user can plant the name in advance. Throws where
// the system has no such source.
std::string temporarySuffix();

// The reason for a system error (errno; GetLastError on Windows) in German words, as SheetResult::reason
// gives it: named for the common errors, "Systemfehler <n>" for the rest.
std::string systemErrorReason(int error);

namespace platform {

// The sheet of that name as the file operations and the editor reach it: by its full path, or by its
// name in the current folder (where the editor starts too) when the full path is longer than the
// system takes.
std::filesystem::path reachableFile(const std::string &name);

// A path as a message shows it: UTF-8, a name that is no UTF-8 with U+FFFD in its place.
std::string shownPath(const std::filesystem::path &path);

// Whether path names a regular file (a link to one counts), without throwing.
bool isRegularFile(const std::filesystem::path &path);

} // namespace platform
