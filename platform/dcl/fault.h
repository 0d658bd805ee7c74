// Failure injection for tests: while set, the compression library counts as
// one that cannot be loaded, whether or not it is loaded already, so the
// path of a system without it can be tried on one that has it.
#pragma once

namespace dcl {

void InjectLoadFailure(bool fail);

}  // namespace dcl
