// SPDX-License-Identifier: MIT
// Length-prefixed fixed strings, the runtime's string type: a length byte and
// room for N characters of code page 437. Assigning a longer text keeps its
// first N characters. The layout is exactly N + 1 bytes, so the type can sit
// inside binary records (the patch block, the bookmark record, palettes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t N>
struct TString {
    static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
    uint8_t Len = 0;
    char Chars[N] = {};

    constexpr TString() = default;
    constexpr TString(std::string_view s) { Assign(s); }
    constexpr TString(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }
    template <std::size_t M>
    constexpr TString(const TString<M>& o) {
        Assign(o.View());
    }

    TString& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }
    TString& operator=(const char* s) {
        Assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    template <std::size_t M>
    TString& operator=(const TString<M>& o) {
        Assign(o.View());
        return *this;
    }

    // Cuts to N characters; the bytes after the length are left zero.
    // Constant-evaluable, so a TString global can be initialised at compile time.
    constexpr void Assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        char tmp[N] = {};
        for (std::size_t i = 0; i < n; ++i) tmp[i] = s[i];   // s may overlap Chars
        for (std::size_t i = 0; i < N; ++i) Chars[i] = tmp[i];
        Len = static_cast<uint8_t>(n);
    }

    static constexpr std::size_t Capacity() { return N; }
    constexpr std::size_t Length() const { return Len <= N ? Len : N; }
    bool Empty() const { return Length() == 0; }
    constexpr std::string_view View() const { return std::string_view(Chars, Length()); }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    char operator[](std::size_t i) const { return Chars[i]; }

    friend bool operator==(const TString& a, std::string_view b) { return a.View() == b; }
};
