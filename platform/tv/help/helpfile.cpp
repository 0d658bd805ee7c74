// SPDX-License-Identifier: MIT
#include "platform/tv/help/helpfile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Loads help topics by context number. The constructor checks the header and reads the index into
// memory once; GetTopic then looks up a position there and has ReadTopic parse the topic at it.
// File access after the size query goes through ReadAt, which holds it to End. ReadTopic reports
// failure as null, and GetTopic turns that into the InvalidTopic text, so its callers get a topic
// either way.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

}   // namespace

THelpFile::THelpFile(TDosStream* stream) : Stream(stream) {
    // Leaves Index empty, so GetTopic never gets as far as using a null or failed stream.
    if (!Stream || Stream->Status != stOk) return;
    End = Stream->GetSize();
    uint8_t header[12];
    if (End < 0 || !ReadAt(0, header, sizeof header) || std::memcmp(header, "FBHF", 4) != 0) return;
    // The sum is made in 64 bits so that a huge recorded size cannot wrap. A recorded 92 in a
    // 120-byte file gives End 100.
    End = std::min<int64_t>(End, int64_t{U32(header + 4)} + 8);
    const int64_t at = U32(header + 8);
    uint8_t head[4];
    if (!ReadAt(at, head, sizeof head) || U16(head) != helpIndexTag) return;
    const uint16_t count = U16(head + 2);
    // Dividing the bytes left avoids multiplying an unchecked count: with End 100 and the index at
    // 60, 36 bytes remain, so at most 9 entries pass.
    if (count > (End - at - 4) / 4) return;
    std::vector<uint8_t> raw(count * std::size_t{4});
    if (!ReadAt(at + 4, raw.data(), raw.size())) return;
    Index.resize(count);
    for (std::size_t i = 0; i < count; ++i) Index[i] = static_cast<int32_t>(U32(&raw[i * 4]));
}

THelpFile::~THelpFile() { delete Stream; }

// The test of pos against End comes first, so the difference cast to unsigned is never negative.
bool THelpFile::ReadAt(int64_t pos, void* buf, std::size_t count) {
    if (pos < 0 || pos > End || count > static_cast<uint64_t>(End - pos)) return false;
    Stream->Reset();
    Stream->Seek(static_cast<int32_t>(pos));
    Stream->Read(buf, count);
    return Stream->Status == stOk;
}

std::unique_ptr<THelpTopic> THelpFile::InvalidTopic() {
    auto topic = std::make_unique<THelpTopic>();
    topic->AddParagraph(" No help available in this context.", false);
    return topic;
}

std::unique_ptr<THelpTopic> THelpFile::GetTopic(uint16_t context) {
    std::unique_ptr<THelpTopic> topic;
    if (context < Index.size() && Index[context] > 0) topic = ReadTopic(Index[context]);
    return topic ? std::move(topic) : InvalidTopic();
}

std::unique_ptr<THelpTopic> THelpFile::ReadTopic(int64_t pos) {
    auto topic = std::make_unique<THelpTopic>();
    uint8_t b[5];
    if (!ReadAt(pos, b, 4) || U16(b) != helpTopicTag) return nullptr;
    pos += 4;
    const int16_t paragraphs = static_cast<int16_t>(U16(b + 2));
    if (paragraphs < 0) return nullptr;
    std::string text;
    for (int i = 0; i < paragraphs; ++i) {
        if (!ReadAt(pos, b, 3)) return nullptr;
        const uint16_t size = U16(b);
        // Checked before allocating: the text must be in the file and fit a topic.
        if (size > maxTopicText - static_cast<int>(topic->Text().size()) || size > End - pos - 3) return nullptr;
        text.resize(size);
        if (size && !ReadAt(pos + 3, text.data(), size)) return nullptr;
        // The size check above has already applied AddParagraph's own limit, so its result needs
        // no test.
        topic->AddParagraph(text, b[2] != 0);
        pos += 3 + size;
    }
    if (!ReadAt(pos, b, 2)) return nullptr;
    pos += 2;
    const int16_t refs = static_cast<int16_t>(U16(b));
    if (refs < 0 || refs > (End - pos) / 5) return nullptr;
    for (int i = 0; i < refs; ++i, pos += 5) {
        if (!ReadAt(pos, b, 5)) return nullptr;
        THelpCrossRef ref{U16(b), static_cast<int16_t>(U16(b + 2)), b[4]};
        // References are added after all paragraphs because AddCrossRef checks them against the
        // text gathered so far. One bad reference rejects the whole topic.
        if (!topic->AddCrossRef(ref)) return nullptr;
    }
    return topic;
}
