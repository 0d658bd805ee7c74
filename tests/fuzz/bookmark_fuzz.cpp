// SPDX-License-Identifier: MIT
// The bookmark file's record on arbitrary bytes: the first byte picks where
// the bookmark file stands, the rest is the file. A record is taken exactly
// when the bytes hold a whole one with a ChapterPath length of at most 79;
// it then holds the file's first bytes, and the directory Restore would
// enter comes from its path alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "book/bookglobals.h"
#include "book/bookmarks.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

const char* const kBookmarkFiles[] = {"/books/sample/GLIMWORT.BMK", "GLIMWORT.BMK", "C:\\BOOKS\\GLIMWORT.BMK", "/"};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    BookState.BookmarkFileName = kBookmarkFiles[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    TBookmarkRecord record{};
    const bool whole = bytes.size() >= sizeof record && static_cast<uint8_t>(bytes[6]) <= 79;
    Require(DecodeBookmarkRecord(bytes, record) == whole);
    if (!whole) return 0;
    Require(std::memcmp(&record, bytes.data(), sizeof record) == 0);
    const std::string dir = BookmarkDirectory(record);
    Require(dir.size() <= record.ChapterPath.Length() + BookState.BookmarkFileName.size() + 1);
    return 0;
}
