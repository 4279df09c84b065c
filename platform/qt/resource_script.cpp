// Reads the program's resource script (standard resource-script syntax) into dialog, menu and icon
// templates, with a small preprocessor for the #include'd headers and their #define constants. It gives
// the styles a standard resource compiler gives, and reports the first error with its file and line.
#include "platform/qt/resource_script.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <set>

// Defined outside this file. The callers here take an empty view to mean that no file of that name
// is embedded.
std::string_view embeddedFile(std::string_view name);

namespace {

// ---------------------------------------------------------------------------------------------------
// Limits: any input ends in bounded time and bounded recursion.

constexpr int maxIncludeDepth = 16;
constexpr int maxIncludes = 256;
constexpr int maxMacroDepth = 64;
// A budget for the whole script, #if lines included: the counter is never reset, so macros that
// double at each level (A is B B, B is C C) stop here.
constexpr std::size_t maxExpandedTokens = 200'000;
// Each pair of parentheses costs two levels, one in binary() and one in unary(). With nothing else
// around them, 63 nested pairs pass and the 64th fails.
constexpr int maxExpressionDepth = 128;
constexpr int maxMenuDepth = 16;
// Counted for each source separately, since every Source has its own stack of conditionals.
constexpr int maxConditionalDepth = 256;

// The style bits the reader itself adds; the script's own names come from its headers.
constexpr std::uint32_t wsPopup = 0x80000000u, wsChild = 0x40000000u, wsVisible = 0x10000000u;
// wsCaption contains the bit of wsBorder, so removing one of them with NOT also touches the other.
constexpr std::uint32_t wsCaption = 0x00C00000u, wsBorder = 0x00800000u, wsSysMenu = 0x00080000u;
constexpr std::uint32_t wsGroup = 0x00020000u, wsTabStop = 0x00010000u;
constexpr std::uint32_t dsSetFont = 0x40u;
// The button kinds are small numbers in the low bits, not separate flags: OR-ing 1 and 2 gives 3,
// which is a kind of its own.
constexpr std::uint32_t bsPushButton = 0, bsDefPushButton = 1, bsCheckBox = 2, bsAutoCheckBox = 3,
                        bsRadioButton = 4, bs3State = 5, bsAuto3State = 6, bsGroupBox = 7,
                        bsAutoRadioButton = 9;
constexpr std::uint32_t ssLeft = 0, ssCenter = 1, ssRight = 2, ssIcon = 3;
constexpr std::uint32_t esLeft = 0;

// Folds ASCII letters only; other bytes, such as those of UTF-8 sequences, must match exactly. The
// size check comes first so that b[i] stays in range.
bool equalsNoCase(std::string_view a, std::string_view b)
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

// Folds the same letters as equalsNoCase, so the duplicate checks on upper-case names agree with
// the lookups in ResourceScript.
std::string upperCase(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Decodes each sequence and checks the value too, so overlong forms, surrogates and codes above
// 0x10FFFF are refused. An empty string is valid.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            // The lead byte gives the count of continuation bytes and the top bits of the code.
            // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte is at i + extra, so that index must exist. For C3 A9 at i = 0
        // the size is 2 and 1 >= 2 is false; a lone C3 has size 1 and is refused.
        if (i + std::size_t(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((d & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (d & 0x3Fu);
        }
        // A shorter form must not exist for the code: E0 80 80 decodes to 0 and is below 0x800. F4
        // 90 80 80 decodes to 0x110000 and is above the last code point.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Visible ASCII is shown in quotes, everything else as a hex byte: 0xC3 becomes \xC3. This keeps
// control bytes and halves of UTF-8 sequences out of the messages.
std::string describeChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F)
        return std::string("'") + c + "'";
    static const char hex[] = "0123456789ABCDEF";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
}

// ---------------------------------------------------------------------------------------------------
// Tokens

enum class Tok { End, Ident, Number, String, Punct };

// A default token is End, which lexToken also returns on failure. For a token that comes out of a
// macro, line and file name the place of use, not of the #define.
struct Token {
    Tok kind = Tok::End;
    std::string text;          // identifier, string contents (UTF-8), punctuator, or number as written
    std::uint32_t value = 0;   // of a number
    int line = 1;
    int file = 0;              // index into Reader::files
};

// Wording for error messages only. The contents of a string are not shown, just that it is one.
std::string describe(const Token &t)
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

// The kind is compared as well as the text, so a quoted "," in the script is not taken for a
// separator.
bool isPunct(const Token &t, std::string_view p) { return t.kind == Tok::Punct && t.text == p; }
bool isWord(const Token &t, std::string_view w) { return t.kind == Tok::Ident && equalsNoCase(t.text, w); }
// The word and the brace are interchangeable and need not match in pairs: a block opened with
// BEGIN may be closed with }.
bool isBegin(const Token &t) { return isWord(t, "BEGIN") || isPunct(t, "{"); }
bool isEnd(const Token &t) { return isWord(t, "END") || isPunct(t, "}"); }

// A macro with parameters is recorded without its body. It counts as defined for #ifdef, and only
// a use of it is an error, so headers may contain such macros.
struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
};

// One open #if group. For #if 0, #elif 1, #else the pair active/taken goes false/false, then
// true/true, then false/true: once a branch has been taken, no later one is read.
struct Conditional {
    bool active = false;       // lines of the current branch are read
    bool parentActive = false;
    bool taken = false;        // some branch has been taken
    bool seenElse = false;
    // Line and name of the opening directive, kept for the message when the file ends before
    // #endif.
    int line = 0;
    std::string directive;
};

// One open file with its own read position. As the conditionals live here, a group must be closed
// in the file that opened it, and an #include cannot close a group of its includer.
struct Source {
    int file = 0;
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    // True while only blanks and comments have been seen on the line; a '#' starts a directive
    // only then.
    bool lineStart = true;
    std::vector<Conditional> conditionals;

    // The innermost group is enough to look at: directive() makes a branch active only if the code
    // around the group is active too.
    bool active() const { return conditionals.empty() || conditionals.back().active; }
    bool atEnd() const { return pos >= text.size(); }
    // Past the end it gives '\0', so lookahead needs no bounds check of its own. A real NUL in the
    // text looks the same, which is why end tests use atEnd() or the size.
    char peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
};

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A source of tokens for the expression reader: the script itself, or the tokens of an #if line.
class TokenStream {
public:
    // The reference may be to a token that advance() overwrites, as in Reader, so callers copy the
    // token if they need it after advancing.
    virtual const Token &peek() = 0;
    virtual void advance() = 0;

protected:
    // Protected and not virtual: streams are not deleted through this base, and the compiler
    // refuses an attempt to do so.
    ~TokenStream() = default;
};

// ---------------------------------------------------------------------------------------------------
// The reader: preprocessor, expressions and the resource statements.

class Reader final : private TokenStream {
public:
    // Keeps references to both arguments, so they must outlive the reader. A reader serves one
    // run(), since its macros, counters and file list are not reset.
    Reader(const IncludeResolver &includes, ParseError &error) : includes_(includes), error_(error) {}

    bool run(std::string_view text, std::string_view fileName, ResourceScript &script);

private:
    // Preprocessor
    void fail(int file, int line, std::string reason);
    // Reports at the place of a token, which inside an expanded macro is the place of its use.
    void fail(const Token &at, std::string reason) { fail(at.file, at.line, std::move(reason)); }
    Token nextToken();
    void skipBlanks(Source &s, bool stopAtNewline);
    Token lexToken(Source &s);
    void lexString(Source &s, Token &t);
    void skipLineLoosely(Source &s);
    void directive(Source &s);
    std::vector<Token> lexRestOfLine(Source &s);
    std::string lexDirectiveName(Source &s);
    void includeFile(Source &s, int line);
    bool evaluateCondition(Source &s, int line);
    void expandMacro(const Token &use, std::vector<Token> &out, std::vector<std::string> &active, int depth);

    // TokenStream over the script
    const Token &peek() override { return current_; }
    // Drops the current token and reads the next; this is what runs directives and macro expansion
    // as a side effect.
    void advance() override { current_ = nextToken(); }

    // Expressions
    std::int64_t expression(TokenStream &in, bool condition);
    std::int64_t binary(TokenStream &in, int minPrecedence, bool condition, int depth);
    std::int64_t unary(TokenStream &in, bool condition, int depth);
    std::uint32_t number(std::string_view what);
    int coordinate(std::string_view what);
    std::uint32_t styleExpression(std::uint32_t start);

    // Statements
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

    const IncludeResolver &includes_;
    ParseError &error_;
    // Set by the first error and never cleared. The helpers check it or do nothing useful after
    // it, so statements can call several in a row and test once.
    bool failed_ = false;
    // Names by file index. Index 0 is the script; every opened #include adds an entry, even for a
    // name already listed, so indexes in tokens stay valid.
    std::vector<std::string> files_;
    // A stack: the last entry is the file being read, the ones below wait at the end of their
    // #include lines.
    std::vector<Source> sources_;
    // Tokens of an expanded macro that are still to be delivered; they go out before any more text
    // is read.
    std::deque<Token> pending_;
    // Unlike resource names and keywords, macro names are case-sensitive.
    std::map<std::string, Macro, std::less<>> macros_;
    // Names as written in the #include line, so the same file under two spellings counts as two.
    std::set<std::string, std::less<>> onceFiles_;
    std::set<std::string> dialogNames_, menuNames_;   // upper case: names are found regardless of case
    std::size_t expanded_ = 0;
    int includeCount_ = 0;
    // The first token not yet consumed. Each statement method starts on the token after what its
    // caller has read and leaves the next unread token here.
    Token current_;
    // Holds the place of the last token delivered; nextToken() turns it into the End token.
    Token end_;
};

void Reader::fail(int file, int line, std::string reason)
{
    // Only the first error is kept. Later ones mostly follow from it, as the helpers keep being
    // called until the statement checks failed_.
    if (failed_)
        return;
    failed_ = true;
    error_.line = line < 1 ? 1 : line;
    error_.file = file >= 0 && std::size_t(file) < files_.size() ? files_[std::size_t(file)] : std::string();
    error_.reason = std::move(reason);
    // nextToken() returns End from here on, so loops that wait for a token cannot run on through
    // leftover expansion.
    pending_.clear();
}

// Skips blanks and comments; stops before a newline when asked (directive lines), else counts lines.
void Reader::skipBlanks(Source &s, bool stopAtNewline)
{
    while (!s.atEnd()) {
        const char c = s.peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            // '\r' is a blank, so files with CRLF line ends read like those with LF.
            ++s.pos;
        } else if (c == '\n') {
            // The newline stays unread: it ends a directive, and nextToken() needs it to count the
            // line and set lineStart.
            if (stopAtNewline)
                return;
            ++s.pos;
            ++s.line;
            s.lineStart = true;
        } else if (c == '/' && s.peek(1) == '/') {
            while (!s.atEnd() && s.peek() != '\n')
                ++s.pos;
        } else if (c == '/' && s.peek(1) == '*') {
            const int startLine = s.line;
            s.pos += 2;
            while (!s.atEnd() && !(s.peek() == '*' && s.peek(1) == '/')) {
                // Newlines inside a comment are counted but do not stop the skip, so a directive
                // goes on after a comment that spans lines.
                if (s.peek() == '\n')
                    ++s.line;
                ++s.pos;
            }
            if (s.atEnd()) {
                fail(s.file, startLine, "unterminated comment");
                return;
            }
            s.pos += 2;
        } else {
            return;
        }
    }
}

// Skips the rest of a line in a branch that is not read: strings and comments are passed over without
// judging their content, so an apostrophe or a stray character there does no harm.
void Reader::skipLineLoosely(Source &s)
{
    while (!failed_ && !s.atEnd() && s.peek() != '\n') {
        const char c = s.peek();
        if (c == '/' && (s.peek(1) == '*' || s.peek(1) == '/')) {
            // A block comment is skipped whole even here, so an #endif inside it is not seen. If
            // the comment never ends, this fails and the loop stops on failed_.
            skipBlanks(s, true);
        } else if (c == '"') {
            ++s.pos;
            while (!s.atEnd() && s.peek() != '\n' && s.peek() != '"')
                ++s.pos;
            if (s.peek() == '"')
                ++s.pos;
        } else {
            ++s.pos;
        }
    }
}

// Called with the position on the opening quote and t.line already set. Appends the decoded
// contents to t.text and leaves the position after the closing quote.
void Reader::lexString(Source &s, Token &t)
{
    t.kind = Tok::String;
    ++s.pos;   // the opening quote
    for (;;) {
        if (s.atEnd() || s.peek() == '\n') {
            fail(s.file, t.line, "unterminated string");
            return;
        }
        const char c = s.peek();
        if (c == '"') {
            // A doubled quote is one quote in the text: "say ""hi""" gives say "hi". It has to be
            // tested before a quote is taken as the end.
            if (s.peek(1) == '"') {
                t.text += '"';
                s.pos += 2;
                continue;
            }
            ++s.pos;
            break;
        }
        if (c == '\\') {
            const char e = s.peek(1);
            switch (e) {
            case 't': t.text += '\t'; break;
            case 'n': t.text += '\n'; break;
            case 'r': t.text += '\r'; break;
            case 'a': t.text += '\a'; break;
            case '\\': t.text += '\\'; break;
            case '"': t.text += '"'; break;
            default:
                // The size test tells the true end of the text from a NUL character, for both of
                // which peek() gives '\0'.
                if (s.pos + 1 >= s.text.size() || e == '\n') {
                    fail(s.file, t.line, "unterminated string");
                    return;
                }
                // An unknown escape stands for itself, backslash included.
                t.text += '\\';
                // For example, "a\dir" keeps its backslash, while "a\new" gets a newline. If e is
                // the first byte of a UTF-8 sequence, its other bytes follow as ordinary
                // characters.
                t.text += e;
                break;
            }
            s.pos += 2;
            continue;
        }
        t.text += c;
        ++s.pos;
    }
    // Checked on the finished text, when all bytes of each sequence are together.
    if (!validUtf8(t.text))
        fail(s.file, t.line, "invalid UTF-8 in a string");
}

// Expects the position on a character that is neither blank nor newline. Reads one token without
// macro lookup; that is left to the callers, since #define and defined need the bare names.
Token Reader::lexToken(Source &s)
{
    Token t;
    t.line = s.line;
    t.file = s.file;
    const char c = s.peek();
    // Tested before names, or the L of L"text" would become an identifier. The prefix changes
    // nothing else: the contents stay UTF-8.
    if (c == '"' || ((c == 'L' || c == 'l') && s.peek(1) == '"')) {
        if (c != '"')
            ++s.pos;
        lexString(s, t);
        return t;
    }
    if (isIdentStart(c)) {
        t.kind = Tok::Ident;
        while (!s.atEnd() && isIdentChar(s.peek()))
            t.text += s.text[s.pos++];
        return t;
    }
    if (isDigit(c)) {
        t.kind = Tok::Number;
        // Takes letters as well, so 12abc is reported as one bad number instead of passing as 12
        // followed by a name.
        while (!s.atEnd() && isIdentChar(s.peek()))
            t.text += s.text[s.pos++];
        std::string_view digits = t.text;
        // The suffixes are dropped because every number is kept in 32 bits anyway: 10UL reads as
        // 10.
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                                   digits.back() == 'u'))
            digits.remove_suffix(1);
        unsigned base = 10;
        // More than two characters are required, so a bare 0x stays decimal and fails at the x.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
        // For example, 0x1F goes 0, 1, 1 * 16 + 15 = 31, and 4294967297 wraps to 1.
        std::uint32_t value = 0;
        bool ok = !digits.empty();
        for (char d : digits) {
            unsigned v;
            if (d >= '0' && d <= '9')
                v = unsigned(d - '0');
            else if (base == 16 && d >= 'a' && d <= 'f')
                v = unsigned(d - 'a' + 10);
            else if (base == 16 && d >= 'A' && d <= 'F')
                v = unsigned(d - 'A' + 10);
            else {
                ok = false;
                break;
            }
            value = value * base + v;   // wraps modulo 2^32, as the compiler's 32-bit arithmetic does
        }
        if (!ok)
            fail(s.file, t.line, "bad number " + t.text);
        t.value = value;
        return t;
    }
    // Tried before the single characters, or << would come out as two < tokens.
    static const char *const twoChar[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char *p : twoChar) {
        if (c == p[0] && s.peek(1) == p[1]) {
            t.kind = Tok::Punct;
            t.text = p;
            s.pos += 2;
            return t;
        }
    }
    // The view does not include the literal's terminating zero, so a NUL in the script is reported
    // as unexpected.
    if (std::string_view(",|+-*/%()~&^{}!<>?:=").find(c) != std::string_view::npos) {
        t.kind = Tok::Punct;
        t.text = std::string(1, c);
        ++s.pos;
        return t;
    }
    fail(s.file, t.line, "unexpected character " + describeChar(c));
    return t;
}

