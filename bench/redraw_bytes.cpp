// Bytes written to an 80x25 pty per page move and per line move of a
// desktop-filling scroller of text (tvdemo --fill), beside less on the
// same file when less is installed.
//
//   bench_redraw_bytes [tvdemo-path]
//
// Exit code 1 when tvdemo misses a goal (1,600 bytes a page move, 230 a
// line move), so a script can tell.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/pty_program.h"

namespace {

const int kMoves = 100;
const int kLines = 5000;

struct TFigures {
    bool Ok = false;
    double PageMean = 0, LineMean = 0;
    uint64_t PageMax = 0, LineMax = 0;
};

std::string MakeText() {
    char dir[] = "/tmp/redraw-bench-XXXXXX";
    if (!mkdtemp(dir)) return "";
    std::string path = std::string(dir) + "/text.txt";
    std::ofstream out(path);
    for (int i = 1; i <= kLines; ++i) {
        // 60 characters a line, varied so that no two pages look alike.
        std::string line = "Line " + std::to_string(i) + ":";
        for (int k = 0; line.size() < 60; ++k) line += static_cast<char>('a' + (i * 7 + k * 3) % 26);
        out << line << "\n";
    }
    return path;
}

// Sends one key kMoves times, each after the screen has settled, and
// counts the bytes that each move brought.
void Moves(TPtyProgram& p, TKey key, double& mean, uint64_t& max) {
    uint64_t total = 0;
    max = 0;
    for (int i = 0; i < kMoves; ++i) {
        uint64_t before = p.BytesReceived();
        p.SendKey(key);
        p.WaitQuiet(80, 5000);
        uint64_t n = p.BytesReceived() - before;
        total += n;
        max = std::max(max, n);
    }
    mean = static_cast<double>(total) / kMoves;
}

TFigures Measure(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env, const std::string& firstLine) {
    TFigures f;
    TPtyProgram p(80, 25);
    if (!p.Start(program, args, env)) {
        fprintf(stderr, "%s: %s\n", program.c_str(), p.Error().c_str());
        return f;
    }
    if (!p.WaitForText(firstLine, 10000)) {
        fprintf(stderr, "%s never showed \"%s\":\n%s", program.c_str(), firstLine.c_str(), p.ScreenText().c_str());
        return f;
    }
    p.WaitQuiet(300, 5000);
    Moves(p, TKey::PgDn, f.PageMean, f.PageMax);
    Moves(p, TKey::Down, f.LineMean, f.LineMax);
    f.Ok = p.Running();
    if (!f.Ok) fprintf(stderr, "%s ended during the moves: %s\n", program.c_str(), p.WaitExit(0).Describe().c_str());
    return f;
}

void Print(const char* who, const TFigures& f) {
    printf("%-8s page move: %7.1f bytes mean, %5llu max   line move: %6.1f bytes mean, %5llu max\n", who,
           f.PageMean, static_cast<unsigned long long>(f.PageMax), f.LineMean,
           static_cast<unsigned long long>(f.LineMax));
}

}  // namespace

int main(int argc, char** argv) {
    std::string demo = argc > 1 ? argv[1] : TVDEMO_PATH;
    std::string text = MakeText();
    if (text.empty()) {
        perror("temporary text");
        return 2;
    }
    printf("%d moves of each kind on %d lines of 60 characters, 80x25 pty\n", kMoves, kLines);

    TFigures ours = Measure(demo, {"--fill", text}, {}, "Line 1:");
    if (!ours.Ok) return 2;
    Print("tvdemo", ours);

    if (access("/usr/bin/less", X_OK) == 0) {
        TFigures less = Measure("/usr/bin/less", {text}, {"LESS", "LESSOPEN", "LESSCLOSE"}, "Line 1:");
        if (less.Ok) Print("less", less);
    } else {
        printf("less       not installed\n");
    }

    bool met = ours.PageMean <= 1600 && ours.LineMean <= 230;
    printf("goals: at most 1600 bytes a page move, 230 a line move: %s\n", met ? "met" : "MISSED");
    unlink(text.c_str());
    rmdir(text.substr(0, text.rfind('/')).c_str());
    return met ? 0 : 1;
}
