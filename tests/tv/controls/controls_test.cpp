// SPDX-License-Identifier: MIT
// Input line, static text and buttons in a dialog that is not modal, driven
// through the application's loop.
#include <array>
#include "platform/dos/pstring.h"
#include "platform/text/cp437.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/statictext.h"
#include "tests/tv/widgets.h"

namespace {

class ControlsTest : public WidgetTest {
protected:
    TDialog* D = nullptr;
    void SetUp() override {
        Start();
        D = new TDialog(TRect(0, 0, 30, 8), "Controls");   // the screen's (x, y + 1)
    }
    void TearDown() override {
        if (!D->Owner) delete D;   // a test that never showed it still owns it
        WidgetTest::TearDown();
    }
    void Show() { DeskTop->Insert(D); }
};

// An input line at screen columns 2-9 of row 3: six characters between the
// arrow columns.
TInputLine* AddInput(TDialog* d, int maxLen, std::string_view text) {
    auto* in = new TInputLine(TRect(2, 2, 10, 3), maxLen);
    // The record has room for 255 characters so that a text longer than maxLen can be offered and
    // SetData() has to cut it.
    TString<255> rec(text);
    in->SetData(&rec);
    d->Insert(in);
    return in;
}

TEST_F(ControlsTest, InputLineEditing) {
    struct Case {
        const char* Name;
        int MaxLen;
        const char* Start;
        std::vector<uint16_t> Keys;
        const char* Result;
    } cases[] = {
        {"typing replaces the text selected on focus", 10, "hello", {'x', 'y'}, "xy"},
        {"Backspace removes the selection", 10, "hello", {kbBack}, ""},
        {"End, Backspace", 10, "hello", {kbEnd, kbBack}, "hell"},
        {"Home, Del", 10, "hello", {kbHome, kbDel}, "ello"},
        {"insert inside", 10, "hello", {kbHome, kbRight, 'X'}, "hXello"},
        {"Left ends the selection", 10, "hello", {kbLeft, 'X'}, "hellXo"},
        {"Ins overwrites", 10, "hello", {kbHome, kbIns, 'J', 'E'}, "JEllo"},
        {"overwrite appends at the end", 10, "ab", {kbEnd, kbIns, 'c'}, "abc"},
        {"Backspace at the start", 10, "hi", {kbHome, kbBack, kbLeft}, "hi"},
        {"Del at the end", 10, "hi", {kbEnd, kbDel, kbRight}, "hi"},
        {"MaxLen stops typing", 5, "", {'a', 'b', 'c', 'd', 'e', 'f'}, "abcde"},
        {"full line takes no insert", 5, "abcde", {kbEnd, 'z', kbHome, 'z'}, "abcde"},
        {"code page 437 keys type their characters in UTF-8", 10, "", {0x0082, 0x00E1}, "é\u00DF"},
        {"control characters are no text", 10, "", {kbCtrlBack, kbTab, 0x0001}, ""},
        {"longer start text is cut to MaxLen", 3, "abcdef", {}, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog* d = new TDialog(TRect(0, 0, 30, 8), "Edit");
        TInputLine* in = AddInput(d, c.MaxLen, c.Start);
        DeskTop->Insert(d);
        for (uint16_t k : c.Keys) Key(k);
        Pump();
        EXPECT_EQ(in->Data, c.Result);
        delete d;
    }
}

// Row y of the screen from column x as text, "|" for a double-width
// character's second cell.
std::string ShownAt(int x, int y, int count) {
    std::string s;
    for (int i = x; i < x + count; ++i) {
        const TScreenCell& c = pc::CellAt(i, y);
        if (c.Wide == cwTrail) s += "|";
        else if (c.IsText()) s += c.TextBytes();
        else AppendUtf8(s, Cp437ToUnicode(c.Char));
    }
    return s;
}
std::string Shown(int count) { return ShownAt(2, 3, count); }

TEST_F(ControlsTest, InputLineTakesAndEditsCharactersInAnyScript) {
    auto type = [&](std::u32string_view text) {
        for (char32_t c : text) {
            TRawInput in;
            in.Kind = TRawInput::Key;
            const int pc = UnicodeToCp437(c);
            in.KeyCode = static_cast<uint16_t>(pc >= 0 ? pc : 0);
            in.Char = c;
            Driver.Push(in);
        }
    };
    TInputLine* in = AddInput(D, 20, "");
    Show();
    type(U"Слово");
    Key(kbBack);
    Key(kbHome);
    Key(kbDel);
    type(U"œ");
    Pump();
    EXPECT_EQ(in->Data, "œлов") << "Backspace and Del take whole characters";
    EXPECT_EQ(Shown(8), " œлов   ");
    Key(kbEnd);
    type(U"e\u0301");   // a letter and its mark: one character
    Key(kbLeft);
    type(U"x");
    Pump();
    EXPECT_EQ(in->Data, "œловxe\u0301");
    Key(kbEnd);
    Key(kbBack);
    Pump();
    EXPECT_EQ(in->Data, "œловx");

    // Six columns between the arrows: three CJK characters, the cursor after them.
    TInputLine* wide = AddInput(D, 8, "");
    wide->Select();
    type(U"中文字");
    Pump();
    EXPECT_EQ(wide->Data, "中文") << "a third would pass MaxLen bytes";
    EXPECT_EQ(Shown(8), " 中|文|   ");
    EXPECT_EQ(Driver.CursorX, 7);
    wide->SetData(std::array<uint8_t, 9>{8, 'a', 'b', 'c', 0xE4, 0xB8, 0xAD, 'd', 'e'}.data());
    Key(kbEnd);
    Pump();
    EXPECT_EQ(Shown(8), "\u25C4bc中|de ") << "scrolled by columns, the arrow for the text on the left";
    EXPECT_EQ(Driver.CursorX, 9);
}

TEST_F(ControlsTest, InputLineDataRecord) {
    TInputLine* in = AddInput(D, 5, "abc");
    // Five characters and the length byte in front of them.
    EXPECT_EQ(in->DataSize(), 6u);
    // Filled beforehand, so that the zeros found after "abc" must have been written by GetData().
    TString<5> out("zzzzz");
    in->GetData(&out);
    EXPECT_EQ(out.View(), "abc");
    EXPECT_EQ(out.Chars[3], 0) << "the bytes after the text are zero";
    EXPECT_EQ(out.Chars[4], 0);
    uint8_t claim[256] = {200};   // a length byte larger than the field
    for (int i = 1; i < 256; ++i) claim[i] = 'q';
    // The claimed 200 characters are cut to the five the field holds.
    in->SetData(claim);
    EXPECT_EQ(in->Data, "qqqqq");
    EXPECT_EQ(TInputLine(TRect(0, 0, 5, 1), 300).MaxLen, 255) << "a length byte holds 255";
}

TEST_F(ControlsTest, InputLineScrollsWithArrows) {
    TInputLine* in = AddInput(D, 20, "abcdefghijkl");
    Show();
    // The six text columns show the last six of twelve letters. Six more are hidden on the left,
    // so that arrow shows, and the right arrow's column stays blank.
    EXPECT_EQ(Text(2, 3, 8), "\x11ghijkl ") << "focused: cursor at the end, text on the left";
    EXPECT_EQ(AttrAt(3, 3), AppColor(51)) << "all selected";
    EXPECT_EQ(AttrAt(2, 3), AppColor(52)) << "arrow colour";
    Key(kbHome);
    Probe([&] {
        // At the start the view is scrolled back: nothing is hidden on the left, and the arrow
        // moves to the right side.
        EXPECT_EQ(Text(2, 3, 8), " abcdef\x10");
        EXPECT_EQ(AttrAt(3, 3), AppColor(50)) << "selection gone";
        EXPECT_EQ(Driver.CursorX, 3);
    });
    // Column 3 shows "a", so column 5 is index 2, and X goes in before the "c".
    Click(5, 3);   // on "c"
    Key('X');
    Pump();
    EXPECT_EQ(in->Data, "abXcdefghijkl");
    Driver.PushClick(4, 3);
    Driver.PushClick(4, 3);   // a double click selects all
    Key('Z');
    Pump();
    EXPECT_EQ(in->Data, "Z");
}

std::string ShownRow(int y, int count) { return ShownAt(0, y, count); }

TEST_F(ControlsTest, Utf8StaticTextWrapsAndCentresByColumns) {
    auto* t = new TStaticText(TRect(0, 0, 10, 5), Utf8Str("\x03Глава\rСлово и дело\r中文的字和日本語"));
    DeskTop->Insert(t);
    const char* rows[] = {
        "  Глава   ",   // centred by its five columns, not its ten bytes
        "Слово и   ",   // wrapped at the last blank that fits
        "дело      ",
        "中|文|的|字|和|",   // no blank: cut between characters
        "日|本|語|    ",
    };
    for (int y = 0; y < 5; ++y) EXPECT_EQ(ShownRow(1 + y, 10), rows[y]) << "row " << y;
    t->Text = Utf8Str("a中");
    t->Size.X = 2;   // the double-width character does not fit beside a
    t->DrawView();
    EXPECT_EQ(ShownRow(1, 2), "a ");
    EXPECT_EQ(ShownRow(2, 2), "中|");
}

TEST_F(ControlsTest, StaticTextBreaksWrapsAndCentres) {
    auto* t = new TStaticText(TRect(0, 0, 10, 7),
                              "\x03Title\rone two three four\r"
                              "abcdefghijklmn\r\x03"
                              "aaa bbb ccc\r");
    DeskTop->Insert(t);
    const char* rows[] = {
        "  Title   ",   // centred
        "one two   ",   // wrapped at the last blank that fits
        "three four",   // exactly the width
        "abcdefghij",   // a word longer than the row is cut
        "klmn      ",
        " aaa bbb  ",   // a centred line stays centred where it wraps
        "   ccc    ",
    };
    for (int y = 0; y < 7; ++y) EXPECT_EQ(Text(0, 1 + y, 10), rows[y]) << "row " << y;
    EXPECT_EQ(AttrAt(0, 1), AppColor(6)) << "static text on the desktop maps through cpStaticText";
    t->Text = "ab \rcd";   // blanks before a break make no empty row
    t->Size.X = 2;
    t->DrawView();
    EXPECT_EQ(Text(0, 1, 2), "ab");
    EXPECT_EQ(Text(0, 2, 2), "cd");
    EXPECT_EQ(Text(0, 3, 2), "  ");
}

// The numbers run upward from 150, and TListener relies on cmGo being the lowest: it ignores
// broadcasts numbered below it.
enum : uint16_t { cmGo = 150, cmStop, cmLater, cmShout };

// Records the broadcasts its owner sends.
class TListener : public TView {
public:
    // A view is handed only the kinds of event in its mask, so broadcasts have to be added for
    // HandleEvent() to see them.
    TListener() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
    std::vector<uint16_t> Heard;
    void HandleEvent(TEvent& e) override {
        if (e.What == evBroadcast && e.Command >= cmGo) Heard.push_back(e.Command);
    }
};

class ButtonTest : public ControlsTest {
protected:
    TInputLine* In = nullptr;
    TButton* Go = nullptr;
    TButton* Stop = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        In = AddInput(D, 10, "");
        Go = new TButton(TRect(2, 4, 12, 6), "~G~o", cmGo, bfNormal);   // screen 2-11, rows 5-6
        Stop = new TButton(TRect(14, 4, 24, 6), "~S~top", cmStop, bfNormal);
        D->Insert(Go);
        D->Insert(Stop);
        D->SelectNext(false);   // the input line, inserted first
        Show();
    }
};

TEST_F(ButtonTest, PressedByKeys) {
    Key(kbAltG);   // from the input line
    Key('s');   // the input line takes plain letters
    Key(kbTab);   // Go
    Key(' ');
    Key('s');   // now no focused view takes it
    Key(kbEnter);   // the focused button is the default
    Pump();
    EXPECT_EQ(App->Issued, (std::vector<uint16_t>{cmGo, cmGo, cmStop, cmGo}));
    EXPECT_EQ(In->Data, "s");
}

TEST_F(ButtonTest, PressedByClickReleasedOnTheFace) {
    Driver.PushMouse(TRawInput::MouseDown, 5, 5, mbLeftButton);
    Probe([&] {
        EXPECT_EQ(CharAt(11, 5), ' ') << "pressed: no shadow";
        EXPECT_EQ(AttrAt(2, 5), AppColor(46)) << "the face moved right";
        EXPECT_EQ(Text(2, 6, 10), "    Go    ") << "and down";
    });
    Driver.PushMouse(TRawInput::MouseUp, 5, 5, 0);
    Driver.PushMouse(TRawInput::MouseDown, 5, 5, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseMove, 20, 7, mbLeftButton);
    Probe([&] { EXPECT_EQ(CharAt(11, 5), '\xDC') << "up again off the face"; });
    Driver.PushMouse(TRawInput::MouseUp, 20, 7, 0);   // released off it: nothing
    Click(11, 6);   // the shadow is no button
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmGo});
    EXPECT_EQ(Text(2, 5, 10), "   Go    \xDC");
    EXPECT_EQ(Text(2, 6, 10), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
}

