// SPDX-License-Identifier: MIT
// The terminal input decoder on arbitrary bytes, fed in chunks of any size
// with any time between them. The first bytes choose the set-up: UTF-8 or
// not (and then a Latin-1 like table of 8-bit characters or none), the
// screen size, a terminal key string, the chunk size and the time
// step. Whatever comes, every input is sane (a known kind, a mouse position
// on the screen, a wheel step of one), no more inputs come out than bytes
// went in, and once the escape delay has passed nothing is left waiting.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/terminal/inputdecoder.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

struct TSetup {
    const uint8_t* Data;
    std::size_t Size;
    uint8_t Take() {
        if (Size == 0) return 0;
        --Size;
        return *Data++;
    }
};

void CheckInput(const TRawInput& in, int width, int height) {
    Require(in.Kind >= TRawInput::Key && in.Kind <= TRawInput::Wheel);
    if (in.Kind == TRawInput::Key) return;
    Require(in.Where.X >= 0 && in.Where.X < width && in.Where.Y >= 0 && in.Where.Y < height);
    if (in.Kind == TRawInput::Wheel) Require(in.WheelDelta == -1 || in.WheelDelta == 1);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TSetup setup{data, size};
    const uint8_t flags = setup.Take();
    const int width = 1 + setup.Take();
    const int height = 1 + setup.Take();
    const std::size_t chunk = 1 + setup.Take() % 32;
    const uint64_t stepMs = setup.Take() % (2 * TInputDecoder::EscDelayMs);

    TInputDecoder decoder(flags & 1);
    decoder.SetScreenSize(width, height);
    if (flags & 2) decoder.AddKeyString("\x1b[11^", 0x3B00);   // an rxvt-style F1
    if (flags & 4) decoder.AddKeyString("\x1b[1", 0x4700);   // a prefix of built-in forms
    if (flags & 8) {
        // Every other byte from A0h a character, the rest the meta bit.
        std::array<int16_t, 128> chars;
        for (int b = 0; b < 128; ++b) chars[b] = static_cast<int16_t>(b >= 0x20 && b % 2 ? 0x80 + b : -1);
        decoder.SetEightBitChars(chars);
    }

    uint64_t now = 0;
    std::size_t fed = 0, inputs = 0;
    TRawInput in;
    const auto drain = [&] {
        while (decoder.Next(in, now)) {
            CheckInput(in, width, height);
            Require(++inputs <= fed);
        }
    };
    while (setup.Size > 0) {
        const std::size_t n = setup.Size < chunk ? setup.Size : chunk;
        decoder.Feed(reinterpret_cast<const char*>(setup.Data), n, now);
        setup.Data += n;
        setup.Size -= n;
        fed += n;
        drain();
        now += stepMs;
    }
    now += TInputDecoder::EscDelayMs;
    drain();
    Require(decoder.PendingMs(now) == -1);
    return 0;
}
