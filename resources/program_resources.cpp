// The program's own resource script, read from the embedded files with the resource-script reader.
#include "resources/program_resources.h"
#include "resources/embedded_files.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// The error is kept beside the script, so a failed read can be reported again on later calls
// without parsing again.
struct ProgramScript {
    ResourceScript script;
    ParseError error;
    bool ok = false;
};

ProgramScript readProgramScript(Dialogs dialogs)
{
    ProgramScript p;
    const std::string_view text = embeddedFile("varnholt.rc");
    // An empty view means there is no such file. The error is filled in by hand because the
    // parser, which normally does it, is not run.
    if (text.empty()) {
        p.error.file = "varnholt.rc";
        p.error.line = 1;
        p.error.reason = "the program's resource script varnholt.rc is not embedded";
        return p;
    }
    const IncludeResolver resolve = [](std::string_view name) -> std::optional<std::string> {
        const std::string_view bytes = embeddedFile(name);
        if (bytes.empty())
            return std::nullopt;
        return std::string(bytes);
    };
    p.ok = parseResourceScript(text, "varnholt.rc", resolve, p.script, p.error, dialogs);
    return p;
}

const ResourceScript *answer(const ProgramScript &read, ParseError *error)
{
    if (!read.ok) {
        if (error)
            *error = read.error;
        return nullptr;
    }
    return &read.script;
}

} // namespace

const ResourceScript *programResources(ParseError *error)
{
    // Set up once, on the first call, even with several threads; a failure is kept too and not
    // tried again.
    static const ProgramScript read = readProgramScript(Dialogs::Read);
    return answer(read, error);
}

const ResourceScript *programMenus(ParseError *error)
{
    // A separate read with its own script: its dialogs list is empty, and its pointers are not
    // those of programResources.
    static const ProgramScript read = readProgramScript(Dialogs::Skip);
    return answer(read, error);
}
