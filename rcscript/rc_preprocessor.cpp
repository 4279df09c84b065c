// The resource-script reader's preprocessor: tokens from the script and the files it #include's, the
// #define constants and macros expanded, #if/#ifdef branches chosen, #pragma once and code_page
// honoured, with a limit to every recursion.
#include "rcscript/rc_reader.h"

#include <algorithm>
#include <utility>

namespace rc {

namespace {

// Turns script text into the token stream the reader parses. nextToken drives it: it hands out
// tokens waiting in pending_ first, then reads the top of the sources_ stack, sending directive
// lines to directive and putting expanded macros into pending_. An #include pushes a source and
// its end pops it, so reading resumes in the including file. Each source keeps its own stack of
// conditionals, which decides whether its lines are read or passed over. The first error sets
// failed_, after which nextToken returns end tokens; helpers must check failed_ after each call
// that can fail.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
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
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before any byte past it is read.
        if (i + std::size_t(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((d & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (d & 0x3Fu);
        }
        // Refuses values written longer than needed, surrogates and values above 0x10FFFF. E0 9F
        // BF decodes to 0x7FF, which fits two bytes, and is refused. Two-byte sequences need no
        // check here, as lead bytes C0 and C1 were turned away above.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Shows a visible ASCII character in quotes and any other byte, the space included, as hex: byte
// 0xC3 becomes \xC3. The unsigned copy matters where char is signed, as a negative value would
// index outside hex.
std::string describeChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F)
        return std::string("'") + c + "'";
    static const char hex[] = "0123456789ABCDEF";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
}

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Keeps the first error and ignores later ones, so follow-on failures cannot hide the cause. A
// file index outside files_ leaves the file name empty, and a line below 1 is reported as 1.
// Waiting tokens are dropped.
void Reader::fail(int file, int line, std::string reason)
{
    if (failed_)
        return;
    failed_ = true;
    error_.line = line < 1 ? 1 : line;
    error_.file = file >= 0 && std::size_t(file) < files_.size() ? files_[std::size_t(file)] : std::string();
    error_.reason = std::move(reason);
    pending_.clear();
}

// Skips blanks and comments up to the next token or the end of the line (a block comment may span
// lines, which it counts).
void Reader::skipBlanks(Source &s)
{
    while (!s.atEnd()) {
        const char c = s.peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++s.pos;
        } else if (c == '/' && s.peek(1) == '/') {
            while (!s.atEnd() && s.peek() != '\n')
                ++s.pos;
        } else if (c == '/' && s.peek(1) == '*') {
            // The opening line is kept for the message, since s.line moves on with the comment.
            // The line breaks counted here do not set lineStart, so what follows the closing mark
            // still belongs to the line on which the comment began.
            const int startLine = s.line;
            s.pos += 2;
            while (!s.atEnd() && !(s.peek() == '*' && s.peek(1) == '/')) {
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
            // A block comment is passed over whole, even across lines, so an #endif inside it does
            // not close a group. An unterminated one still fails here.
            skipBlanks(s);
        } else if (c == '"') {
            ++s.pos;
            // Strings are stepped over so that comment marks inside them start no comment; one
            // left open just ends with the line.
            while (!s.atEnd() && s.peek() != '\n' && s.peek() != '"')
                ++s.pos;
            if (s.peek() == '"')
                ++s.pos;
        } else {
            ++s.pos;
        }
    }
}

// Expects s at the opening quote, with any L prefix already passed. It appends the decoded text to
// t and leaves s behind the closing quote.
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
            // A doubled quote stands for one quote: "a""b" gives a"b.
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
                // A backslash that ends the text or the line has nothing to escape, so the string
                // is unterminated. Hex and octal escapes are not decoded: \x41 stays four
                // characters.
                if (s.pos + 1 >= s.text.size() || e == '\n') {
                    fail(s.file, t.line, "unterminated string");
                    return;
                }
                // An unknown escape stands for itself, backslash included.
                t.text += '\\';
                t.text += e;
                break;
            }
            s.pos += 2;
            continue;
        }
        t.text += c;
        ++s.pos;
    }
    // Checked once the string is complete, because its bytes are appended one at a time and a
    // sequence may still be partial inside the loop.
    if (!validUtf8(t.text))
        fail(s.file, t.line, "invalid UTF-8 in a string");
}

