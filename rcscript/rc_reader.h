// The resource-script reader's own parts, shared by its three stages: the tokens, the sources the
// preprocessor reads from, and the reader itself. The preprocessor lives in rc_preprocessor.cpp, the
// expressions in rc_expressions.cpp, the resource statements and the public entry in resource_script.cpp.
// Included by those files only.
#pragma once

#include "rcscript/resource_script.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rc {

// ---------------------------------------------------------------------------------------------------
// Limits: any input ends in bounded time and bounded recursion.

constexpr int maxIncludeDepth = 16;
constexpr int maxIncludes = 256;
constexpr int maxMacroDepth = 64;
constexpr std::size_t maxExpandedTokens = 200'000;
constexpr int maxExpressionDepth = 128;
constexpr int maxMenuDepth = 16;
constexpr int maxConditionalDepth = 256;

inline bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Tokens

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text;          // identifier, string contents (UTF-8), punctuator, or number as written
    std::uint32_t value = 0;   // of a number
    int line = 1;
    int file = 0;              // index into Reader::files
};

inline std::string describe(const Token &t)
{
    switch (t.kind) {
    case Tok::End: return "the end of the file";
    case Tok::Ident: return t.text;
    case Tok::Number: return t.text;
    case Tok::String: return "a string";
    case Tok::Punct: return "'" + t.text + "'";
    }
    return "?";
}

inline bool isPunct(const Token &t, std::string_view p) { return t.kind == Tok::Punct && t.text == p; }
inline bool isWord(const Token &t, std::string_view w) { return t.kind == Tok::Ident && equalsNoCase(t.text, w); }
inline bool isBegin(const Token &t) { return isWord(t, "BEGIN") || isPunct(t, "{"); }
inline bool isEnd(const Token &t) { return isWord(t, "END") || isPunct(t, "}"); }

struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
};

struct Conditional {
    bool active = false;       // lines of the current branch are read
    bool parentActive = false;
    bool taken = false;        // some branch has been taken
    bool seenElse = false;
    int line = 0;
    std::string directive;
};

struct Source {
    int file = 0;
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    bool lineStart = true;
    std::vector<Conditional> conditionals;

    bool active() const { return conditionals.empty() || conditionals.back().active; }
    bool atEnd() const { return pos >= text.size(); }
    char peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
};

// A source of tokens for the expression reader: the script itself, or the tokens of an #if line.
class TokenStream {
public:
    virtual const Token &peek() = 0;
    virtual void advance() = 0;

protected:
    ~TokenStream() = default;
};

// Places, sizes and ids are 16-bit signed in a dialog template.
inline int coordinateOf(std::uint32_t v) { return std::int16_t(std::uint16_t(v & 0xFFFFu)); }

// ---------------------------------------------------------------------------------------------------
// The reader: preprocessor, expressions and the resource statements.

class Reader final : private TokenStream {
public:
    Reader(const IncludeResolver &includes, ParseError &error, Dialogs dialogs = Dialogs::Read)
        : includes_(includes), error_(error), dialogs_(dialogs) {}

    bool run(std::string_view text, std::string_view fileName, ResourceScript &script);

private:
    // Preprocessor (rc_preprocessor.cpp)
    void fail(int file, int line, std::string reason);
    void fail(const Token &at, std::string reason) { fail(at.file, at.line, std::move(reason)); }
    Token nextToken();
    void skipBlanks(Source &s);
    Token lexToken(Source &s);
    void lexString(Source &s, Token &t);
    void skipLineLoosely(Source &s);
    void directive(Source &s);
    bool beginConditional(Source &s, const std::string &name, int line);
    void openConditional(Source &s, const std::string &name, int line, bool value);
    void ifDirective(Source &s, int line);
    void ifdefDirective(Source &s, const std::string &name, int line);
    void elseDirective(Source &s, const std::string &name, int line);
    void endifDirective(Source &s, int line);
    void defineDirective(Source &s, int line);
    void undefDirective(Source &s, int line);
    void pragmaDirective(Source &s, int line);
    void errorDirective(Source &s, int line);
    std::vector<Token> lexRestOfLine(Source &s);
    std::string lexDirectiveName(Source &s);
    void includeFile(Source &s, int line);
    bool evaluateCondition(Source &s, int line);
    void expandMacro(const Token &use, std::vector<Token> &out, std::vector<std::string> &active, int depth);

    // TokenStream over the script
    const Token &peek() override { return current_; }
    void advance() override { current_ = nextToken(); }

    // Expressions (rc_expressions.cpp)
    std::int64_t expression(TokenStream &in, bool condition);
    std::int64_t binary(TokenStream &in, int minPrecedence, bool condition, int depth);
    std::int64_t unary(TokenStream &in, bool condition, int depth);
    std::uint32_t number(std::string_view what);
    int coordinate(std::string_view what);
    std::uint32_t styleExpression(std::uint32_t start);

    // Statements (resource_script.cpp)
    bool expectPunct(std::string_view p, std::string_view after);
    bool expectBegin(std::string_view after);
    bool readText(std::string &out, std::string_view what, bool allowName);
    void skipMemoryOptions();
    void dialog(const Token &name, bool extended, ResourceScript &script);
    void control(DialogTemplate &dialog, bool extended);
    void menu(const Token &name, ResourceScript &script);
    void menuItems(std::vector<MenuItemTemplate> &items, int depth);
    void icon(std::string name, ResourceScript &script);
    void skipResource(const Token &type);
    void skipDialog(const Token &type);
    void skipBlock(const Token &type);

    const IncludeResolver &includes_;
    ParseError &error_;
    Dialogs dialogs_;
    bool failed_ = false;
    std::vector<std::string> files_;
    std::vector<Source> sources_;
    std::deque<Token> pending_;
    std::map<std::string, Macro, std::less<>> macros_;
    std::set<std::string, std::less<>> onceFiles_;
    std::set<std::string> dialogNames_, menuNames_;   // upper case: names are found regardless of case
    std::size_t expanded_ = 0;
    int includeCount_ = 0;
    Token current_;
    Token end_;
};

} // namespace rc
