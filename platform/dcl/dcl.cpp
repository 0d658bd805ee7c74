#include "platform/dcl/dcl.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace dcl {
namespace {

struct TBuffers {
    std::string_view In;
    std::size_t Pos = 0;
    std::string* Out;
};

unsigned int ReadBuffer(char* buf, unsigned int* size, void* param) {
    auto* b = static_cast<TBuffers*>(param);
    const std::size_t n = std::min<std::size_t>(*size, b->In.size() - b->Pos);
    std::memcpy(buf, b->In.data() + b->Pos, n);
    b->Pos += n;
    return static_cast<unsigned int>(n);
}

void WriteBuffer(char* buf, unsigned int* size, void* param) {
    static_cast<TBuffers*>(param)->Out->append(buf, *size);
}

}  // namespace

unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    auto work = std::make_unique<TWorkArea>();   // zeroed
    const unsigned code = implode(ReadBuffer, WriteBuffer, work->Bytes, &b, &coding, &dictionaryBytes);
    if (code == dcOk && out.size() < 5) out.resize(5, '\0');
    return code;
}

unsigned Explode(std::string_view in, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    auto work = std::make_unique<TWorkArea>();
    return explode(ReadBuffer, WriteBuffer, work->Bytes, &b);
}

}  // namespace dcl
