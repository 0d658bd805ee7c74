// SPDX-License-Identifier: MIT
// The BIOS printer status service. The byte has the BIOS bit meanings:
// 7 not busy, 6 acknowledge, 5 out of paper, 4 selected, 3 I/O error,
// 0 time-out.
//   - READER_LPT1_STATUS=FILE (port 0): the byte is read afresh from FILE on
//     every call, written as 30h, 0x30 or 48; a file that cannot be read or
//     holds no such byte gives 00h (off line). The read never blocks for
//     good: a FIFO there has a second to answer each read (a test can so
//     be the printer, answering read by read), a device gives what it has.
//   - A parallel or USB printer device: its LPGETSTATUS register with bits
//     3 and 6 inverted (they are active low). A device that is no printer
//     port (say /dev/null) takes bytes as a file does and gives 90h; one
//     whose status cannot be read otherwise (unplugged) gives 00h.
//   - A file or pipe target: 90h (ready). No printer, or another port: 00h.
// The printer output registers its target when it opens it.
#pragma once
#include <cstdint>

namespace pc {

enum TPrinterTarget { ptNone, ptDevice, ptFile, ptPipe };
void SetPrinterTarget(uint8_t port, TPrinterTarget kind, int fd);

uint8_t PrinterStatusByte(uint8_t port);

}   // namespace pc
