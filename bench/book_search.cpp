// Find in the whole book: a book of 1,000 chapters of 100 KB each (100 MB),
// the lines of the sample book over and over, and a word of its own in one
// line of 300.
//   (a) The whole-book search in-process, beside `grep -rFic` on the same
//       files in the same run. Goal: at most 1.5 times grep's time.
//   (b) From the Enter that starts the search to its first hit on an 80x25
//       pty, for a hit in chapter 0. Goal: under 50 ms.
//
//   bench_book_search [reader-path]
//
// Medians of several runs, the files in the page cache. Exit code 1 when a
// goal is missed, 2 when the measurement could not be made.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/search/booksearch.h"
#include "tests/harness/pty_program.h"
#include "tests/harness/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChapters = 1000;
constexpr std::size_t kChapterBytes = 100 * 1000;
constexpr int kRuns = 5;
const char* const kWord = "glimmerwort";

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sample book's lines of text (at least 20 characters).
std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(SAMPLE_BOOK)) {
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line, '\n');) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() >= 20) lines.push_back(line);
        }
    }
    return lines;
}

bool WriteBook(const fs::path& dir) {
    const std::vector<std::string> text = SampleLines();
    if (text.empty()) return false;
    long lineNo = 0;
    for (int c = 0; c < kChapters; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "GLIMWORT.%03d", c);
        std::ofstream out(dir / name, std::ios::binary);
        for (std::size_t written = 0; written < kChapterBytes; ++lineNo) {
            const std::string line = lineNo % 300 == 2 ? std::string("where the ") + kWord + " grows"
                                                       : text[lineNo % text.size()];
            out << line << "\r\n";
            written += line.size() + 2;
        }
    }
    return true;
}

double GrepMs(const fs::path& dir, const char* word) {
    std::fflush(stdout);   // else the child hands on what is buffered
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("grep", "grep", "-rFic", word, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return Ms(std::chrono::steady_clock::now() - t0);
}

double SearchMs(const char* word, long& hits) {
    const auto t0 = std::chrono::steady_clock::now();
    const TBookSearch s = SearchBook(word, false, [](const TBookSearch&) { return true; });
    hits = static_cast<long>(s.Hits.size()) + s.More;
    return Ms(std::chrono::steady_clock::now() - t0);
}

// Enter on the Find dialog to the first hit on screen.
double FirstHitMs(const std::string& reader, const fs::path& dir) {
    TPtyProgram t(80, 25);
    if (!t.Start(reader, {}, {}, dir.string())) return -1;
    if (!t.WaitForText("CopyRight Notice", 10000)) return -1;
    t.SendKey(TKey::Enter);
    if (!t.WaitForScreen("GLIMWORT.000", 5000)) return -1;
    t.Send("/");
    if (!t.WaitForScreen("Text to find", 3000)) return -1;
    t.SendText(kWord);
    t.SendKey(TKey::Tab);
    t.SendKey(TKey::Down);
    t.Send(" ");
    t.WaitQuiet(50, 2000);
    const auto t0 = std::chrono::steady_clock::now();
    t.SendKey(TKey::Enter);
    if (!t.WaitFor([&] { return t.ScreenContains("found so far") || t.ScreenContains("Chapter 0, line 3"); }, 10000))
        return -1;
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    t.SendKey(TKey::Esc);
    t.WaitForScreen("Found in the book", 20000);
    t.SendKey(TKey::Esc);
    t.Send(Key::Alt('x'));
    t.WaitExit(5000);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("bench-search-");
    if (dir.empty()) return 2;
    if (!WriteBook(dir)) return 2;
    const fs::path old = fs::current_path();
    fs::current_path(dir);

    // The planted word, and a word of the text itself (many hits).
    bool met = true;
    for (const char* word : {kWord, "keeper"}) {
        long hits = 0;
        SearchMs(word, hits);   // the files into the page cache
        GrepMs(dir, word);
        std::vector<double> ours, grep;
        for (int i = 0; i < kRuns; ++i) {
            ours.push_back(SearchMs(word, hits));
            grep.push_back(GrepMs(dir, word));
        }
        if (*std::min_element(grep.begin(), grep.end()) < 0) return 2;
        const double ratio = Median(ours) / Median(grep);
        std::printf("whole-book search for \"%s\", %d chapters, %.0f MB, %ld hits: %.1f ms; grep -rFic %.1f ms; "
                    "ratio %.2f (goal <= 1.5)\n",
                    word, kChapters, kChapters * kChapterBytes / 1e6, hits, Median(ours), Median(grep), ratio);
        met = met && ratio <= 1.5;
    }
    std::vector<double> first;
    for (int i = 0; i < kRuns; ++i) first.push_back(FirstHitMs(reader, dir));
    fs::current_path(old);
    fs::remove_all(dir);
    if (*std::min_element(first.begin(), first.end()) < 0) {
        std::fprintf(stderr, "bench_book_search: a run could not be measured\n");
        return 2;
    }
    std::printf("Enter to the first hit on screen (chapter 0): %.1f ms (goal < 50)\n", Median(first));
    return met && Median(first) < 50 ? 0 : 1;
}
