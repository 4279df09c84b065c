// The data sheet's write where Windows differs: the earlier sheet's attributes kept, a read-only sheet
// and one that another program holds open refused with the run time's numbers, Windows' own separator,
// and folder names in any script (UTF-16 inside, UTF-8 in the report).
#include "core/data_sheet_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

using namespace sheettest;

namespace {

// A user's folder name with what a command line would take apart: an umlaut, "&", "%", "^", blanks and
// a letter beyond code page 1252.
const std::string awkwardFolder = "Jürgen & Co 100% ^ Ω";

void makeReadOnly(const fs::path &file)
{
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "not read-only";
}

} // namespace

TEST_F(FinishDesignTest, ReplacesAnEarlierSheetAndKeepsItsAttributes)
{
    writeFile(dataSheetName, std::string(5000, 'x'));
    ASSERT_TRUE(SetFileAttributesW(L"waffe.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    loadHeavyPistolExample();
    const SheetResult result = finishDesign();
    ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason << " (" << result.systemError << ")";
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    EXPECT_NE(GetFileAttributesW(L"waffe.txt") & FILE_ATTRIBUTE_HIDDEN, 0u) << "the hidden sheet came back visible";
    EXPECT_EQ(snapshot(scratch.path()).size(), 1u);   // no temporary file left beside it
}

TEST_F(FinishDesignTest, WritesIntoAFolderOfAnyName)
{
    const fs::path folder = testsupport::fsPath(awkwardFolder);
    fs::create_directory(folder);

    // By a full UTF-8 path, and by finishDesign in that folder as the current one.
    const std::string full = testsupport::utf8(fs::current_path() / folder / "waffe.txt");
    const SheetResult direct = writeFileAtomically(full, "neu\r\n");
    ASSERT_TRUE(direct.ok()) << direct.errorNumber << " " << direct.reason;
    EXPECT_EQ(readFile(folder / "waffe.txt"), "neu\r\n");

    fs::current_path(folder);
    loadHeavyPistolExample();
    const SheetResult result = finishDesign();
    ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason << " (" << result.systemError << ")";
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.path() / folder).size(), 1u);

    // A failure there names the sheet by its full name, in UTF-8.
    makeReadOnly(dataSheetName);
    const SheetResult refused = finishDesign();
    EXPECT_EQ(refused.errorNumber, 5);
    EXPECT_EQ(refused.path, full);
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
}

// A full path longer than Windows takes in its plain form (MAX_PATH): the write reaches it all the same,
// and leaves nothing beside the sheet. The folders are made, read and removed by the extended form.
TEST_F(FinishDesignTest, WritesByAFullPathLongerThanWindowsTakesPlain)
{
    std::wstring folder = L"\\\\?\\" + fs::current_path().native();
    std::vector<std::wstring> made;
    while (folder.size() < MAX_PATH + 40) {
        folder += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
        made.push_back(folder);
    }
    const std::wstring sheet = folder + L"\\waffe.txt";
    const std::string plain = testsupport::utf8(fs::path(sheet.substr(4)));
    for (const char *content : {"alt\r\n", "neu\r\n"}) {   // created, then replaced
        const SheetResult result = writeFileAtomically(plain, content);
        ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason << " (" << result.systemError << ")";
        EXPECT_EQ(readFile(fs::path(sheet)), content);
    }
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..")
            entries.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(entries, std::vector<std::wstring>{L"waffe.txt"});

    DeleteFileW(sheet.c_str());
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        EXPECT_TRUE(RemoveDirectoryW(it->c_str())) << GetLastError();
}

// The temporary file's name follows from nothing another user can know: names planted in advance (every
// name the process id would give) do not stop the write, and no two writes use the same one.
TEST_F(FinishDesignTest, TheTemporaryNameCannotBeForeseen)
{
    const std::string guessed = std::string(dataSheetName) + ".~" + std::to_string(GetCurrentProcessId()) + "-";
    for (int n = 0; n < 100; ++n)
        writeFile(guessed + std::to_string(n), "");
    const auto planted = snapshot(scratch.path());
    for (int write = 0; write < 2; ++write) {
        loadHeavyPistolExample();
        const SheetResult result = finishDesign();
        ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason << " (" << result.systemError << ")";
    }
    auto after = snapshot(scratch.path());
    EXPECT_EQ(after["waffe.txt"], heavyPistolSheet);
    after.erase("waffe.txt");
    EXPECT_EQ(after, planted);
}

