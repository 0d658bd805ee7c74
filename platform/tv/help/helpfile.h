// SPDX-License-Identifier: MIT
// THelpFile: reads topics from a help file by help context. The file:
//     offset 0  "FBHF"
//     offset 4  uint32  its size less 8
//     offset 8  uint32  position of the index
//     index     uint16 10001, uint16 count N, N int32 topic positions (I: context I; 0 or less: none)
//     topic     uint16 10000, int16 paragraph count, each: uint16 size, uint8 wrap flag, the text;
//               int16 cross-reference count, each: uint16 context, int16 offset (from 1), uint8 length
// all little-endian. Every read is checked against the file's end (the
// smaller of its real and its recorded size), counts are checked against the
// bytes left and a topic's text against maxTopicText, so no file can make it
// read outside itself or allocate without bound. A file that is not a help
// file, or whose index cannot be read, has an empty index; a topic that is
// missing or damaged reads as the "no help" topic. The reader owns its
// stream.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/tv/system/dosstream.h"
#include "platform/tv/help/helptopic.h"

enum : uint16_t { helpIndexTag = 10001, helpTopicTag = 10000 };

class THelpFile {
public:
    explicit THelpFile(TDosStream* stream);   // takes the stream
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    TDosStream* Stream;
    std::vector<int32_t> Index;

    // The topic of a context: the "no help" topic when it has none or it is damaged.
    std::unique_ptr<THelpTopic> GetTopic(uint16_t context);
    // The topic shown for a context without one.
    static std::unique_ptr<THelpTopic> InvalidTopic();

private:
    int64_t End = 0;
    bool ReadAt(int64_t pos, void* buf, std::size_t count);
    std::unique_ptr<THelpTopic> ReadTopic(int64_t pos);
};
