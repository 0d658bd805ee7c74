// SPDX-License-Identifier: MIT
#include "platform/text/cp437.h"

namespace {

// By byte, 16 a row: the letter without its accent, the line of a box as
// - | = and its corners and joins as +, shades and blocks as . : #, arrows
// as ^ v < >, the rest as the ASCII character it reads most like.
constexpr char AsciiForms[257] =
    " oo*****#o#mfdd*"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

}   // namespace

char Cp437ToAscii(uint8_t c) { return AsciiForms[c]; }