// Delivers the next token of the script after preprocessing. Each pass of the loop does one step,
// such as ending a line, running a directive or closing a file, until a token is ready. After an
// error it returns End.
Token Reader::nextToken()
{
    while (!failed_) {
        // These tokens are already fully expanded, so they are not looked up again. That keeps a
        // macro that names itself from expanding forever.
        if (!pending_.empty()) {
            Token t = std::move(pending_.front());
            pending_.pop_front();
            end_.line = t.line;
            end_.file = t.file;
            return t;
        }
        if (sources_.empty())
            break;
        // Fetched anew on each pass, because directive() may push an included file and so move the
        // elements of sources_.
        Source &s = sources_.back();
        skipBlanks(s, true);
        if (failed_)
            break;
        if (s.atEnd()) {
            // An open group is an error at the line of its #if. The check must come before the
            // pop, which discards the conditionals.
            if (!s.conditionals.empty()) {
                const Conditional &c = s.conditionals.back();
                fail(s.file, c.line, "#" + c.directive + " without #endif");
                break;
            }
            // Reading goes on in the including file, at the newline that ends its #include line.
            sources_.pop_back();
            continue;
        }
        const char c = s.peek();
        if (c == '\n') {
            ++s.pos;
            ++s.line;
            s.lineStart = true;
            continue;
        }
        // Directives are handled in unread branches too; otherwise nested #if groups could not be
        // counted and the matching #endif would be missed.
        if (s.lineStart && c == '#') {
            s.lineStart = false;
            directive(s);
            continue;
        }
        s.lineStart = false;
        // Tested after the directive and before lexing, so unread text never causes a token error.
        if (!s.active()) {
            skipLineLoosely(s);
            continue;
        }
        Token t = lexToken(s);
        if (failed_)
            break;
        if (t.kind == Tok::Ident) {
            auto m = macros_.find(t.text);
            if (m != macros_.end()) {
                std::vector<Token> out;
                std::vector<std::string> active;
                // The result may be empty, as for a name defined without a value; the loop then
                // just goes on to the next token. Keywords get here too, so a macro can replace a
                // statement word.
                expandMacro(t, out, active, 0);
                for (Token &e : out)
                    pending_.push_back(std::move(e));
                continue;
            }
        }
        end_.line = t.line;   // the end of the file is reported where the last token stands
        end_.file = t.file;
        return t;
    }
    Token end = end_;
    end.kind = Tok::End;
    end.text.clear();
    return end;
}

