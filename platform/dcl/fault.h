// Failure injection for tests: while set, the compression library counts as
// one that cannot be loaded, whether or not it is loaded already, so the
// path of a system without it (implode fails) can be tried on one that has it. A slow
// expansion makes explode wait ms before each block of compressed input it
// asks for (0 ends it), as a chapter on a slow or stalled medium would.
#pragma once

namespace dcl {

void InjectLoadFailure(bool fail);
void InjectSlowExpansion(int ms);

}  // namespace dcl