// Reads one token at s. The caller must have skipped blanks and made sure that s is neither at the
// end nor at a line break. Macros are not looked at here.
Token Reader::lexToken(Source &s)
{
    Token t;
    t.line = s.line;
    t.file = s.file;
    const char c = s.peek();
    // The L prefix is dropped, so L"x" and "x" give the same token.
    if (c == '"' || ((c == 'L' || c == 'l') && s.peek(1) == '"')) {
        if (c != '"')
            ++s.pos;
        lexString(s, t);
        return t;
    }
    // Numbers take the same run of characters as names, so 12abc is one bad number rather than 12
    // followed by abc.
    if (isIdentStart(c) || isDigit(c)) {
        const std::size_t start = s.pos;
        while (!s.atEnd() && isIdentChar(s.peek()))
            ++s.pos;
        t.text.assign(s.text, start, s.pos - start);
    }
    if (isIdentStart(c)) {
        t.kind = Tok::Ident;
        return t;
    }
    if (isDigit(c)) {
        t.kind = Tok::Number;
        // Suffixes are cut from the view alone; t.text keeps the number as written for messages.
        std::string_view digits = t.text;
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                                   digits.back() == 'u'))
            digits.remove_suffix(1);
        unsigned base = 10;
        // Needs something after the 0x; a bare 0x stays decimal and fails on its x. A leading 0
        // does not change the base: 010 reads as 10.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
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
    // Pairs are tried before single characters, otherwise <= would come out as < and =.
    static const char *const twoChar[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char *p : twoChar) {
        if (c == p[0] && s.peek(1) == p[1]) {
            t.kind = Tok::Punct;
            t.text = p;
            s.pos += 2;
            return t;
        }
    }
    // A character outside this set fails, for example a '#' in the middle of a line or a backslash
    // at its end.
    if (std::string_view(",|+-*/%()~&^{}!<>?:=").find(c) != std::string_view::npos) {
        t.kind = Tok::Punct;
        t.text = std::string(1, c);
        ++s.pos;
        return t;
    }
    fail(s.file, t.line, "unexpected character " + describeChar(c));
    return t;
}

Token Reader::nextToken()
{
    while (!failed_) {
        // These tokens are already expanded and are not looked up in macros_ again; a second look
        // would undo the protection against macros that name themselves.
        if (!pending_.empty()) {
            Token t = std::move(pending_.front());
            pending_.pop_front();
            end_.line = t.line;
            end_.file = t.file;
            return t;
        }
        if (sources_.empty())
            break;
        // The reference holds for one pass only: an #include pushes onto sources_ and may move its
        // elements, so the loop fetches it anew after each directive.
        Source &s = sources_.back();
        skipBlanks(s);
        if (failed_)
            break;
        if (s.atEnd()) {
            // Conditionals belong to their source, so a group opened in an included file must be
            // closed in that file.
            if (!s.conditionals.empty()) {
                const Conditional &c = s.conditionals.back();
                fail(s.file, c.line, "#" + c.directive + " without #endif");
                break;
            }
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
        // A '#' opens a directive only as the first thing on its line, blanks and comments aside.
        // This comes before the active check because #else and #endif must be seen in skipped
        // branches too.
        if (s.lineStart && c == '#') {
            s.lineStart = false;
            directive(s);
            continue;
        }
        s.lineStart = false;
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
                // The result may be empty, for a macro without a body; the loop then simply reads
                // on.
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
    // Reached at the end of the input and after an error. Calling again gives the same kind of end
    // token.
    Token end = end_;
    end.kind = Tok::End;
    end.text.clear();
    return end;
}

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
        if (b.kind == Tok::Ident && macros_.count(b.text) &&
            std::find(active.begin(), active.end(), b.text) == active.end()) {
            // The inner use takes the place of the outer one, so messages point to the script line
            // that used the macro, not to its definition.
            Token inner = b;
            inner.line = use.line;
            inner.file = use.file;
            expandMacro(inner, out, active, depth + 1);
            continue;
        }
        // The depth limit alone does not bound the output: ten levels that each name the one below
        // twice give 1024 tokens. expanded_ is not reset between macros, so the limit holds for
        // their sum.
        if (++expanded_ > maxExpandedTokens) {
            fail(use, "macro expansion too large");
            return;
        }
        Token t = b;
        t.line = use.line;
        t.file = use.file;
        out.push_back(std::move(t));
    }
    // Allows the name again for the tokens that follow, so a body may use the same macro twice
    // side by side.
    active.pop_back();
}

