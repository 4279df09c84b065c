/*
 * Fills lines greedily: the text is split at its own line ends, each paragraph is built up word by
 * word, and the caller's measure decides when a line is full. A word too wide even alone goes
 * through a second cut at path separators. Finished lines are appended to one shared output
 * string, the last line of a paragraph without a line end.
 */
#include "platform/common/text_lines.h"

#include <vector>

namespace platform {

namespace {

// A word too wide for a line, cut after path separators into pieces that fit where it can be.
std::vector<std::string> pathPieces(std::string_view word, int width, const std::function<int(std::string_view)> &measure)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = word.find_first_of("\\/", start);
        // The separator stays at the end of its part, so the pieces joined together give the word
        // again.
        end = end == std::string_view::npos ? word.size() : end + 1;
        const std::string_view part = word.substr(start, end - start);
        if (!piece.empty() && measure(piece + std::string(part)) > width) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += part;
        start = end;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

void breakParagraph(std::string_view paragraph, int width, const std::function<int(std::string_view)> &measure,
                    std::string &out)
{
    std::string line;
    bool started = false;   // the line holds a word (a paragraph's leading blanks stay with its first word)
    std::size_t start = 0;
    // <= lets an empty paragraph, or the empty word after a trailing blank, take one pass.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        end = end == std::string_view::npos ? paragraph.size() : end;
        const std::string_view word = paragraph.substr(start, end - start);
        const std::string candidate = started ? line + " " + std::string(word) : line + std::string(word);
        if (!started || measure(candidate) <= width) {
            line = candidate;
        } else {
            out += line;
            out += '\n';
            line = std::string(word);
        }
        started = started || !word.empty();
        if (measure(line) > width) {
            const std::vector<std::string> pieces = pathPieces(line, width, measure);
            // The last piece stays open as the current line, so following words can join it.
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                out += pieces[i];
                out += '\n';
            }
            line = pieces.empty() ? std::string() : pieces.back();
        }
        start = end + 1;
    }
    out += line;
}

} // namespace

std::string breakIntoLines(std::string_view text, int width, const std::function<int(std::string_view line)> &measure)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        breakParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width,
                       measure, out);
        if (end == std::string_view::npos)
            break;
        // Written only between paragraphs, so the text's line ends keep their number, a final one
        // included.
        out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace platform