// Every system error that can reach the user is told in German, never in the system's English words.
TEST(SystemErrorReason, IsNeverTheSystemsEnglishMessage)
{
    int compared = 0;
    for (DWORD error = 1; error < 1400; ++error) {
        wchar_t text[512];
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                            MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, 512, nullptr);
        if (length == 0)
            continue;
        std::string english = testsupport::utf8(fs::path(std::wstring(text, length)));
        while (!english.empty() && (english.back() == '\n' || english.back() == '\r' || english.back() == ' ' ||
                                    english.back() == '.'))
            english.pop_back();
        SCOPED_TRACE(english);
        const std::string reason = systemErrorReason(static_cast<int>(error));
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason, english);
        ++compared;
    }
    EXPECT_GT(compared, 0) << "the system gave no English message to compare with";
}

TEST(SheetWriteFailure, OnWindowsIsReportedAndLeavesWhatWasThere)
{
    expectReportedAndNothingChanged({
        {"a read-only sheet",
         [] {
             writeFile(dataSheetName, "alte Daten\r\n");
             makeReadOnly(dataSheetName);
         },
         nullptr, 5, "Zugriff verweigert"},
        {"a read-only sheet in a folder of any name",
         [] {
             fs::create_directory(testsupport::fsPath(awkwardFolder));
             writeFile(testsupport::fsPath(awkwardFolder) / "waffe.txt", "alte Daten\r\n");
             makeReadOnly(testsupport::fsPath(awkwardFolder) / "waffe.txt");
         },
         (awkwardFolder + "\\waffe.txt").c_str(), 5, "Zugriff verweigert"},
        {"a folder where the sheet should be, by Windows' separator",
         [] { fs::create_directories(fs::path("Ordner") / "waffe.txt"); }, "Ordner\\waffe.txt", 5,
         "Ist ein Ordner"},
        {"a path through a missing folder, by Windows' separator", [] {}, "fehlt\\waffe.txt", 3,
         "Datei oder Ordner nicht gefunden"},
        {"a missing drive", [] {}, "\\\\?\\Q:\\fehlt\\waffe.txt", 3, "Datei oder Ordner nicht gefunden"},
    });
}

// Another program holds the sheet open and shares it with nobody: the write waits for no one, is refused
// (Windows says "access denied" or "in use", depending on its version), and leaves the sheet as it was.
TEST_F(FinishDesignTest, ASheetHeldOpenByAnotherProgramIsRefusedAndKept)
{
    writeFile(dataSheetName, "alte Daten\r\n");
    HANDLE held = CreateFileW(L"waffe.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    loadHeavyPistolExample();
    const SheetResult result = finishDesign();
    CloseHandle(held);

    EXPECT_EQ(result.errorNumber, 5);
    EXPECT_THAT(result.reason, testing::AnyOf("Zugriff verweigert", "Die Datei ist in Benutzung"));
    EXPECT_EQ(readFile(dataSheetName), "alte Daten\r\n");
    EXPECT_EQ(snapshot(scratch.path()).size(), 1u);
}

// A full disk. The Wine runner (scripts/test-windows.sh) hands over, where it may mount one, a tiny file
// system that it has filled up, with an earlier sheet in it.
TEST(SheetWriteFailure, OnAFullDiskIsReportedAndLeavesTheEarlierSheet)
{
    const std::string folder = testsupport::environment("VARNHOLT_FULL_FOLDER");
    if (folder.empty())
        GTEST_SKIP() << "no full disk at hand: VARNHOLT_FULL_FOLDER names none";
    const fs::path root = testsupport::fsPath(folder);
    ASSERT_EQ(readFile(root / "waffe.txt"), "alte Daten\r\n");
    const auto listing = [&root] {   // the filler by its size only
        auto entries = snapshot(root);
        for (auto &[name, content] : entries)
            if (name != "waffe.txt")
                content = std::to_string(content.size()) + " bytes";
        return entries;
    };
    const auto before = listing();

    const fs::path previous = fs::current_path();
    fs::current_path(root);
    loadHeavyPistolExample();
    const SheetResult result = finishDesign();
    fs::current_path(previous);
    weaponDesign = WeaponDesign{};

    EXPECT_EQ(result.errorNumber, 101);
    EXPECT_EQ(result.reason, "Kein Platz mehr auf dem Datenträger") << result.systemError;
    EXPECT_EQ(result.path, testsupport::utf8(root / "waffe.txt"));
    EXPECT_EQ(listing(), before);
}