std::string Reader::lexDirectiveName(Source &s)
{
    skipBlanks(s);
    std::string name;
    while (!s.atEnd() && isIdentChar(s.peek()))
        name += s.text[s.pos++];
    return name;
}

// Returns the tokens as written, without expanding macros, and leaves the line break for nextToken
// to count. After a failure the list may end in a broken token.
std::vector<Token> Reader::lexRestOfLine(Source &s)
{
    std::vector<Token> tokens;
    for (;;) {
        skipBlanks(s);
        if (failed_ || s.atEnd() || s.peek() == '\n')
            break;
        tokens.push_back(lexToken(s));
        if (failed_)
            break;
    }
    return tokens;
}
namespace {

// Lets expression read a stored token list. It holds references, so the list and the end token
// must outlive it. Past the last token peek keeps returning the end token, so the parser cannot
// run off the list.
class VectorStream final : public TokenStream {
public:
    VectorStream(const std::vector<Token> &tokens, const Token &end) : tokens_(tokens), end_(end) {}
    const Token &peek() override { return index_ < tokens_.size() ? tokens_[index_] : end_; }
    void advance() override
    {
        if (index_ < tokens_.size())
            ++index_;
    }
    bool done() const { return index_ >= tokens_.size(); }

private:
    const std::vector<Token> &tokens_;
    const Token &end_;
    std::size_t index_ = 0;
};

} // namespace

