// SPDX-License-Identifier: MIT
#include "tools/helpc/helpcompiler.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <vector>
#include "platform/tv/help/helpfile.h"

namespace {

// Compiles a help source in memory, in stages that share the topics, names and numbers held by
// TCompiler. Compile first takes in the topic lines, then parses the bodies between them, and last
// checks that the references lead somewhere, so a topic may refer to one further down. Write then
// lays out the bytes and relies on those checks, so it may run only after Compile has succeeded.
// An error at any stage is thrown as a TFail, which CompileHelp catches and hands on.
struct TRef {
    std::string Name;
    // Kept for the error message, since the name is looked up only after the bodies are parsed.
    int Line;
    int Offset;   // in the topic's text, from 0
    int Length;
};

struct TPara {
    std::string Text;
    bool Wrap;
};

struct TTopic {
    // Never empty once ParseTopicLine has stored the topic; the first one is what references to
    // the topic are written as.
    std::vector<uint16_t> Numbers;
    std::vector<TPara> Paragraphs;
    std::vector<TRef> Refs;
    // Length of the finished paragraphs together; a paragraph still being gathered is not in it.
    int TextSize = 0;
};

struct TFail {
    int Line;
    std::string Message;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// The word must start in the first column and end there or at a blank, so ".topics" is ordinary
// text.
bool IsTopicLine(std::string_view line) {
    return line.substr(0, 6) == ".topic" && (line.size() == 6 || line[6] == ' ' || line[6] == '\t');
}

// The lines are views into source, which must outlive them. A newline at the very end adds no
// empty line, and a last line without one is kept.
std::vector<std::string_view> SplitLines(std::string_view source) {
    std::vector<std::string_view> lines;
    while (!source.empty()) {
        std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

std::string ExpandTabs(std::string_view line) {
    std::string out;
    for (char c : line) {
        // Fills up to the next multiple of 8: after 3 characters a tab gives 5 spaces, after 8 it
        // gives 8.
        if (c == '\t') out.append(8 - out.size() % 8, ' ');
        else out += c;
    }
    return out;
}

class TCompiler {
public:
    std::vector<TTopic> Topics;
    // The value is an index into Topics. std::less<> lets a string_view be looked up without
    // making a string.
    std::map<std::string, std::size_t, std::less<>> Names;   // name: topic
    // The line serves the message about a number given twice; the order gives Write the largest
    // number.
    std::map<int, int> Numbers;   // number: line

    void ParseTopicLine(std::string_view line, int lineNo) {
        TTopic topic;
        std::string_view rest = line.substr(6);
        // The place the topic will take when it is pushed at the end; its names are entered before
        // that, so a name repeated on the same line is caught too.
        std::size_t index = Topics.size();
        bool first = true;
        while (true) {
            std::size_t comma = rest.find(',');
            std::string_view entry = Trim(rest.substr(0, comma));
            std::size_t eq = entry.find('=');
            std::string_view name = Trim(entry.substr(0, eq));
            if (!IsName(name)) throw TFail{lineNo, "malformed .topic line: a name is missing or not a word"};
            if (Names.count(name)) throw TFail{lineNo, "topic name " + std::string(name) + " given twice"};
            Names.emplace(std::string(name), index);
            if (eq != std::string_view::npos) {
                std::string_view digits = Trim(entry.substr(eq + 1));
                // At most five digits, so std::stoi cannot overflow before the range is checked.
                if (digits.empty() || digits.size() > 5 ||
                    digits.find_first_not_of("0123456789") != std::string_view::npos)
                    throw TFail{lineNo, "malformed .topic line: " + std::string(name) + " has no number"};
                int number = std::stoi(std::string(digits));
                if (number > 65534) throw TFail{lineNo, "help context " + std::string(digits) + " is above 65534"};
                if (auto it = Numbers.find(number); it != Numbers.end())
                    throw TFail{lineNo, "help context " + std::to_string(number) + " given twice (first on line " +
                                            std::to_string(it->second) + ")"};
                Numbers[number] = lineNo;
                topic.Numbers.push_back(static_cast<uint16_t>(number));
            } else if (first) {
                // With "A=5, B, C=7" all three names lead to one topic with the numbers 5 and 7; a
                // bare B in first place is refused, which gives each topic a number to be referred
                // to by.
                throw TFail{lineNo, "malformed .topic line: the first name needs a number (Name=Number)"};
            }
            first = false;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        Topics.push_back(std::move(topic));
    }

    // Appends a line's text to a paragraph, taking out its references.
    void AddText(TTopic& topic, std::string& text, std::string_view line, int lineNo) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '{') {
                text += line[i];
                continue;
            }
            std::size_t close = line.find('}', i);
            if (close == std::string_view::npos) throw TFail{lineNo, "malformed reference: no closing }"};
            std::string_view inner = line.substr(i + 1, close - i - 1);
            if (inner.find('{') != std::string_view::npos)
                throw TFail{lineNo, "malformed reference: { inside a reference"};
            // The last colon divides, so the shown text may hold colons itself: "{Note:
            // keys:Keys}" shows "Note: keys" and leads to Keys.
            std::size_t colon = inner.rfind(':');
            std::string_view shown = colon == std::string_view::npos ? inner : inner.substr(0, colon);
            std::string_view name = colon == std::string_view::npos ? inner : inner.substr(colon + 1);
            if (!IsName(name)) throw TFail{lineNo, "malformed reference: {" + std::string(inner) + "}"};
            if (shown.empty()) throw TFail{lineNo, "malformed reference: {" + std::string(inner) + "} shows nothing"};
            // Write stores the length in a single byte.
            if (shown.size() > 255) throw TFail{lineNo, "reference text longer than 255 characters"};
            // The offset counts the finished paragraphs plus what this one holds so far: with 40
            // characters finished and "See " gathered, it is 44. So it must be taken before the
            // shown text is appended.
            topic.Refs.push_back({std::string(name), lineNo, topic.TextSize + static_cast<int>(text.size()),
                                  static_cast<int>(shown.size())});
            text += shown;
            // The loop's own step then passes the closing brace.
            i = close;
        }
    }

    void EndParagraph(TTopic& topic, std::string& text, bool wrap, int lineNo) {
        // The subtraction cannot go below zero, because each earlier paragraph passed this same
        // test.
        if (text.size() > static_cast<std::size_t>(maxTopicText - topic.TextSize))
            throw TFail{lineNo, "topic text longer than " + std::to_string(maxTopicText) + " characters"};
        // Must come before the move below, which takes the text away.
        topic.TextSize += static_cast<int>(text.size());
        topic.Paragraphs.push_back({std::move(text), wrap});
        // A moved-from string has no promised content, and the caller goes on using this one.
        text.clear();
    }

    // Parses the lines from "from" up to, but not including, "to". The caller's text is gathered
    // over several lines for a wrapped paragraph, while a blank or indented line makes a paragraph
    // at once.
    void ParseBody(TTopic& topic, const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
        while (from < to && IsBlank(lines[from])) ++from;
        while (to > from && IsBlank(lines[to - 1])) --to;
        std::string text;
        bool open = false;   // a wrapped paragraph is being gathered
        for (std::size_t i = from; i < to; ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            std::string_view line = lines[i];
            const bool blank = IsBlank(line);
            const bool asItStands = !blank && (line[0] == ' ' || line[0] == '\t');
            // Such a line also ends the wrapped paragraph before it, which must be stored first to
            // keep the order and the reference offsets right.
            if (open && (blank || asItStands)) {
                EndParagraph(topic, text, true, lineNo - 1);
                open = false;
            }
            if (blank) {
                EndParagraph(topic, text, false, lineNo);
            } else if (asItStands) {
                // Tabs go before the references are taken out, so that offsets count the expanded
                // spaces.
                std::string expanded = ExpandTabs(line);
                while (!expanded.empty() && expanded.back() == ' ') expanded.pop_back();
                AddText(topic, text, expanded, lineNo);
                EndParagraph(topic, text, false, lineNo);
            } else {
                // Joins the line to the one before; added ahead of AddText so that reference
                // offsets include it.
                if (open) text += ' ';
                AddText(topic, text, Trim(line), lineNo);
                open = true;
            }
        }
        if (open) EndParagraph(topic, text, true, static_cast<int>(to));
    }

    void Compile(std::string_view source) {
        std::vector<std::string_view> lines = SplitLines(source);
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (IsTopicLine(lines[i])) {
                ParseTopicLine(lines[i], static_cast<int>(i) + 1);
                // Runs in step with Topics: starts[t] is the line of topic t, and its body ends at
                // the next start or at the end of the source.
                starts.push_back(i);
            } else if (starts.empty() && !IsBlank(lines[i])) {
                throw TFail{static_cast<int>(i) + 1, "text before the first .topic line"};
            }
        }
        if (Topics.empty()) throw TFail{static_cast<int>(lines.size()), "no .topic line"};
        for (std::size_t t = 0; t < Topics.size(); ++t)
            ParseBody(Topics[t], lines, starts[t] + 1, t + 1 < starts.size() ? starts[t + 1] : lines.size());
        // Comes last, so an error in a topic line or body is reported before an unknown reference,
        // even one on an earlier line.
        for (const TTopic& topic : Topics)
            for (const TRef& ref : topic.Refs)
                if (!Names.count(ref.Name)) throw TFail{ref.Line, "unknown reference to topic " + ref.Name};
    }

