// SPDX-License-Identifier: MIT
// Our implode: what it makes StormLib's explode and ours both give back
// byte for byte, in every coding and dictionary; its size beside StormLib's
// implode on the benches' texts; the stream entry in small reads; refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/longchapter.h"
#include "platform/dcl/dcl.h"
#include "tests/dcl/reference/stormlib.h"
#include "tests/dcl/texts.h"
#include "tests/harness/files.h"

namespace {

constexpr unsigned Codings[] = {dcl::dcBinary, dcl::dcAscii};
constexpr unsigned Dictionaries[] = {1024, 2048, 4096};

TEST(Implode, BothExplodesGiveTheTextBackInEveryCodingAndDictionary) {
    for (unsigned coding : Codings)
        for (unsigned dict : Dictionaries)
            for (int kind = 0; kind < TextKinds; ++kind)
                for (std::size_t size : {0, 1, 2, 3, 4095, 300000}) {
                    SCOPED_TRACE(testing::Message()
                                 << "coding " << coding << " dict " << dict << " kind " << kind << " size " << size);
                    const std::string text = Texts(kind, size);
                    std::string packed, ours, theirs;
                    ASSERT_EQ(dcl::Implode(text, coding, dict, packed), dcl::dcOk);
                    ASSERT_GE(packed.size(), 5u);
                    EXPECT_EQ(packed[0], static_cast<char>(coding));
                    ASSERT_EQ(dcl::Explode(packed, ours), dcl::dcOk);
                    ASSERT_EQ(stormlib::Explode(packed, theirs), dcl::dcOk);
                    EXPECT_TRUE(ours == text);
                    EXPECT_TRUE(theirs == text);
                }
}

// The benches' chapters (ordinary words, numbered lines), the sample book
// and the example text: ours at most 5% larger than StormLib's, and a large
// text round trip through StormLib's explode on the way.
TEST(Implode, WithinFivePercentOfTheLibrarysSize) {
    struct TText {
        std::string Name, Bytes;
    };
    std::vector<TText> texts(2);
    texts[0].Name = "bench words";
    texts[1].Name = "bench lines";
    for (int i = 1; i <= kLines; ++i) {
        texts[0].Bytes += WordsLineText(i) + "\r\n";
        texts[1].Bytes += LineText(i) + "\r\n";
    }
    for (const char* name : {"GLIMWORT.002", "GLIMWORT.005"})
        texts.push_back({name, ReadFile(std::string(SAMPLE_BOOK_DIR "/") + name)});
    texts.push_back({"lamplighter", ReadFile(LAMPLIGHTER_TEXT)});
    for (const TText& t : texts) {
        ASSERT_GT(t.Bytes.size(), 1000u) << t.Name;
        for (unsigned coding : Codings)
            for (unsigned dict : Dictionaries) {
                std::string ours, theirs, back;
                ASSERT_EQ(dcl::Implode(t.Bytes, coding, dict, ours), dcl::dcOk);
                ASSERT_EQ(stormlib::Implode(t.Bytes, coding, dict, theirs), dcl::dcOk);
                ASSERT_EQ(stormlib::Explode(ours, back), dcl::dcOk);
                ASSERT_TRUE(back == t.Bytes) << t.Name;
                const double ratio = static_cast<double>(ours.size()) / static_cast<double>(theirs.size());
                std::printf("%-12s %-6s %4u: %8zu bytes, ours %8zu, StormLib's %8zu (%.3f)\n", t.Name.c_str(),
                            coding == dcl::dcAscii ? "ascii" : "binary", dict, t.Bytes.size(), ours.size(),
                            theirs.size(), ratio);
                EXPECT_LE(ratio, 1.05) << t.Name << " coding " << coding << " dict " << dict;
            }
    }
}

// The stream entry on reads of a few bytes at a time, past the input
// buffer's size, writes what Implode writes.
TEST(Implode, SmallReadsGiveTheSameStream) {
    const std::string text = Texts(2, 700000) + Texts(0, 5000) + Texts(3, 300000);
    std::string whole;
    ASSERT_EQ(dcl::Implode(text, dcl::dcAscii, 2048, whole), dcl::dcOk);
    struct TTrickle {
        const std::string* Text;
        std::size_t Pos = 0;
        std::string Out;
    } trickle{&text};
    auto read = [](char* buf, unsigned int* size, void* param) -> unsigned int {
        auto* t = static_cast<TTrickle*>(param);
        const std::size_t n = std::min<std::size_t>({*size, 7, t->Text->size() - t->Pos});
        t->Text->copy(buf, n, t->Pos);
        t->Pos += n;
        return static_cast<unsigned int>(n);
    };
    auto write = [](char* buf, unsigned int* size, void* param) {
        static_cast<TTrickle*>(param)->Out.append(buf, *size);
    };
    ASSERT_EQ(dcl::ImplodeStream(read, write, &trickle, dcl::dcAscii, 2048), dcl::dcOk);
    EXPECT_TRUE(trickle.Out == whole);
}

TEST(Implode, RefusesAnUnknownDictionaryOrCodingWritingNothing) {
    struct {
        unsigned Coding, Dict, Result;
    } cases[] = {
        {dcl::dcAscii, 512, dcl::dcInvalidDictionary},
        {dcl::dcBinary, 8192, dcl::dcInvalidDictionary},
        {dcl::dcAscii, 0, dcl::dcInvalidDictionary},
        {2, 4096, dcl::dcInvalidCoding},
    };
    for (const auto& c : cases) {
        std::string out = "left";
        EXPECT_EQ(dcl::Implode("some text", c.Coding, c.Dict, out), c.Result) << c.Coding << " " << c.Dict;
        EXPECT_EQ(out, "");
    }
}

}   // namespace
