// SPDX-License-Identifier: MIT
// The video BIOS interrupt, answered from the terminal: the current mode,
// and the VGA and EGA probes, which answer as such an adapter would when
// the terminal has at least 16 colours. Callers load only the registers the
// function needs; registers a function does not return stay as loaded.
#pragma once
#include <cstdint>

namespace pc {

struct TRegisters {
    uint16_t AX, BX, CX, DX;
};

// AH=0Fh: AL mode, AH columns, BH page 0.
// AX=1C00h: AL=1Ch (state buffer size query supported).
// AX=1200h BL=32h: AL=12h (video memory access supported).
// AH=12h BL=10h: BH=0 (colour), BL=3 (256 KB), CH=0, CL=9 (switch settings).
void VideoBios(TRegisters& r);

}   // namespace pc