// Works in two passes: the line is read raw, then defined(...) is replaced by 1 or 0 and macros
// are expanded, and the result is computed as an expression.
bool Reader::evaluateCondition(Source &s, int line)
{
    const std::vector<Token> raw = lexRestOfLine(s);
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < raw.size() && !failed_; ++i) {
        const Token &t = raw[i];
        // Handled before macros are expanded, since the name after defined is meant as a name and
        // must not be replaced by its value.
        if (t.kind == Tok::Ident && t.text == "defined") {
            std::size_t k = i + 1;
            const bool paren = k < raw.size() && isPunct(raw[k], "(");
            if (paren)
                ++k;
            if (k >= raw.size() || raw[k].kind != Tok::Ident) {
                fail(s.file, line, "expected a name after defined");
                return false;
            }
            Token v = t;
            v.kind = Tok::Number;
            v.value = macros_.count(raw[k].text) ? 1 : 0;
            v.text = v.value ? "1" : "0";
            tokens.push_back(v);
            // Jumps to the name, and below to the ')', leaving the step beyond to the loop. For
            // defined ( X ) && Y, i goes from 0 to 2, then 3, and the loop goes on at &&.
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
    // Also reached when the line holds nothing but macros with empty bodies.
    if (tokens.empty()) {
        fail(s.file, line, "expected an expression after #if");
        return false;
    }
    Token end;
    end.line = line;
    end.file = s.file;
    VectorStream in(tokens, end);
    const std::int64_t value = expression(in, true);
    // expression stops at the first token it cannot join, so leftovers are looked for here: #if 1
    // 2 fails at the 2.
    if (!failed_ && !in.done())
        fail(in.peek(), "unexpected " + describe(in.peek()) + " in #if");
    return value != 0;
}

void Reader::includeFile(Source &s, int line)
{
    skipBlanks(s);
    const char open = s.peek();
    if (open != '"' && open != '<') {
        fail(s.file, line, "expected a file name after #include");
        return;
    }
    const char close = open == '"' ? '"' : '>';
    ++s.pos;
    // The name is taken character by character, so neither macros nor escapes are applied, and a
    // backslash stays a backslash.
    std::string name;
    while (!s.atEnd() && s.peek() != '\n' && s.peek() != close)
        name += s.text[s.pos++];
    if (s.peek() != close) {
        fail(s.file, line, "unterminated file name after #include");
        return;
    }
    ++s.pos;
    // Must come before the new source is pushed: when that source ends, reading resumes here at
    // the line break.
    skipLineLoosely(s);
    if (failed_)
        return;
    // Names are compared as written in the #include. The check comes before both limits, so a file
    // passed over this way does not count toward them.
    if (onceFiles_.count(name))
        return;
    // sources_ already holds the file being read, hence "greater than": maxIncludeDepth files may
    // be open on top of the first.
    if (sources_.size() > std::size_t(maxIncludeDepth)) {
        fail(s.file, line, "#include nested too deeply: " + name);
        return;
    }
    // Counts over the whole read, since files that each include the next one twice multiply even
    // at a modest depth.
    if (++includeCount_ > maxIncludes) {
        fail(s.file, line, "too many #include files");
        return;
    }
    std::optional<std::string> text;
    if (includes_)
        text = includes_(name);
    if (!text) {
        fail(s.file, line, "#include file not found: " + name);
        return;
    }
    // Entries stay after the file has been read, because tokens and errors name their file by its
    // index in this list.
    files_.push_back(name);
    Source next;
    next.file = int(files_.size() - 1);
    next.text = std::move(*text);
    sources_.push_back(std::move(next));   // s is not used after this
}

// A directive line, from its '#': each directive is read by its own function below. The conditionals
// are followed in branches that are not read as well, so that their groups pair up; the other
// directives mean something only in a branch that is read.
void Reader::directive(Source &s)
{
    // Taken before the rest is read, as a block comment within the directive can move s.line on.
    const int line = s.line;
    ++s.pos;   // '#'
    const std::string name = lexDirectiveName(s);
    if (name == "if")
        ifDirective(s, line);
    else if (name == "ifdef" || name == "ifndef")
        ifdefDirective(s, name, line);
    else if (name == "else" || name == "elif")
        elseDirective(s, name, line);
    else if (name == "endif")
        endifDirective(s, line);
    else if (!s.active())
        skipLineLoosely(s);
    else if (name == "define")
        defineDirective(s, line);
    else if (name == "undef")
        undefDirective(s, line);
    else if (name == "include")
        includeFile(s, line);
    else if (name == "pragma")
        pragmaDirective(s, line);
    else if (name == "error")
        errorDirective(s, line);
    else
        fail(s.file, line, "unknown preprocessor directive #" + name);
}

// The start of a group (#if, #ifdef, #ifndef). Answers whether the caller is to read the line's
// condition and open the group with openConditional. It is not when the group would stand too deep
// (then it fails) or stands in a branch that is not read: then no branch of the group is read, and the
// group is opened here, its line passed over.
bool Reader::beginConditional(Source &s, const std::string &name, int line)
{
    if (s.conditionals.size() >= std::size_t(maxConditionalDepth)) {
        fail(s.file, line, "#" + name + " nested too deeply");
        return false;
    }
    if (s.active())
        return true;
    Conditional c;
    c.line = line;
    c.directive = name;
    // With these two values elseDirective finds the branch closed without computing an #elif
    // condition, so an expression in a skipped group cannot fail.
    c.parentActive = false;
    c.taken = true;
    skipLineLoosely(s);
    s.conditionals.push_back(c);
    return false;
}

// Opens a group in a branch that is read; its first branch is read when value holds.
void Reader::openConditional(Source &s, const std::string &name, int line, bool value)
{
    Conditional c;
    c.line = line;
    c.directive = name;
    c.parentActive = true;
    c.active = value;
    c.taken = value;
    s.conditionals.push_back(c);
}

// #if expression
void Reader::ifDirective(Source &s, int line)
{
    if (!beginConditional(s, "if", line))
        return;
    const bool value = evaluateCondition(s, line);
    openConditional(s, "if", line, value);
}

// #ifdef NAME, #ifndef NAME
void Reader::ifdefDirective(Source &s, const std::string &name, int line)
{
    if (!beginConditional(s, name, line))
        return;
    const std::string macro = lexDirectiveName(s);
    if (macro.empty()) {
        fail(s.file, line, "expected a name after #" + name);
        return;
    }
    // Equal when the macro is defined for #ifdef or missing for #ifndef; for #ifndef of an unknown
    // name, false == false opens the branch.
    const bool value = (macros_.count(macro) != 0) == (name == "ifdef");
    skipLineLoosely(s);
    openConditional(s, name, line, value);
}

// #elif expression, #else: the branch is read when the group stands in a read branch and no branch
// before it was taken (and, for #elif, its condition holds).
void Reader::elseDirective(Source &s, const std::string &name, int line)
{
    if (s.conditionals.empty()) {
        fail(s.file, line, "#" + name + " without #if");
        return;
    }
    const Conditional &c = s.conditionals.back();
    if (c.seenElse) {
        fail(s.file, line, "#" + name + " after #else");
        return;
    }
    // An #elif condition is computed only while no branch has been taken. With #if 0, #elif 1,
    // #else the values are false, true, false; taken stays set from the second on.
    bool value = false;
    if (c.parentActive && !c.taken)
        value = name == "elif" ? evaluateCondition(s, line) : true;
    if (failed_)
        return;
    skipLineLoosely(s);
    Conditional &again = s.conditionals.back();
    again.seenElse = name == "else";
    again.active = value;
    again.taken = again.taken || value;
}

// #endif
void Reader::endifDirective(Source &s, int line)
{
    if (s.conditionals.empty()) {
        fail(s.file, line, "#endif without #if");
        return;
    }
    s.conditionals.pop_back();
    skipLineLoosely(s);
}

// #define NAME tokens: a constant, or a function-like macro, which is kept only to be refused where it
// is used.
void Reader::defineDirective(Source &s, int line)
{
    const std::string macro = lexDirectiveName(s);
    if (macro.empty() || isDigit(macro[0])) {
        fail(s.file, line, "expected a name after #define");
        return;
    }
    Macro m;
    // Looks at the very next character, without skipping blanks: A(x) is function-like, while A
    // (1) is a constant whose body is ( 1 ).
    if (s.peek() == '(') {
        m.functionLike = true;
        skipLineLoosely(s);
    } else {
        // The body is stored unexpanded, so names in it are resolved where the macro is used. No
        // parentheses are added: with N defined as 1+2, N*2 computes 1+2*2, which is 5.
        m.body = lexRestOfLine(s);
    }
    // A second #define of a name replaces the first without complaint.
    macros_[macro] = std::move(m);
}

// #undef NAME
void Reader::undefDirective(Source &s, int line)
{
    const std::string macro = lexDirectiveName(s);
    if (macro.empty()) {
        fail(s.file, line, "expected a name after #undef");
        return;
    }
    // Erasing a name that is not defined does nothing, so #undef needs no check first.
    macros_.erase(macro);
    skipLineLoosely(s);
}

// #pragma code_page(65001) (no other code page), #pragma once; other pragmas mean nothing to the reader.
void Reader::pragmaDirective(Source &s, int line)
{
    const std::string what = lexDirectiveName(s);
    if (what == "code_page") {
        const std::vector<Token> args = lexRestOfLine(s);
        if (failed_)
            return;
        // Exactly three tokens, so trailing text is refused too. The number is compared by value
        // and may be written in hex.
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
    // Recorded under the name from files_, the same spelling that includeFile looks up before it
    // opens a file again.
    if (what == "once")
        onceFiles_.insert(files_[std::size_t(s.file)]);
    skipLineLoosely(s);
}

// #error message: fails with the message.
void Reader::errorDirective(Source &s, int line)
{
    // The message is copied as plain characters rather than read as tokens, so an apostrophe in it
    // is no error. A carriage return from a CRLF line end is trimmed below.
    skipBlanks(s);
    std::string message;
    while (!s.atEnd() && s.peek() != '\n')
        message += s.text[s.pos++];
    while (!message.empty() && (message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    fail(s.file, line, "#error " + message);
}

} // namespace rc
