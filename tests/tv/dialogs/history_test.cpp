// SPDX-License-Identifier: MIT
// History lists: the store behind them, and the icon beside an input line
// that drops a list down and puts the text taken from it into the line.
#include "platform/dos/pstring.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/dialogs/histlist.h"
#include "platform/tv/dialogs/history.h"
#include "platform/tv/controls/inputline.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace {

// Checks the history store through its own functions, then through a dialog whose input line has a
// history icon. The ids share one store that outlives a test, so it is cleared before each test
// and again at the end. The dialog tests queue keys, clicks and probes for Pump to run, and List
// then reads one id's entries from index 0, the newest.
std::vector<std::string> List(uint8_t id) {
    std::vector<std::string> out;
    for (int i = 0; i < HistoryCount(id); ++i) out.push_back(HistoryStr(id, i));
    return out;
}

using Texts = std::vector<std::string>;

TEST(HistoryList, NewestFirstWithoutDuplicates) {
    ClearHistory();
    // The second "/usr" moves its entry up instead of adding one, giving /usr, /tmp; then /home
    // goes in front.
    for (const char* t : {"/usr", "/tmp", "", "/usr", "/home"}) HistoryAdd(5, t);
    HistoryAdd(6, "/tmp");
    EXPECT_EQ(List(5), (Texts{"/home", "/usr", "/tmp"}))
        << "a text used again moves to the front; empty ones are not kept";
    EXPECT_EQ(List(6), (Texts{"/tmp"})) << "each id its own list";
    // Index 3 is one past the three entries, and id 7 was never used; both give an empty string.
    EXPECT_EQ(HistoryStr(5, 3), "");
    EXPECT_EQ(HistoryStr(7, 0), "");
    ClearHistory();
    EXPECT_EQ(HistoryCount(5), 0);
}

TEST(HistoryList, AFullStoreDropsTheOldest) {
    ClearHistory();
    const std::string big(300, 'x');   // 302 bytes an entry: three fit in 1024
    // Id 1 gets a, c and d, and id 2 gets b. Adding d pushes out a, the oldest in the whole store,
    // so d and c stay under id 1 and b under id 2.
    for (char c : {'a', 'b', 'c', 'd'}) HistoryAdd(c == 'b' ? 2 : 1, std::string(1, c) + big);
    EXPECT_EQ(HistoryCount(1) + HistoryCount(2), 3);
    EXPECT_EQ(HistoryCount(2), 1);
    EXPECT_EQ(HistoryStr(1, 0)[0], 'd');
    EXPECT_EQ(HistoryStr(1, 1)[0], 'c');
    HistoryAdd(1, std::string(5000, 'y'));   // longer than the store: kept cut, alone
    EXPECT_EQ(List(1), (Texts{std::string(historyStoreSize - 2, 'y')}));
    EXPECT_EQ(HistoryCount(2), 0);
    ClearHistory();
}

class HistoryTest : public WidgetTest {
protected:
    TDialog* D = nullptr;
    TInputLine* Line = nullptr;
    // An input line at screen columns 2-21 of row 3, the icon at 22-24.
    void SetUp() override {
        ClearHistory();
        Start();
        D = new TDialog(TRect(0, 0, 30, 12), "Names");
        Line = new TInputLine(TRect(2, 2, 22, 3), 40);
        D->Insert(Line);
        D->Insert(new THistory(TRect(22, 2, 25, 3), Line, 9));
        D->SelectNext(false);
        DeskTop->Insert(D);
    }
    void TearDown() override {
        delete D;
        WidgetTest::TearDown();
        ClearHistory();
    }
    void Type(std::string_view s) {
        for (char c : s) Key(static_cast<uint8_t>(c));
    }
};

TEST_F(HistoryTest, DownOpensTheListAndEnterTakesAText) {
    for (const char* t : {"/srv/books", "/mnt/floppy", "/home/reader"}) HistoryAdd(9, t);
    Type("/tmp");
    // Opening the list first records /tmp as the newest entry, then stands on entry 1,
    // /home/reader; the next Down goes to /mnt/floppy, which Enter takes.
    Key(kbDown);
    std::string shown;
    Probe([&] { shown = ScreenRows(1, 2, 25, 9); });
    Key(kbDown);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(shown,
              "╔═[■]═══════════════════╗\n"
              "║ /tmp                  ▲\n"
              "║ /home/reader          ▒\n"
              "║ /mnt/floppy           ■\n"
              "║ /srv/books            ▒\n"
              "║                       ▒\n"
              "║                       ▒\n"
              "║                       ▼\n"
              "╚═◄▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓►═╝\n");
    EXPECT_EQ(Line->Data, "/mnt/floppy") << "the list opens on the entry after the line's own text";
    // Taking an entry does not move it to the front: /mnt/floppy stays third.
    EXPECT_EQ(List(9), (Texts{"/tmp", "/home/reader", "/mnt/floppy", "/srv/books"}));
    EXPECT_EQ(Text(2, 3, 20), " /mnt/floppy        ") << "the list is gone";
}

TEST_F(HistoryTest, EscClickOutsideAndTheIcon) {
    HistoryAdd(9, "/one");
    HistoryAdd(9, "/two");
    Type("x");
    Key(kbDown);
    Key(kbEsc);
    Click(24, 3);   // the icon opens it too
    Click(60, 20);   // outside: closes it
    Click(23, 3);
    // The list's frame is on row 2, so x is on row 3, /two on 4 and /one on 5.
    Driver.PushClick(5, 5);   // /one, double-clicked
    Driver.PushClick(5, 5);
    Pump();
    EXPECT_EQ(Line->Data, "/one");
    EXPECT_EQ(List(9), (Texts{"x", "/two", "/one"}));
}

TEST_F(HistoryTest, LeavingTheLineAndRecordHistoryRecordItsText) {
    D->Insert(new TInputLine(TRect(2, 5, 22, 6), 10));
    // The typing has to go into the line with the history, not the one just inserted; Tab then
    // moves the focus away, which records the text.
    Line->Focus();
    Type("/var/lib");
    Key(kbTab);
    Pump();
    EXPECT_EQ(List(9), (Texts{"/var/lib"}));
    // Set directly, with no change of focus, so the broadcast alone records it.
    Line->Data = "/opt";
    Message(D, evBroadcast, cmRecordHistory, nullptr);
    EXPECT_EQ(List(9), (Texts{"/opt", "/var/lib"}));
}

}   // namespace
