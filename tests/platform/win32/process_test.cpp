// Outside programs and folders on Win32: the command line a program is started with reads back as
// exactly its arguments, whatever they hold, and folders with any letters come back exactly.
#include "platform/win32/win32_api.h"

#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Splits the line with the system's own parser, so the quoting is judged by the rules programs are
// started under. The words are copied before LocalFree releases the one block that holds the array
// and its strings. When parsing fails the pointer is null and the range is empty, so the caller's
// size check fails and nothing is read through it.
std::vector<std::wstring> readBack(const std::wstring &line)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> words(arguments, arguments + (arguments ? count : 0));
    LocalFree(arguments);
    return words;
}

TEST(Win32Process, CommandLineReadsBackAsExactlyTheArguments)
{
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
    };
    // Backslashes are plain characters except in front of a quote. "C:\Meine Spiele\" needs quotes
    // for its blank, and its last backslash must then be doubled, or it would escape the closing
    // quote and draw the next argument into the same word.
    const Case cases[] = {
        {"a plain path", {"C:\\DATEN\\waffe.txt"}},
        {"blanks and umlauts", {"C:\\Users\\Jürgen\\Meine Spiele\\waffe.txt"}},
        {"what a command shell would read", {"C:\\a&b\\100%\\^x|y<z>\\waffe.txt"}},
        {"quotes and backslashes before them", {"say \"hi\"", "end\\", "two\\\\\"q", "\\\\server\\share\\"}},
        {"an empty argument and several", {"", "eins", "zwei drei"}},
        {"a folder with a blank, ending in a backslash", {"C:\\Meine Spiele\\", "a \\\\"}},
        {"letters of other scripts", {"D:\\Гриша\\武器\\waffe.txt"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const std::wstring program = L"C:\\Program Files\\Editor\\edit.exe";
        std::vector<std::wstring> arguments;
        for (const std::string &argument : row.arguments)
            arguments.push_back(platform::wide(argument));
        // The program comes back as word 0, so argument i is word i + 1; the size is asserted
        // first because the loop below indexes by the argument count.
        const std::vector<std::wstring> words = readBack(platform::commandLine(program, arguments));
        ASSERT_EQ(words.size(), arguments.size() + 1);
        EXPECT_EQ(words[0], program);
        for (std::size_t i = 0; i < arguments.size(); ++i)
            EXPECT_EQ(words[i + 1], arguments[i]) << i;
    }
}

TEST(Win32Process, AMissingProgramIsReportedWithItsName)
{
    std::string reason;
    EXPECT_FALSE(StartProgram("C:\\nirgends\\kein-editor.exe", {"waffe.txt"}, &reason));
    EXPECT_NE(reason.find("C:\\nirgends\\kein-editor.exe"), std::string::npos) << reason;
}

TEST(Win32Process, FoldersWithAnyLettersComeBackExactly)
{
    // The current directory belongs to the whole process, so it is put back before the results are
    // compared. Going back also has to come before RemoveDirectoryW, which cannot remove a folder
    // that is still current.
    const std::filesystem::path before = GetCurrentDirectory();
    const std::wstring name = L"Jürgen & 100% ^ Гриша";
    wchar_t temporary[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
    const std::wstring folder = std::wstring(temporary) + name;
    // The result is not looked at: a folder left by an earlier run serves as well, and if there is
    // none the assertion on the next step fails.
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    const std::filesystem::path current = GetCurrentDirectory();
    SetCurrentDirectoryW(before.c_str());
    RemoveDirectoryW(folder.c_str());
    EXPECT_EQ(current.native(), folder);
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST(Win32Process, TheWindowsDirectoryHoldsTheEditor)
{
    const std::wstring windows = platform::windowsDirectory();
    ASSERT_FALSE(windows.empty());
    const DWORD attributes = GetFileAttributesW((windows + L"\\notepad.exe").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << platform::utf8(windows);
}

TEST(Win32Process, TheProgramDirectoryIsTheRunnersFolder)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring folder(path, length);
    // Cutting at the last backslash drops it along with the file name: C:\a\t.exe leaves C:\a, so
    // the expected folder has no trailing separator.
    folder.resize(folder.find_last_of(L'\\'));
    EXPECT_EQ(GetProgramDirectory().native(), folder);
}

} // namespace
