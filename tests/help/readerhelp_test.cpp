// SPDX-License-Identifier: MIT
// The reader's own help text: a topic for every help context in use, every
// cross-reference leading to a topic, and an index that reaches them all.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include "tests/harness/files.h"
#include "tests/help/helpfixture.h"

namespace {

TEST_F(HelpFileTest, ReaderHelpCoversEveryContextFromItsIndex) {
    const std::string source = ReadFile(READER_HELP_SOURCE);
    ASSERT_FALSE(source.empty());
    auto file = Open(Compile(source));
    const uint16_t indexTopic = 99;
    std::set<uint16_t> inUse = {0, indexTopic};
    for (uint16_t c : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 98})
        inUse.insert(c);

    std::set<uint16_t> fromIndex;
    auto index = file->GetTopic(indexTopic);
    for (const THelpCrossRef& r : index->CrossRefs()) fromIndex.insert(r.Ref);
    for (uint16_t c : inUse) {
        SCOPED_TRACE(c);
        auto topic = file->GetTopic(c);
        ASSERT_FALSE(IsNoHelp(*topic));
        EXPECT_GT(topic->Text().size(), 60u);
        if (c != indexTopic) {
            EXPECT_TRUE(fromIndex.count(c)) << "the index does not reach it";
        }
        bool backToIndex = c == indexTopic;
        for (const THelpCrossRef& r : topic->CrossRefs()) {
            EXPECT_FALSE(IsNoHelp(*file->GetTopic(r.Ref))) << "reference to " << r.Ref;
            backToIndex |= r.Ref == indexTopic;
        }
        EXPECT_TRUE(backToIndex) << "no way back to the index";
        // Every line fits the help window's 48 columns.
        topic->SetWidth(48);
        EXPECT_LE(topic->LongestLine(), 48);
        // The index's entries are the topics' headings.
        if (c == indexTopic) {
            for (const THelpCrossRef& r : index->CrossRefs()) {
                const std::string entry = index->Text().substr(r.Offset - 1, r.Length);
                auto target = file->GetTopic(r.Ref);
                target->SetWidth(48);
                EXPECT_EQ(std::string(target->GetLine(0)).find(entry), 0u) << entry;
            }
        }
    }
}

}   // namespace