// Appends the full expansion of use to out. With #define A B + 1 and #define B 2, A gives 2 + 1.
// The name must be in macros_, as the lookup result is used without a check. active holds the
// names being expanded.
void Reader::expandMacro(const Token &use, std::vector<Token> &out, std::vector<std::string> &active,
                         int depth)
{
    if (failed_)
        return;
    if (depth > maxMacroDepth) {
        fail(use, "macro " + use.text + " nested too deeply");
        return;
    }
    const auto m = macros_.find(use.text);
    if (m->second.functionLike) {
        fail(use, "macro " + use.text + " takes arguments, which the reader does not support");
        return;
    }
    active.push_back(use.text);
    for (const Token &b : m->second.body) {   // the table does not change while a line is expanded
        if (failed_)
            return;
        // A name that is already being expanded is copied as it stands, as in C: #define X X | 1
        // gives X | 1 and stops there.
        if (b.kind == Tok::Ident && macros_.count(b.text) &&
            std::find(active.begin(), active.end(), b.text) == active.end()) {
            Token inner = b;
            // The place of the outermost use is passed down, so an error in a value points at the
            // script line that used it.
            inner.line = use.line;
            inner.file = use.file;
            expandMacro(inner, out, active, depth + 1);
            continue;
        }
        // Counts only tokens that are put out, over all expansions so far.
        if (++expanded_ > maxExpandedTokens) {
            fail(use, "macro expansion too large");
            return;
        }
        Token t = b;
        t.line = use.line;
        t.file = use.file;
        out.push_back(std::move(t));
    }
    // Popped so that a sibling in an outer body may use the same macro again: with A as B B, both
    // B expand. The early returns skip this, but only after an error, when the list is dropped.
    active.pop_back();
}

// Reads a directive's name or the macro name after it, with blanks allowed before it, as in "#
// define". Gives an empty string if no name character follows; a leading digit is not refused
// here.
std::string Reader::lexDirectiveName(Source &s)
{
    skipBlanks(s, true);
    std::string name;
    while (!s.atEnd() && isIdentChar(s.peek()))
        name += s.text[s.pos++];
    return name;
}

// Gives the tokens up to the newline, without expanding macros, and leaves the newline unread.
// After an error the list is incomplete, so callers that use it must check failed_.
std::vector<Token> Reader::lexRestOfLine(Source &s)
{
    std::vector<Token> tokens;
    for (;;) {
        skipBlanks(s, true);
        if (failed_ || s.atEnd() || s.peek() == '\n')
            break;
        tokens.push_back(lexToken(s));
        if (failed_)
            break;
    }
    return tokens;
}

// Reads a finished list of tokens through the interface the expression code uses for the script.
// Both arguments are held by reference and must outlive the stream.
class VectorStream final : public TokenStream {
public:
    VectorStream(const std::vector<Token> &tokens, const Token &end) : tokens_(tokens), end_(end) {}
    const Token &peek() override { return index_ < tokens_.size() ? tokens_[index_] : end_; }
    void advance() override
    {
        if (index_ < tokens_.size())
            ++index_;
    }
    // Needed apart from peek(), which after the last token keeps giving the end token.
    bool done() const { return index_ >= tokens_.size(); }

private:
    const std::vector<Token> &tokens_;
    const Token &end_;
    std::size_t index_ = 0;
};

