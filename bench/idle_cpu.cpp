// CPU time tvdemo uses while it sits idle for 10 seconds in an 80x25 pty
// with no input: the idle loop waits on input with a time-out, so this
// should be close to nothing.
//
//   bench_idle_cpu [tvdemo-path [seconds]]
//
// Exit code 1 when the program used more than 2% of one core.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/harness/pty_program.h"

int main(int argc, char** argv) {
    std::string demo = argc > 1 ? argv[1] : TVDEMO_PATH;
    int seconds = argc > 2 ? atoi(argv[2]) : 10;
    if (seconds <= 0) seconds = 10;

    TPtyProgram p(80, 25);
    if (!p.Start(demo, {})) {
        fprintf(stderr, "%s: %s\n", demo.c_str(), p.Error().c_str());
        return 2;
    }
    if (!p.WaitForText("Exit", 10000) || !p.WaitQuiet(500, 10000)) {
        fprintf(stderr, "%s did not settle:\n%s", demo.c_str(), p.ScreenText().c_str());
        return 2;
    }
    long before = p.CpuTimeMs();
    uint64_t bytesBefore = p.BytesReceived();
    p.Pump(seconds * 1000);
    long after = p.CpuTimeMs();
    if (before < 0 || after < 0 || !p.Running()) {
        fprintf(stderr, "%s ended while idle: %s\n", demo.c_str(), p.WaitExit(0).Describe().c_str());
        return 2;
    }
    long used = after - before;
    double percent = 100.0 * used / (seconds * 1000.0);
    printf("idle %d s: %ld ms CPU (%.2f%% of one core), %llu bytes written\n", seconds, used, percent,
           static_cast<unsigned long long>(p.BytesReceived() - bytesBefore));
    bool met = percent <= 2.0;
    printf("goal: near zero (at most 2%% of one core): %s\n", met ? "met" : "MISSED");
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    return met ? 0 : 1;
}
