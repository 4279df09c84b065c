// The resource-script reader's expressions: integers as the resource compiler computes them, with C
// precedence. In #if lines also the comparisons and logic operators, and a name that is not defined
// counts 0. Numbers, coordinates and styles of the statements are read through them.
#include "rcscript/rc_reader.h"

namespace rc {

namespace {

// Computes the integers of a resource script by precedence climbing over a TokenStream: the reader
// itself for statements, a stored token list for #if lines. expression enters binary at level 1;
// binary joins the operands it gets from unary while the next operator's level is high enough, and
// unary returns to binary for a parenthesis. A token that is no usable operator gets level -1,
// below every minimum, which ends the binary loop. Errors go through fail and yield 0, so a caller
// must look at failed_, not at the value.
int precedence(const Token &t, bool condition)
{
    if (t.kind != Tok::Punct)
        return -1;
    struct Op { std::string_view text; int level; bool conditionOnly; };
    static const Op ops[] = {
        {"||", 1, true}, {"&&", 2, true}, {"|", 3, false}, {"^", 4, false}, {"&", 5, false},
        {"==", 6, true}, {"!=", 6, true}, {"<", 7, true}, {">", 7, true}, {"<=", 7, true},
        {">=", 7, true}, {"<<", 8, false}, {">>", 8, false}, {"+", 9, false}, {"-", 9, false},
        {"*", 10, false}, {"/", 10, false}, {"%", 10, false},
    };
    for (const Op &op : ops)
        if (t.text == op.text)
            return op.conditionOnly && !condition ? -1 : op.level;
    return -1;
}

} // namespace

std::int64_t Reader::expression(TokenStream &in, bool condition)
{
    return binary(in, 1, condition, 0);
}

// Reads one operand, then folds in each operator of at least minPrecedence. The right side is read
// one level higher, which groups equal operators to the left: in 10 - 4 - 3 the right side of the
// first minus stops at 4, left becomes 6, then 3.
std::int64_t Reader::binary(TokenStream &in, int minPrecedence, bool condition, int depth)
{
    std::int64_t left = unary(in, condition, depth + 1);
    for (;;) {
        if (failed_)
            return 0;
        const int level = precedence(in.peek(), condition);
        if (level < minPrecedence)
            return left;
        // A copy, since peek returns a reference to the current token and advance moves on from
        // it.
        const Token op = in.peek();
        in.advance();
        const std::int64_t right = binary(in, level + 1, condition, depth + 1);
        if (failed_)
            return 0;
        // Signed overflow is undefined in C++, so sums, products and left shifts run on unsigned
        // copies and wrap. Shift counts are masked to 0..63 because a count of 64 or more is
        // undefined too.
        const std::uint64_t l = std::uint64_t(left), r = std::uint64_t(right);
        const std::string_view o = op.text;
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
            // The lowest 64-bit value divided by -1 does not fit and would trap on common
            // processors, so the quotient is a wrapping negation and the remainder is 0.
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
    // Checking here bounds binary as well, because each binary call starts with unary. A
    // parenthesis costs two levels, one for each function.
    if (depth > maxExpressionDepth) {
        fail(t, "expression nested too deeply");
        return 0;
    }
    if (isPunct(t, "-") || isPunct(t, "+") || isPunct(t, "~") || (condition && isPunct(t, "!"))) {
        in.advance();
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
        return std::int64_t(t.value);
    }
    if (t.kind == Tok::Ident) {
        // evaluateCondition has already replaced macros and defined, so a name still standing here
        // is an undefined one.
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
    // Refuses a token that cannot start a number, so that the message can say what was expected; a
    // name passes and is reported by unary. The 64-bit result is cut to 32 bits: -1 becomes
    // 0xFFFFFFFF.
    if (current_.kind == Tok::End || current_.kind == Tok::String ||
        (current_.kind == Tok::Punct && !isPunct(current_, "(") && !isPunct(current_, "-") &&
         !isPunct(current_, "~") && !isPunct(current_, "+"))) {
        fail(current_, "expected " + std::string(what) + ", found " + describe(current_));
        return 0;
    }
    return std::uint32_t(expression(*this, false));
}

int Reader::coordinate(std::string_view what) { return coordinateOf(number(what)); }

// A style: names and numbers joined by '|' onto the start (the styles a statement implies); a plain
// term adds its bits, "NOT x" removes the bits of x from what stands before it.
std::uint32_t Reader::styleExpression(std::uint32_t start)
{
    std::uint32_t style = start;
    for (;;) {
        if (isWord(current_, "NOT")) {
            advance();
            // unary takes a single operand, so the next '|' stays for this loop. Order matters:
            // from 0, "2 | NOT 2" gives 0, but "NOT 2 | 2" gives 2.
            style &= ~std::uint32_t(unary(*this, false, 1));
        } else {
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

} // namespace rc
