// SPDX-License-Identifier: MIT
// Tables (tools/document/layout.h): each column as wide as its widest
// cell where the table fits; else the room shared out beyond each column's
// longest word, in proportion to what it wants more; else every column at
// its longest word, the table wider than the text.
#include <algorithm>
#include "book/text/booklimits.h"
#include "tools/document/layout.h"

namespace {

constexpr int Gap = 2;   // blanks between two columns
constexpr int MaxColumnWord = 40;   // a longer word in a cell is cut, not the table widened by it
constexpr int MaxTableDepth = 3;   // each table lays its cells out three times

std::string Padded(const std::string& text, int width, uint8_t align) {
    const int pad = std::max(0, width - LineColumns(text));
    const int left = align == alRight ? pad : align == alCenter ? pad / 2 : 0;
    return std::string(static_cast<std::size_t>(left), ' ') + text +
           std::string(static_cast<std::size_t>(pad - left), ' ');
}

}   // namespace

void TLayout::Table(const TBlock& b, int width, TLines& out) {
    std::size_t columns = 0;
    for (const TBlock& row : b.Kids) columns = std::max(columns, row.Kids.size());
    if (columns == 0 || TableDepth >= MaxTableDepth) {   // a table in a table in a table: its cells one after another
        for (const TBlock& row : b.Kids)
            for (const TBlock& cell : row.Kids)
                Sequence(cell.Kids.data(), cell.Kids.data() + cell.Kids.size(), width, out);
        if (!b.Text.Text.empty()) Wrap(b.Text.Text, width, out);
        return;
    }
    ++TableDepth;
    const std::size_t notesBefore = NoteOrder.size();
    // What each column wants, and the least it can take.
    std::vector<int> want(columns, 1), least(columns, 1);
    for (const TBlock& row : b.Kids)
        for (std::size_t c = 0; c < row.Kids.size(); ++c) {
            TLines natural;
            Sequence(row.Kids[c].Kids.data(), row.Kids[c].Kids.data() + row.Kids[c].Kids.size(), MaxLayoutWidth,
                     natural);
            for (const std::string& line : natural) {
                want[c] = std::max(want[c], LineColumns(line));
                least[c] = std::max(least[c], std::min(LongestUnbreakable(line), MaxColumnWord));
            }
        }
    NoteOrder.resize(notesBefore);   // counted again below, where the cells are laid out for good
    const int gaps = Gap * static_cast<int>(columns - 1);
    int wantAll = gaps, leastAll = gaps;
    for (std::size_t c = 0; c < columns; ++c) {
        least[c] = std::min(least[c], want[c]);
        wantAll += want[c];
        leastAll += least[c];
    }
    std::vector<int> widths = want;
    if (wantAll > width) {
        widths = least;
        if (leastAll < width) {
            // The room beyond the least, shared out by what each column wants more.
            const long room = width - leastAll, more = wantAll - leastAll;
            long given = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                const long extra = room * (want[c] - least[c]) / more;
                widths[c] += static_cast<int>(extra);
                given += extra;
            }
            for (std::size_t c = 0; given < room && c < columns; ++c)
                if (widths[c] < want[c]) ++widths[c], ++given;
        }
    }
    const bool manyLines = [&] {
        for (const TBlock& row : b.Kids)
            for (std::size_t c = 0; c < row.Kids.size(); ++c) {
                TLines probe;
                const TBlock& cell = row.Kids[c];
                Sequence(cell.Kids.data(), cell.Kids.data() + cell.Kids.size(), widths[c], probe);
                if (probe.size() > 1) return true;
            }
        return false;
    }();
    NoteOrder.resize(notesBefore);
    const std::size_t room = static_cast<std::size_t>(std::max(MaxLineLength - Indent, MinTextWidth));
    bool headDone = false;
    for (std::size_t r = 0; r < b.Kids.size(); ++r) {
        const TBlock& row = b.Kids[r];
        if (r > 0 && manyLines && b.Kids[r - 1].Level != 1) out.emplace_back();
        std::vector<TLines> cells(columns);
        std::size_t height = 1;
        for (std::size_t c = 0; c < row.Kids.size(); ++c) {
            const TBlock& cell = row.Kids[c];
            Sequence(cell.Kids.data(), cell.Kids.data() + cell.Kids.size(), widths[c], cells[c]);
            height = std::max(height, cells[c].size());
        }
        for (std::size_t l = 0; l < height; ++l) {
            std::string line;
            for (std::size_t c = 0; c < columns; ++c) {
                if (c > 0) line.append(Gap, ' ');
                const uint8_t align = c < row.Kids.size() ? row.Kids[c].Style : uint8_t(alDefault);
                line += Padded(l < cells[c].size() ? cells[c][l] : "", widths[c], align);
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            SplitWide(std::move(line), static_cast<int>(room), out);
        }
        const bool headEnds = row.Level == 1 && (r + 1 == b.Kids.size() || b.Kids[r + 1].Level != 1);
        if (headEnds && !headDone) {
            headDone = true;
            std::string rule;
            for (std::size_t c = 0; c < columns; ++c) {
                if (c > 0) rule.append(Gap, ' ');
                rule.append(static_cast<std::size_t>(widths[c]), '-');
            }
            SplitWide(std::move(rule), static_cast<int>(room), out);
        }
    }
    --TableDepth;
    if (!b.Text.Text.empty()) {
        out.emplace_back();
        Wrap(b.Text.Text, width, out);
    }
}
