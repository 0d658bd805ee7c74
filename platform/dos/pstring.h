// Length-prefixed fixed strings, the runtime's string type: a length byte and
// room for N characters of code page 437. Assigning a longer text keeps its
// first N characters. The layout is exactly N + 1 bytes, so the type can sit
// inside binary records (the patch block, the bookmark record, palettes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct TString {
    static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
    uint8_t Len = 0;
    char Chars[N] = {};

    TString() = default;
    TString(std::string_view s) { Assign(s); }
    TString(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }
    template <std::size_t M>
    TString(const TString<M>& o) { Assign(o.View()); }

    TString& operator=(std::string_view s) { Assign(s); return *this; }
    TString& operator=(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); return *this; }
    template <std::size_t M>
    TString& operator=(const TString<M>& o) { Assign(o.View()); return *this; }

    // Cuts to N characters; the bytes after the length are left zero.
    void Assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        std::memmove(Chars, s.data(), n);
        std::memset(Chars + n, 0, N - n);
        Len = static_cast<uint8_t>(n);
    }

    static constexpr std::size_t Capacity() { return N; }
    std::size_t Length() const { return Len <= N ? Len : N; }
    bool Empty() const { return Length() == 0; }
    std::string_view View() const { return std::string_view(Chars, Length()); }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    char operator[](std::size_t i) const { return Chars[i]; }

    friend bool operator==(const TString& a, std::string_view b) { return a.View() == b; }
};
