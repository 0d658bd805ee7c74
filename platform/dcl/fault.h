// SPDX-License-Identifier: MIT
// Failure injection for tests: a slow expansion makes explode wait ms
// before each block of compressed input it asks for (0 ends it), as a
// chapter on a slow or stalled medium would.
#pragma once

namespace dcl {

void InjectSlowExpansion(int ms);

}   // namespace dcl