TEST_F(ButtonTest, DisabledWhileItsCommandIs) {
    TView::DisableCommand(cmLater);
    auto* later = new TButton(TRect(2, 6, 12, 8), "~L~ater", cmLater, bfNormal);   // rows 7-8
    D->Insert(later);
    In->Focus();
    EXPECT_EQ(AttrAt(6, 7), AppColor(44));
    Key(kbAltL);
    Click(5, 7);
    Pump();
    EXPECT_TRUE(App->Issued.empty());
    TView::EnableCommand(cmLater);
    App->Idle();   // the change is broadcast
    EXPECT_EQ(AttrAt(6, 7), AppColor(41));
    Key(kbAltL);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmLater});
}

TEST_F(ButtonTest, BroadcastButtonTellsItsOwner) {
    // The listener stands beside the button in the same dialog, so it hears the command only if
    // the owner passes the broadcast to its views. Nothing may reach the application as an
    // ordinary command.
    auto* ear = new TListener;
    auto* shout = new TButton(TRect(2, 6, 12, 8), "S~h~out", cmShout, bfBroadcast);
    D->Insert(ear);
    D->Insert(shout);
    Key(kbAltH);
    Pump();
    EXPECT_EQ(ear->Heard, std::vector<uint16_t>{cmShout});
    EXPECT_TRUE(App->Issued.empty());
}

}   // namespace
