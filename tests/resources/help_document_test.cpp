// The help document: its first topic exists, it explains every option of every dialog by the option's
// own label, and the build puts a copy beside the program.
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Yields an empty string when the file cannot be opened, so a caller that needs the content has to
// check for that itself.
std::string readText(const std::filesystem::path &path)
{
    // Binary mode keeps line endings as they are stored, so the comparison of the two copies is
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path source = std::filesystem::path(VARNHOLT_SOURCE_DIR) / "resources" / "KORVEX.html";

// A label as the help quotes it: without access-key markers and surrounding blanks.
std::string plainLabel(const std::string &text)
{
    std::string plain;
    for (char c : text)
        if (c != '&')
            plain += c;
    // The empty check must come first, since back() on an empty string is undefined. "&Ja  " ends
    // up as "Ja".
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    return plain;
}

} // namespace

TEST(ShellHelpDocument, NamesEveryDialogAndEveryOptionByItsLabel)
{
    const std::string help = readText(source);
    ASSERT_FALSE(help.empty());
    EXPECT_NE(help.find("id=\"topic1\""), std::string::npos);

    ParseError error;
    const ResourceScript *script = programResources(&error);
    ASSERT_NE(script, nullptr) << error.reason;
    int options = 0;
    for (const DialogTemplate &dialog : script->dialogs) {
        SCOPED_TRACE(dialog.name);
        // Only the caption check leaves out ABOUT; its controls still go through the loop below.
        if (dialog.name != "ABOUT") {
            EXPECT_NE(help.find(dialog.caption), std::string::npos) << "caption \"" << dialog.caption << "\"";
        }
        for (const ControlTemplate &control : dialog.controls) {
            if (control.className != "BorRadio" && control.className != "BorCheck")
                continue;
            ++options;
            const std::string label = plainLabel(control.text);
            // This searches the raw HTML, so a label that is broken up by markup or spelled with
            // character entities in the help counts as missing.
            EXPECT_NE(help.find(label), std::string::npos) << "option \"" << label << "\"";
        }
    }
    EXPECT_GT(options, 0) << "the script's options were not found, so nothing was checked";
}

TEST(ShellHelpDocument, TheBuildPutsItBesideTheProgram)
{
    const std::filesystem::path copy = std::filesystem::path(VARNHOLT_BINARY_DIR) / "KORVEX.html";
    // Stops here if there is no copy, because readText would turn a missing file into empty text.
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(readText(copy), readText(source));
}

TEST(ShellHelpDocument, WhatTheAboutBoxSendsTheReaderToIsAHeadingOfTheHelp)
{
    // "Fehler und Wünsche: siehe Hilfe": the help, which ships with every edition, has that topic.
    const std::string help = readText(source);
    ParseError error;
    const ResourceScript *script = programResources(&error);
    ASSERT_NE(script, nullptr) << error.reason;
    const std::string pointer = ": siehe Hilfe";
    int pointers = 0;
    for (const DialogTemplate &dialog : script->dialogs) {
        if (dialog.name != "ABOUT")
            continue;
        for (const ControlTemplate &control : dialog.controls) {
            // The search text stops before the target's name, so a reference to anything other
            // than the help is also caught and then fails the comparison with pointer.
            const size_t at = control.text.find(": siehe ");
            if (at == std::string::npos)
                continue;
            ++pointers;
            SCOPED_TRACE(control.text);
            EXPECT_EQ(control.text.substr(at), pointer) << "points to something other than the help";
            // For "Fehler und Wünsche: siehe Hilfe" the part before the colon, "Fehler und
            // Wünsche", must be the entire content of an h2 element written without attributes.
            EXPECT_NE(help.find("<h2>" + control.text.substr(0, at) + "</h2>"), std::string::npos);
        }
    }
    EXPECT_GT(pointers, 0) << "the About box sends the reader nowhere";
}