    std::string Write() const {
        std::string out = "FBHF";
        // Low byte first: 0x1234 is written as 34 12.
        auto u16 = [&](unsigned v) {
            out += static_cast<char>(v & 0xFF);
            out += static_cast<char>(v >> 8 & 0xFF);
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        // Room for the size and the index position, known only at the end and filled in there.
        u32(0);
        u32(0);
        // One entry for each number from 0 to the largest: with 5 and 7 there are eight. Zero
        // marks a number without a topic, and no topic can start there, as the first follows the
        // 12 header bytes.
        std::vector<int32_t> index(Numbers.rbegin()->first + 1, 0);
        for (const TTopic& topic : Topics) {
            for (uint16_t n : topic.Numbers) index[n] = static_cast<int32_t>(out.size());
            u16(helpTopicTag);
            u16(static_cast<unsigned>(topic.Paragraphs.size()));
            for (const TPara& p : topic.Paragraphs) {
                u16(static_cast<unsigned>(p.Text.size()));
                out += static_cast<char>(p.Wrap ? 1 : 0);
                out += p.Text;
            }
            u16(static_cast<unsigned>(topic.Refs.size()));
            for (const TRef& ref : topic.Refs) {
                // A reference is stored as the first number of its topic, whichever name was used.
                // The lookup cannot fail, since Compile has checked the name.
                u16(Topics[Names.find(ref.Name)->second].Numbers.front());
                // Offsets count from 0 in memory and from 1 in the file.
                u16(static_cast<unsigned>(ref.Offset + 1));
                out += static_cast<char>(ref.Length);
            }
        }
        const uint32_t indexAt = static_cast<uint32_t>(out.size());
        u16(helpIndexTag);
        u16(static_cast<unsigned>(index.size()));
        for (int32_t pos : index) u32(static_cast<uint32_t>(pos));
        // Leaves out the first 8 bytes, the mark and this size itself: a file of 100 bytes stores
        // 92.
        const uint32_t sizeLess8 = static_cast<uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) {
            out[4 + i] = static_cast<char>(sizeLess8 >> (8 * i) & 0xFF);
            out[8 + i] = static_cast<char>(indexAt >> (8 * i) & 0xFF);
        }
        return out;
    }
};

}   // namespace

bool CompileHelp(std::string_view source, std::string& output, THelpCompileError& error) {
    TCompiler compiler;
    try {
        compiler.Compile(source);
    } catch (const TFail& fail) {
        error = {fail.Line, fail.Message};
        return false;
    }
    // Reached only without an error, so a failed compile leaves output as it was.
    output = compiler.Write();
    return true;
}
