// SPDX-License-Identifier: MIT
// StormLib's implode and explode (Debian libstorm-dev), the reference our
// own are held to in the tests, the fuzz targets and the benches; no
// program of ours links it. Its header declares neither entry, so they are
// declared here in the library's terms. Same results and buffers as
// dcl::Implode and dcl::Explode.
#pragma once
#include <string>
#include <string_view>

namespace stormlib {

unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out);
unsigned Explode(std::string_view in, std::string& out);

}   // namespace stormlib
