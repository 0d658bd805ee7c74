// SPDX-License-Identifier: MIT
// Tones on the pcspkr device, the console, or the terminal bell.
#include "platform/pc/speaker.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/pc/clock.h"

namespace pc {
namespace {

BellHook Bell = nullptr;

enum TToneOut { toUnknown, toInputDevice, toConsole, toBell };

struct TSpeaker {
    TToneOut Out = toUnknown;
    int Fd = -1;
};

// An input device that can sound tones (the pcspkr driver's).
int OpenToneDevice() {
    for (int i = 0; i < 32; ++i) {
        const std::string path = "/dev/input/event" + std::to_string(i);
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        unsigned long bits = 0;
        if (ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), &bits) >= 0 && (bits & (1ul << SND_TONE)) != 0) return fd;
        close(fd);
    }
    return -1;
}

// The terminal, when it is a virtual console.
int ConsoleFd() {
    for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        int mode = 0;
        if (isatty(fd) && ioctl(fd, KDGETMODE, &mode) == 0) return fd;
    }
    return -1;
}

TSpeaker& Speaker() {
    static TSpeaker speaker;
    if (speaker.Out == toUnknown) {
        if ((speaker.Fd = OpenToneDevice()) >= 0) {
            speaker.Out = toInputDevice;
        } else if ((speaker.Fd = ConsoleFd()) >= 0) {
            speaker.Out = toConsole;
        } else {
            speaker.Out = toBell;
        }
    }
    return speaker;
}

void Tone(const TSpeaker& s, unsigned hz) {
    if (s.Out == toInputDevice) {
        input_event ev{};
        ev.type = EV_SND;
        ev.code = SND_TONE;
        ev.value = static_cast<int>(hz);
        if (write(s.Fd, &ev, sizeof ev) < 0) {
            // A silent speaker is no reason to stop: the wait still runs.
        }
    } else {
        // The timer's divisor of its 1.19318 MHz clock; 0 is silence.
        const unsigned long divisor = hz == 0 ? 0 : std::clamp(1193180ul / hz, 1ul, 65535ul);
        ioctl(s.Fd, KIOCSOUND, divisor);
    }
}

}   // namespace

void SetBellHook(BellHook hook) { Bell = hook; }

void Sound(unsigned hz, unsigned ms) {
    if (hz == 0 || FakeClockInUse() || Speaker().Out == toBell) {
        if (hz != 0 && Bell != nullptr) Bell();
        Delay(ms);
        return;
    }
    Tone(Speaker(), hz);
    Delay(ms);
    Tone(Speaker(), 0);
}

}   // namespace pc