// Works in two steps: defined and macros are first replaced in the token list, then the result
// goes through the same expression code as the script. Returns false after an error, so callers
// must check failed_ as well.
bool Reader::evaluateCondition(Source &s, int line)
{
    const std::vector<Token> raw = lexRestOfLine(s);
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < raw.size() && !failed_; ++i) {
        const Token &t = raw[i];
        // Must come before the macro lookup, or the name after defined would be replaced by its
        // value.
        if (t.kind == Tok::Ident && t.text == "defined") {
            std::size_t k = i + 1;
            const bool paren = k < raw.size() && isPunct(raw[k], "(");
            if (paren)
                ++k;
            if (k >= raw.size() || raw[k].kind != Tok::Ident) {
                fail(s.file, line, "expected a name after defined");
                return false;
            }
            // A copy of the defined token, so the 0 or 1 that replaces it keeps its line for
            // messages.
            Token v = t;
            v.kind = Tok::Number;
            v.value = macros_.count(raw[k].text) ? 1 : 0;
            v.text = v.value ? "1" : "0";
            tokens.push_back(v);
            // Moves to the name just used, and the loop steps on from there. For defined(A) at
            // index 0, i becomes 2 at the name, 3 at the parenthesis, and the loop continues at 4.
            i = k;
            if (paren) {
                if (i + 1 >= raw.size() || !isPunct(raw[i + 1], ")")) {
                    fail(s.file, line, "expected ')' after defined(" + raw[k].text);
                    return false;
                }
                ++i;
            }
        } else if (t.kind == Tok::Ident && macros_.count(t.text)) {
            std::vector<std::string> active;
            expandMacro(t, tokens, active, 0);
        } else {
            tokens.push_back(t);
        }
    }
    if (failed_)
        return false;
    // Also reached when the line has only macros with empty bodies.
    if (tokens.empty()) {
        fail(s.file, line, "expected an expression after #if");
        return false;
    }
    // Stands after the last token, so that an expression that breaks off is reported on the #if
    // line.
    Token end;
    end.line = line;
    end.file = s.file;
    VectorStream in(tokens, end);
    const std::int64_t value = expression(in, true);
    // An expression ends at the first token that cannot continue it; in "#if 1 2" the 2 is left
    // over and reported here.
    if (!failed_ && !in.done())
        fail(in.peek(), "unexpected " + describe(in.peek()) + " in #if");
    return value != 0;
}

void Reader::includeFile(Source &s, int line)
{
    skipBlanks(s, true);
    const char open = s.peek();
    if (open != '"' && open != '<') {
        fail(s.file, line, "expected a file name after #include");
        return;
    }
    // Quotes and angle brackets differ only in the closing character; the resolver gets the bare
    // name and is not told which was used.
    const char close = open == '"' ? '"' : '>';
    ++s.pos;
    std::string name;
    while (!s.atEnd() && s.peek() != '\n' && s.peek() != close)
        name += s.text[s.pos++];
    if (s.peek() != close) {
        fail(s.file, line, "unterminated file name after #include");
        return;
    }
    ++s.pos;
    // The line is finished now, because after the included file reading resumes at this position.
    skipLineLoosely(s);
    if (failed_)
        return;
    // Checked before the limits and before the resolver is called, so a repeated header costs
    // nothing.
    if (onceFiles_.count(name))
        return;
    // The script itself is on the stack, so 17 entries mean 16 nested includes, and one more is
    // refused.
    if (sources_.size() > std::size_t(maxIncludeDepth)) {
        fail(s.file, line, "#include nested too deeply: " + name);
        return;
    }
    if (++includeCount_ > maxIncludes) {
        fail(s.file, line, "too many #include files");
        return;
    }
    std::optional<std::string> text;
    // Without a resolver every #include fails as not found.
    if (includes_)
        text = includes_(name);
    if (!text) {
        fail(s.file, line, "#include file not found: " + name);
        return;
    }
    // The name is listed before the source is pushed, so that next.file is its index and errors in
    // the new file carry its name.
    files_.push_back(name);
    Source next;
    next.file = int(files_.size() - 1);
    next.text = std::move(*text);
    sources_.push_back(std::move(next));   // s is not used after this
}

void Reader::directive(Source &s)
{
    const int line = s.line;
    ++s.pos;   // '#'
    const std::string name = lexDirectiveName(s);
    // Taken before the directive changes the conditionals: it tells whether the code around a new
    // #if, or the line of any other directive, is being read.
    const bool active = s.active();
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        Conditional c;
        c.line = line;
        c.directive = name;
        c.parentActive = active;
        if (s.conditionals.size() >= std::size_t(maxConditionalDepth)) {
            fail(s.file, line, "#" + name + " nested too deeply");
            return;
        }
        // In an unread branch the condition is not evaluated, so a faulty expression there is no
        // error; the group is still pushed to pair with its #endif.
        if (active) {
            bool value;
            if (name == "if") {
                value = evaluateCondition(s, line);
            } else {
                const std::string macro = lexDirectiveName(s);
                if (macro.empty()) {
                    fail(s.file, line, "expected a name after #" + name);
                    return;
                }
                // Both sides are truth values: for #ifndef of an undefined name it is false ==
                // false, so the branch is read.
                value = (macros_.count(macro) != 0) == (name == "ifdef");
                skipLineLoosely(s);
            }
            c.active = value;
            c.taken = value;
        } else {
            c.taken = true;   // no branch of a group inside an unread branch is read
            skipLineLoosely(s);
        }
        s.conditionals.push_back(c);
        return;
    }
    if (name == "else" || name == "elif") {
        if (s.conditionals.empty()) {
            fail(s.file, line, "#" + name + " without #if");
            return;
        }
        Conditional &c = s.conditionals.back();
        if (c.seenElse) {
            fail(s.file, line, "#" + name + " after #else");
            return;
        }
        bool value = false;
        // An #elif is evaluated only if no earlier branch was taken and the code around the group
        // is read; else its condition is skipped unjudged below.
        if (c.parentActive && !c.taken) {
            if (name == "elif")
                value = evaluateCondition(s, line);
            else
                value = true;
        }
        if (failed_)
            return;
        skipLineLoosely(s);
        Conditional &again = s.conditionals.back();
        // Set by the last directive of the group: a further #else or #elif is then refused.
        again.seenElse = name == "else";
        again.active = value;
        again.taken = again.taken || value;
        return;
    }
    if (name == "endif") {
        if (s.conditionals.empty()) {
            fail(s.file, line, "#endif without #if");
            return;
        }
        s.conditionals.pop_back();
        skipLineLoosely(s);
        return;
    }
    // Every directive below acts only in code that is read; the conditional ones above had to be
    // handled first.
    if (!active) {
        skipLineLoosely(s);
        return;
    }
    if (name == "define") {
        const std::string macro = lexDirectiveName(s);
        if (macro.empty() || isDigit(macro[0])) {
            fail(s.file, line, "expected a name after #define");
            return;
        }
        Macro m;
        // The parenthesis must touch the name. "#define A (1)" has a blank there and is an
        // ordinary macro with three tokens in its body.
        if (s.peek() == '(') {
            m.functionLike = true;
            skipLineLoosely(s);
        } else {
            // Stored unexpanded, so a body may use names that are defined later; what counts is
            // the table at the point of use.
            m.body = lexRestOfLine(s);
        }
        // A second definition of a name replaces the first without an error.
        macros_[macro] = std::move(m);
        return;
    }
    if (name == "undef") {
        const std::string macro = lexDirectiveName(s);
        if (macro.empty()) {
            fail(s.file, line, "expected a name after #undef");
            return;
        }
        macros_.erase(macro);
        skipLineLoosely(s);
        return;
    }
    if (name == "include") {
        includeFile(s, line);
        return;
    }
    if (name == "pragma") {
        const std::string what = lexDirectiveName(s);
        if (what == "code_page") {
            // Exactly three tokens are accepted: parenthesis, number, parenthesis. Macros are not
            // expanded here, so the number must be written out.
            const std::vector<Token> args = lexRestOfLine(s);
            if (failed_)
                return;
            if (args.size() != 3 || !isPunct(args[0], "(") || !isPunct(args[2], ")")) {
                fail(s.file, line, "expected #pragma code_page(65001)");
                return;
            }
            if (args[1].kind != Tok::Number || args[1].value != 65001) {
                fail(s.file, line,
                     "unsupported code page " + args[1].text + ": the script is read as UTF-8, code_page(65001)");
                return;
            }
            return;
        }
        // Recorded under the name the file was opened with, which is what includeFile() compares.
        if (what == "once")
            onceFiles_.insert(files_[std::size_t(s.file)]);
        skipLineLoosely(s);   // other pragmas mean nothing to the reader
        return;
    }
    if (name == "error") {
        skipBlanks(s, true);
        std::string message;
        // Read as plain characters, not as tokens, since the message is prose and may hold
        // apostrophes or other characters lexToken() refuses.
        while (!s.atEnd() && s.peek() != '\n')
            message += s.text[s.pos++];
        while (!message.empty() && (message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        fail(s.file, line, "#error " + message);
        return;
    }
    // A lone # is allowed, and #line is ignored: messages keep counting the real lines of the
    // file.
    if (name.empty() || name == "line" || name == "warning") {
        skipLineLoosely(s);
        return;
    }
    fail(s.file, line, "unknown preprocessor directive #" + name);
}

// ---------------------------------------------------------------------------------------------------
// Expressions: integers as the resource compiler computes them, with C precedence. In #if lines also
// the comparisons and logic operators, and a name that is not defined counts 0.

int precedence(const Token &t, bool condition)
{
    // Gives -1 for whatever cannot continue an expression. That is below every minimum level, so
    // binary() stops there and leaves the token to its caller.
    if (t.kind != Tok::Punct)
        return -1;
    struct Op { const char *text; int level; bool conditionOnly; };
    static const Op ops[] = {
        {"||", 1, true}, {"&&", 2, true}, {"|", 3, false}, {"^", 4, false}, {"&", 5, false},
        {"==", 6, true}, {"!=", 6, true}, {"<", 7, true}, {">", 7, true}, {"<=", 7, true},
        {">=", 7, true}, {"<<", 8, false}, {">>", 8, false}, {"+", 9, false}, {"-", 9, false},
        {"*", 10, false}, {"/", 10, false}, {"%", 10, false},
    };
    // Outside #if lines a comparison or logic operator counts as no operator, so it ends the
    // expression and the statement then reports it.
    for (const Op &op : ops)
        if (t.text == op.text)
            return op.conditionOnly && !condition ? -1 : op.level;
    return -1;
}

std::int64_t Reader::expression(TokenStream &in, bool condition)
{
    return binary(in, 1, condition, 0);
}

// Precedence climbing: reads one operand, then takes operators of at least minPrecedence, each
// with a right side that binds tighter. In 2 + 3 * 4 the + has level 9, its right side starts at
// 10 and takes 3 * 4, giving 14.
std::int64_t Reader::binary(TokenStream &in, int minPrecedence, bool condition, int depth)
{
    std::int64_t left = unary(in, condition, depth + 1);
    for (;;) {
        if (failed_)
            return 0;
        // A copy, because advance() replaces the token, while its text and place are still needed
        // below.
        const Token op = in.peek();
        const int level = precedence(op, condition);
        if (level < minPrecedence)
            return left;
        in.advance();
        // Level + 1 makes equal operators group from the left: in 10 - 4 - 3 the right side of the
        // first minus is only 4, so the result is 6 - 3 = 3.
        const std::int64_t right = binary(in, level + 1, condition, depth + 1);
        if (failed_)
            return 0;
        // Arithmetic is done unsigned, where overflow wraps; signed overflow would be undefined
        // behaviour in C++.
        const std::uint64_t l = std::uint64_t(left), r = std::uint64_t(right);
        const std::string &o = op.text;
        if (o == "||") left = (left || right);
        else if (o == "&&") left = (left && right);
        else if (o == "|") left = std::int64_t(l | r);
        else if (o == "^") left = std::int64_t(l ^ r);
        else if (o == "&") left = std::int64_t(l & r);
        else if (o == "==") left = left == right;
        else if (o == "!=") left = left != right;
        else if (o == "<") left = left < right;
        else if (o == ">") left = left > right;
        else if (o == "<=") left = left <= right;
        else if (o == ">=") left = left >= right;
        else if (o == "<<") left = std::int64_t(l << (r & 63));
        else if (o == ">>") left = left >> (r & 63);
        else if (o == "+") left = std::int64_t(l + r);
        else if (o == "-") left = std::int64_t(l - r);
        else if (o == "*") left = std::int64_t(l * r);
        else {
            if (right == 0) {
                fail(op, "division by zero");
                return 0;
            }
            // The smallest 64-bit value divided by -1 does not fit and would trap or be undefined,
            // so it is negated unsigned; the remainder is 0 for any left side.
            if (right == -1)
                left = o == "/" ? std::int64_t(0 - l) : 0;
            else
                left = o == "/" ? left / right : left % right;
        }
    }
}

std::int64_t Reader::unary(TokenStream &in, bool condition, int depth)
{
    if (failed_)
        return 0;
    const Token t = in.peek();
    // Every nested operand passes through here, so this one check bounds the recursion of binary()
    // and unary() together.
    if (depth > maxExpressionDepth) {
        fail(t, "expression nested too deeply");
        return 0;
    }
    if (isPunct(t, "-") || isPunct(t, "+") || isPunct(t, "~") || (condition && isPunct(t, "!"))) {
        in.advance();
        // Recursive, so signs can be stacked, as in - ~1. The ! is accepted only in #if lines.
        const std::uint64_t v = std::uint64_t(unary(in, condition, depth + 1));
        if (t.text == "-")
            return std::int64_t(0 - v);
        if (t.text == "~")
            return std::int64_t(~v);
        if (t.text == "!")
            return v == 0;
        return std::int64_t(v);
    }
    if (isPunct(t, "(")) {
        in.advance();
        // Inside parentheses the level starts again from 1, so even | is allowed there, also in
        // one term of a style.
        const std::int64_t v = binary(in, 1, condition, depth + 1);
        if (failed_)
            return 0;
        if (!isPunct(in.peek(), ")")) {
            fail(in.peek(), "expected ')' in an expression, found " + describe(in.peek()));
            return 0;
        }
        in.advance();
        return v;
    }
    if (t.kind == Tok::Number) {
        in.advance();
        // Widened without sign: 0xFFFFFFFF is 4294967295 here, not -1.
        return std::int64_t(t.value);
    }
    // Macros have been replaced before this point, so a name still here is not defined as a value.
    if (t.kind == Tok::Ident) {
        if (condition) {
            in.advance();
            return 0;
        }
        if (equalsNoCase(t.text, "NOT"))
            fail(t, "NOT stands only in a style, before a style name");
        else
            fail(t, "unknown name " + t.text);
        return 0;
    }
    fail(t, "expected a number, found " + describe(t));
    return 0;
}

// A number of the script, with its place named for the message.
std::uint32_t Reader::number(std::string_view what)
{
    // Checks the first token before the expression code does, so that the message can name the
    // place. Identifiers pass, and unary() then reports them as unknown names.
    if (current_.kind == Tok::End || current_.kind == Tok::String ||
        (current_.kind == Tok::Punct && !isPunct(current_, "(") && !isPunct(current_, "-") &&
         !isPunct(current_, "~") && !isPunct(current_, "+"))) {
        fail(current_, "expected " + std::string(what) + ", found " + describe(current_));
        return 0;
    }
    // Keeps the low 32 bits: -1 becomes 0xFFFFFFFF.
    return std::uint32_t(expression(*this, false));
}

// Places, sizes and ids are 16-bit signed in a dialog template.
int coordinateOf(std::uint32_t v) { return std::int16_t(std::uint16_t(v & 0xFFFFu)); }

int Reader::coordinate(std::string_view what) { return coordinateOf(number(what)); }

// A style: names and numbers joined by '|' onto the start (the styles a statement implies); a plain
// term adds its bits, "NOT x" removes the bits of x from what stands before it.
std::uint32_t Reader::styleExpression(std::uint32_t start)
{
    // Terms act from left to right. With a start of 0x50010000 and 0x00010000 for WS_TABSTOP, "NOT
    // WS_TABSTOP" gives 0x50000000; a later plain WS_TABSTOP would set the bit again.
    std::uint32_t style = start;
    for (;;) {
        if (isWord(current_, "NOT")) {
            advance();
            // unary() takes a single operand, so NOT covers just the next name, number or
            // parenthesis, and not the terms after the next '|'.
            style &= ~std::uint32_t(unary(*this, false, 1));
        } else {
            // Level 4 leaves the '|' to this loop; if binary() took it, the term after it could
            // not begin with NOT.
            const std::uint32_t bits = std::uint32_t(binary(*this, 4, false, 0));   // above '|'
            style |= bits;
        }
        if (failed_)
            return 0;
        if (!isPunct(current_, "|"))
            return style;
        advance();
    }
}

// ---------------------------------------------------------------------------------------------------
// Resource statements

bool Reader::expectPunct(std::string_view p, std::string_view after)
{
    // After an earlier error this stays silent, so callers may chain calls without checks in
    // between.
    if (failed_)
        return false;
    if (!isPunct(current_, p)) {
        fail(current_, "expected '" + std::string(p) + "' " + std::string(after) + ", found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

bool Reader::expectBegin(std::string_view after)
{
    if (failed_)
        return false;
    if (!isBegin(current_)) {
        fail(current_, "expected BEGIN " + std::string(after) + ", found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

// Leaves out unchanged on failure. allowName also admits a bare name or a number, for places where
// a resource may be named either way.
bool Reader::readText(std::string &out, std::string_view what, bool allowName)
{
    if (failed_)
        return false;
    if (current_.kind == Tok::String || (allowName && current_.kind == Tok::Ident)) {
        out = current_.text;
    } else if (allowName && current_.kind == Tok::Number) {
        // Uses the value, not the spelling: 0x10 gives "16", the same form as the numeric names of
        // dialogs and menus.
        out = std::to_string(current_.value);
    } else {
        fail(current_, "expected " + std::string(what) + " in quotes, found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

void Reader::skipMemoryOptions()
{
    static const char *const options[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE",
                                          "IMPURE", "DISCARDABLE", "SHARED", "NONSHARED"};
    // These words are accepted in any number and order and have no effect on the result.
    while (!failed_ && current_.kind == Tok::Ident &&
           std::any_of(std::begin(options), std::end(options),
                       [&](const char *o) { return equalsNoCase(current_.text, o); }))
        advance();
}

// Reads from the token after DIALOG or DIALOGEX to the closing END. The template is built locally
// and joins the script only when complete. In between, errors are left to failed_, because the
// helpers do no harm after one.
void Reader::dialog(const Token &name, bool extended, ResourceScript &script)
{
    DialogTemplate d;
    d.name = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
    d.line = name.line;
    d.style = wsPopup | wsBorder | wsSysMenu;   // a dialog without STYLE
    skipMemoryOptions();
    d.x = coordinate("the dialog's x position");
    expectPunct(",", "after the dialog's x position");
    d.y = coordinate("the dialog's y position");
    expectPunct(",", "after the dialog's y position");
    d.width = coordinate("the dialog's width");
    expectPunct(",", "after the dialog's width");
    d.height = coordinate("the dialog's height");
    // Read only in the extended form; the value is checked as a number and dropped.
    if (extended && isPunct(current_, ",")) {
        advance();
        number("the dialog's help id");
    }
    bool caption = false;
    // The options may come in any order, and a repeated one overrides the earlier. The first other
    // word ends the list and has to be BEGIN.
    while (!failed_) {
        if (isWord(current_, "STYLE")) {
            advance();
            d.style = styleExpression(0);   // STYLE replaces the default, as a whole
        } else if (isWord(current_, "EXSTYLE")) {
            advance();
            d.exStyle = styleExpression(0);
        } else if (isWord(current_, "CAPTION")) {
            advance();
            readText(d.caption, "the caption", false);
            caption = true;
        } else if (isWord(current_, "CLASS")) {
            advance();
            readText(d.className, "the dialog class", false);
        } else if (isWord(current_, "FONT")) {
            advance();
            d.fontSize = coordinate("the font size");
            expectPunct(",", "after the font size");
            readText(d.fontName, "the font name", false);
            // At most three further numbers are read and dropped; a fourth comma is left for the
            // BEGIN check to report.
            for (int extra = 0; extra < 3 && !failed_ && isPunct(current_, ","); ++extra) {
                advance();
                number("the font's weight, italic flag or character set");
            }
            d.style |= dsSetFont;
        } else if (isWord(current_, "MENU")) {
            advance();
            std::string menuName;
            // The dialog's menu is read for its syntax only and is not kept in the template.
            readText(menuName, "the menu name", true);
        } else if (isWord(current_, "LANGUAGE")) {
            advance();
            number("the language");
            expectPunct(",", "after the language");
            number("the sublanguage");
        } else if (isWord(current_, "CHARACTERISTICS") || isWord(current_, "VERSION")) {
            advance();
            number("a number");
        } else {
            break;
        }
    }
    // Applied after all options, since a STYLE that follows CAPTION replaces the whole style and
    // would lose the bits.
    if (caption)
        d.style |= wsCaption;
    if (!expectBegin("after the options of dialog " + d.name))
        return;
    while (!failed_ && !isEnd(current_)) {
        // Tested here so that the message names the dialog; control() would only say that a
        // statement is expected.
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in dialog " + d.name + ", expected END");
            return;
        }
        control(d, extended);
    }
    if (failed_)
        return;
    advance();
    // insert() gives false if the name is already there. Upper case makes Main and MAIN
    // duplicates, as lookups could not tell them apart.
    if (!dialogNames_.insert(upperCase(d.name)).second) {
        fail(name, "duplicate dialog " + d.name);
        return;
    }
    script.dialogs.push_back(std::move(d));
}

// The shape of a statement's arguments. NoText goes straight to the id, Icon may name its text
// without quotes and leave out the size, and Control gives class and style before the position.
enum class Form { Text, NoText, Icon, Control };

// One row per control word: how its arguments are read and what class and style it implies.
struct Statement {
    const char *word;
    Form form;
    const char *className;
    std::uint32_t style;   // besides WS_CHILD | WS_VISIBLE
};

// control() finds a statement by its word here, so a new one with an existing form needs only a
// row.
const Statement statements[] = {
    {"LTEXT", Form::Text, "STATIC", ssLeft | wsGroup},
    {"CTEXT", Form::Text, "STATIC", ssCenter | wsGroup},
    {"RTEXT", Form::Text, "STATIC", ssRight | wsGroup},
    {"PUSHBUTTON", Form::Text, "BUTTON", bsPushButton | wsTabStop},
    {"DEFPUSHBUTTON", Form::Text, "BUTTON", bsDefPushButton | wsTabStop},
    {"AUTORADIOBUTTON", Form::Text, "BUTTON", bsAutoRadioButton | wsTabStop},
    {"RADIOBUTTON", Form::Text, "BUTTON", bsRadioButton | wsTabStop},
    {"AUTOCHECKBOX", Form::Text, "BUTTON", bsAutoCheckBox | wsTabStop},
    {"CHECKBOX", Form::Text, "BUTTON", bsCheckBox | wsTabStop},
    {"AUTO3STATE", Form::Text, "BUTTON", bsAuto3State | wsTabStop},
    {"STATE3", Form::Text, "BUTTON", bs3State | wsTabStop},
    {"GROUPBOX", Form::Text, "BUTTON", bsGroupBox},
    {"EDITTEXT", Form::NoText, "EDIT", esLeft | wsBorder | wsTabStop},
    {"ICON", Form::Icon, "STATIC", ssIcon},
    {"CONTROL", Form::Control, "", 0},
};

// Reads one control statement from its word to its last argument and adds it to the dialog. The
// table row decides which arguments are expected; an error anywhere leaves the dialog without this
// control.
void Reader::control(DialogTemplate &dialog, bool extended)
{
    const Token word = current_;
    const Statement *statement = nullptr;
    if (word.kind == Tok::Ident)
        for (const Statement &s : statements)
            if (equalsNoCase(word.text, s.word))
                statement = &s;
    if (!statement) {
        fail(word, word.kind == Tok::Ident ? "unknown control statement " + word.text
                                           : "expected a control statement, found " + describe(word));
        return;
    }
    advance();
    ControlTemplate c;
    c.line = word.line;
    c.className = statement->className;
    c.style = wsChild | wsVisible | statement->style;
    if (statement->form != Form::NoText) {
        // Icons and CONTROL may give a resource name or number here in place of a quoted text.
        readText(c.text, "the control text", statement->form == Form::Icon || statement->form == Form::Control);
        expectPunct(",", "after the control text");
    }
    const std::uint32_t id = number("the control id");
    // An id of 65535 is -1 in a plain dialog and stays 65535 in an extended one.
    c.id = extended ? int(std::int32_t(id)) : coordinateOf(id);   // 32 bits in an extended template
    expectPunct(",", "after the control id");
    if (statement->form == Form::Control) {
        if (current_.kind == Tok::String) {
            // A quoted class is taken as written and not checked against the known names.
            c.className = current_.text;
            advance();
        } else if (current_.kind == Tok::Ident) {
            static const char *const known[] = {"BUTTON", "STATIC", "EDIT", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
            const auto k = std::find_if(std::begin(known), std::end(known),
                                        [&](const char *n) { return equalsNoCase(current_.text, n); });
            if (k == std::end(known)) {
                fail(current_, "unknown control class " + current_.text +
                                   " (a class name of our own is written in quotes)");
                return;
            }
            // Takes the spelling of the table, so a class written as Button is stored as BUTTON,
            // like those of the other statements.
            c.className = *k;
            advance();
        } else if (!failed_) {
            fail(current_, "expected the control class, found " + describe(current_));
            return;
        }
        expectPunct(",", "after the control class");
        if (failed_)
            return;
        // Starts from child and visible, so the script can take these away with NOT.
        c.style = styleExpression(c.style);
        expectPunct(",", "after the control style");
    }
    c.x = coordinate("the control's x position");
    expectPunct(",", "after the control's x position");
    c.y = coordinate("the control's y position");
    bool more = true;
    if (statement->form == Form::Icon) {
        // An icon may end after its y position; width and height then keep the template's
        // defaults, and no style can follow.
        more = isPunct(current_, ",");
        if (more) {
            advance();
            c.width = coordinate("the control's width");
            expectPunct(",", "after the control's width");
            c.height = coordinate("the control's height");
        }
    } else {
        expectPunct(",", "after the control's y position");
        c.width = coordinate("the control's width");
        expectPunct(",", "after the control's width");
        c.height = coordinate("the control's height");
    }
    // CONTROL has had its style before the position, so its next argument is already the extended
    // style. For the others an optional style is added to the implied one.
    if (more && statement->form != Form::Control && isPunct(current_, ",") && !failed_) {
        advance();
        c.style = styleExpression(c.style);
    }
    if (more && isPunct(current_, ",") && !failed_) {
        advance();
        c.exStyle = styleExpression(0);
        if (extended && isPunct(current_, ",") && !failed_) {
            advance();
            number("the control's help id");
        }
    }
    if (!failed_)
        dialog.controls.push_back(std::move(c));
}

// Tells whether the token is an option and, for HELP, also marks the item. The other options are
// recognised but not stored.
bool isMenuOption(const Token &t, MenuItemTemplate &item)
{
    static const char *const options[] = {"GRAYED", "INACTIVE", "CHECKED", "MENUBARBREAK", "MENUBREAK"};
    if (isWord(t, "HELP")) {
        item.help = true;
        return true;
    }
    return t.kind == Tok::Ident && std::any_of(std::begin(options), std::end(options),
                                               [&](const char *o) { return equalsNoCase(t.text, o); });
}

// Reads items up to the END of the block but does not consume it: the caller, menu() or this
// method one level up, advances past it.
void Reader::menuItems(std::vector<MenuItemTemplate> &items, int depth)
{
    if (depth > maxMenuDepth) {
        fail(current_, "menus nested too deeply");
        return;
    }
    while (!failed_ && !isEnd(current_)) {
        const Token word = current_;
        MenuItemTemplate item;
        if (isWord(word, "MENUITEM")) {
            advance();
            if (isWord(current_, "SEPARATOR")) {
                advance();
                item.separator = true;
                items.push_back(std::move(item));
                // A separator takes neither id nor options, so reading goes on with the next item.
                continue;
            }
            readText(item.text, "the menu item text", false);
            expectPunct(",", "after the menu item text");
            if (failed_)
                return;
            item.id = coordinateOf(number("the menu item id"));
        } else if (isWord(word, "POPUP")) {
            advance();
            item.popup = true;
            readText(item.text, "the popup text", false);
        } else if (word.kind == Tok::End) {
            fail(word, "unexpected end of file in a menu, expected END");
            return;
        } else {
            fail(word, "expected MENUITEM, POPUP or END in a menu, found " + describe(word));
            return;
        }
        // Options, with or without commas between them.
        while (!failed_) {
            if (isPunct(current_, ",")) {
                advance();
                // After a comma an option is required; without one, any other token just ends the
                // list.
                if (!isMenuOption(current_, item)) {
                    fail(current_, "unknown menu option " + describe(current_));
                    return;
                }
                advance();
            } else if (isMenuOption(current_, item)) {
                advance();
            } else {
                break;
            }
        }
        if (item.popup) {
            if (!expectBegin("after the popup \"" + item.text + "\""))
                return;
            // The children go into the local item, which is moved into items only when its block
            // is complete.
            menuItems(item.items, depth + 1);
            if (failed_)
                return;
            advance();   // its END
        }
        items.push_back(std::move(item));
    }
}

// The name token is passed in because the type word after it has already been read; it also gives
// the place for the duplicate message.
void Reader::menu(const Token &name, ResourceScript &script)
{
    MenuTemplate m;
    m.name = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
    skipMemoryOptions();
    if (!expectBegin("after MENU"))
        return;
    menuItems(m.items, 1);
    if (failed_)
        return;
    advance();
    // Menus have their own set of names, so a dialog and a menu may share one.
    if (!menuNames_.insert(upperCase(m.name)).second) {
        fail(name, "duplicate menu " + m.name);
        return;
    }
    script.menus.push_back(std::move(m));
}

// Keeps only the name and the file name as written; the file is not opened here, and repeated icon
// names are not refused.
void Reader::icon(std::string name, ResourceScript &script)
{
    IconTemplate i;
    i.name = std::move(name);
    skipMemoryOptions();
    if (readText(i.file, "the icon's file name", false))
        script.icons.push_back(std::move(i));
}

// Resources the program does not use (string tables, version information, raw data, bitmaps, types
// of its own) are passed over: a file name in quotes, or a BEGIN ... END block.
void Reader::skipResource(const Token &type)
{
    static const char *const blockTypes[] = {"STRINGTABLE", "VERSIONINFO", "ACCELERATORS", "RCDATA",
                                             "MENUEX", "TOOLBAR", "DLGINIT", "TEXTINCLUDE",
                                             "MESSAGETABLE", "DESIGNINFO"};
    static const char *const fileTypes[] = {"BITMAP", "CURSOR", "FONT", "HTML", "MANIFEST"};
    // Block types may have words or numbers before their BEGIN; file types must be followed by a
    // quoted name.
    const bool block = type.kind == Tok::Ident &&
                       std::any_of(std::begin(blockTypes), std::end(blockTypes),
                                   [&](const char *t) { return equalsNoCase(type.text, t); });
    const bool file = type.kind == Tok::Ident &&
                      std::any_of(std::begin(fileTypes), std::end(fileTypes),
                                  [&](const char *t) { return equalsNoCase(type.text, t); });
    skipMemoryOptions();
    // A quoted file name is enough for any type, even one in neither list.
    if (current_.kind == Tok::String) {
        advance();
        return;
    }
    // A type in neither list is still passed over if a block follows at once; anything else is
    // reported as unknown.
    if (file || (!block && !isBegin(current_))) {
        fail(current_, file ? "expected a file name in quotes after " + type.text
                            : "unknown resource type " + describe(type));
        return;
    }
    // Passes over what stands between the type and its block, such as the version fields of
    // VERSIONINFO.
    while (!failed_ && !isBegin(current_)) {
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in " + type.text + ", expected BEGIN");
            return;
        }
        advance();
    }
    // Starts on the BEGIN, so the first pass makes the depth 1. For BEGIN BEGIN END END it goes 1,
    // 2, 1, 0 and stops after the last END. The tokens still pass the lexer, so a bad string in a
    // skipped block is an error.
    long depth = 0;
    do {
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in " + type.text + ", expected END");
            return;
        }
        if (isBegin(current_))
            ++depth;
        else if (isEnd(current_))
            --depth;
        advance();
    } while (!failed_ && depth > 0);
}

// Reads the whole script, one resource per pass: name, then type, then the method for that type.
// Returns false on the first error.
bool Reader::run(std::string_view text, std::string_view fileName, ResourceScript &script)
{
    // Must be the first entry, as the main source and end_ use index 0.
    files_.emplace_back(fileName);
    Source main;
    main.file = 0;
    main.text = std::string(text);
    sources_.push_back(std::move(main));
    end_.file = 0;
    end_.line = 1;
    // Loads the first token; the statement methods all expect current_ to be filled.
    advance();
    while (!failed_ && current_.kind != Tok::End) {
        // LANGUAGE and STRINGTABLE have no name before them, so they are caught before the word is
        // taken for a resource name.
        if (isWord(current_, "LANGUAGE")) {
            advance();
            number("the language");
            expectPunct(",", "after the language");
            number("the sublanguage");
            continue;
        }
        if (isWord(current_, "STRINGTABLE")) {
            const Token type = current_;
            advance();
            skipResource(type);
            continue;
        }
        const Token name = current_;
        if (name.kind == Tok::Punct) {
            fail(name, "expected a resource name, found " + describe(name));
            break;
        }
        advance();
        const Token type = current_;
        if (type.kind == Tok::End || type.kind == Tok::String || type.kind == Tok::Punct) {
            const std::string shown = name.kind == Tok::String ? "\"" + name.text + "\"" : name.text;
            fail(type, "expected a resource type after " + shown + ", found " + describe(type));
            break;
        }
        advance();
        // A numeric name becomes its decimal value: 0x65 and 101 are the same resource.
        const std::string resourceName = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
        if (isWord(type, "DIALOG") || isWord(type, "DIALOGEX"))
            dialog(name, isWord(type, "DIALOGEX"), script);
        else if (isWord(type, "MENU"))
            menu(name, script);
        else if (isWord(type, "ICON"))
            icon(resourceName, script);
        else
            skipResource(type);
    }
    // Drops the resources read before the error, so that a caller never sees half a script.
    if (failed_)
        script = ResourceScript();
    return !failed_;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Public interface

const DialogTemplate *ResourceScript::dialog(std::string_view name) const
{
    // Regardless of ASCII case. The pointer is into the vector and holds only as long as dialogs
    // is not changed; nullptr means there is no such dialog.
    for (const DialogTemplate &d : dialogs)
        if (equalsNoCase(d.name, name))
            return &d;
    return nullptr;
}

const MenuTemplate *ResourceScript::menu(std::string_view name) const
{
    for (const MenuTemplate &m : menus)
        if (equalsNoCase(m.name, name))
            return &m;
    return nullptr;
}

bool parseResourceScript(std::string_view text, std::string_view fileName, const IncludeResolver &includes,
                         ResourceScript &script, ParseError &error)
{
    // Both results are cleared first, so objects may be reused and nothing from an earlier parse
    // remains.
    script = ResourceScript();
    error = ParseError();
    Reader reader(includes, error);
    return reader.run(text, fileName, script);
}

bool parseResourceScript(std::string_view text, const IncludeResolver &includes, ResourceScript &script,
                         ParseError &error)
{
    // For callers without a file name: errors in the main text are reported under the name
    // "script".
    return parseResourceScript(text, "script", includes, script, error);
}

// Gives the program's own resources, or nullptr if they cannot be read. The pointer stays valid
// until the static objects are destroyed at exit.
const ResourceScript *programResources(ParseError *error)
{
    struct Parsed {
        ResourceScript script;
        ParseError error;
        bool ok = false;
    };
    // Parsed on the first call only; C++ makes this initialisation run once even with several
    // threads. A failure is kept as well, so later calls give the same error without parsing
    // again.
    static const Parsed parsed = [] {
        Parsed p;
        const std::string_view text = embeddedFile("varnholt.rc");
        if (text.empty()) {
            p.error.file = "varnholt.rc";
            p.error.line = 1;
            p.error.reason = "the program's resource script varnholt.rc is not embedded";
            return p;
        }
        const IncludeResolver resolve = [](std::string_view name) -> std::optional<std::string> {
            std::string_view bytes = embeddedFile(name);
            // The name is tried as written, then without its directories: "res/ids.h" falls back
            // to "ids.h". Both slash and backslash count as separators.
            if (bytes.empty()) {
                const std::size_t slash = name.find_last_of("/\\");
                if (slash != std::string_view::npos)
                    bytes = embeddedFile(name.substr(slash + 1));
            }
            // An embedded file with no content cannot be told from an absent one and is reported
            // as not found.
            if (bytes.empty())
                return std::nullopt;
            return std::string(bytes);
        };
        p.ok = parseResourceScript(text, "varnholt.rc", resolve, p.script, p.error);
        return p;
    }();
    if (!parsed.ok) {
        // The caller's error is written only on failure and is left as it was on success.
        if (error)
            *error = parsed.error;
        return nullptr;
    }
    return &parsed.script;
}
