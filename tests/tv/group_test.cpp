// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/tv/fixture.h"
#include "platform/tv/windows/window.h"

namespace {

// A view that records what reaches it and may clear it.
struct TProbe : TView {
    TProbe(const TRect& r, std::string name, std::vector<std::string>& log)
        : TView(r), Name(std::move(name)), Log(log) {
        Options |= ofSelectable;
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.What == evNothing) return;
        if (e.What == evBroadcast && e.Command != 300) return;   // focus news
        Log.push_back(Name + ":" + std::to_string(Owner ? static_cast<TGroup*>(Owner)->Phase : -1));
        if (Clears) ClearEvent(e);
    }
    std::string Name;
    std::vector<std::string>& Log;
    bool Clears = false;
};

TEST(GroupRouting, FocusedEventsGoPreCurrentPost) {
    TTestApp t;
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 10, 10));
    auto* pre = new TProbe(TRect(0, 0, 1, 1), "pre", log);
    pre->Options = ofPreProcess;
    auto* a = new TProbe(TRect(0, 0, 1, 1), "a", log);
    auto* b = new TProbe(TRect(0, 0, 1, 1), "b", log);
    auto* post = new TProbe(TRect(0, 0, 1, 1), "post", log);
    post->Options = ofPostProcess;
    g.Insert(pre);
    g.Insert(a);
    g.Insert(b);
    g.Insert(post);
    a->Select();
    ASSERT_EQ(g.Current, a);

    TEvent e = MakeKeyEvent(kbEnter);
    g.HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"pre:1", "a:0", "post:2"}));

    // Cleared by the focused view: the post-process view never sees it.
    log.clear();
    a->Clears = true;
    e = MakeCommandEvent(evCommand, 300);
    g.HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"pre:1", "a:0"}));
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(e.InfoPtr, a);
}

TEST(GroupRouting, BroadcastReachesEveryViewUntilCleared) {
    TTestApp t;
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 10, 10));
    auto* a = new TProbe(TRect(0, 0, 1, 1), "a", log);
    auto* b = new TProbe(TRect(0, 0, 1, 1), "b", log);
    auto* c = new TProbe(TRect(0, 0, 1, 1), "c", log);
    g.Insert(a);
    g.Insert(b);
    g.Insert(c);
    EXPECT_EQ(Message(&g, evBroadcast, 300, nullptr), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:0", "b:0", "a:0"}));
    log.clear();
    b->Clears = true;
    EXPECT_EQ(Message(&g, evBroadcast, 300, nullptr), b);
    EXPECT_EQ(log, (std::vector<std::string>{"c:0", "b:0"}));
}

TEST(GroupRouting, MouseGoesToTopmostVisibleViewUnderPointer) {
    TTestApp t;
    std::vector<std::string> log;
    auto* g = new TGroup(TRect(0, 1, 20, 10));
    t.App->Insert(g);
    auto* under = new TProbe(TRect(0, 0, 10, 5), "under", log);
    auto* over = new TProbe(TRect(5, 0, 15, 5), "over", log);
    g->Insert(under);
    g->Insert(over);
    ASSERT_EQ(g->Current, over);   // the last one inserted
    TEvent e{};
    e.What = evMouseDown;
    e.Where = {2, 1};   // global: row 0 of the group, only in "under"
    g->HandleEvent(e);
    e.What = evMouseDown;
    e.Where = {6, 1};   // in both: "over" is in front
    g->HandleEvent(e);
    // Each click selects an unselected view and, without ofFirstClick, is eaten.
    EXPECT_EQ(log, (std::vector<std::string>{}));
    EXPECT_EQ(g->Current, over);

    under->Options |= ofFirstClick;
    e.What = evMouseDown;
    e.Where = {2, 1};
    g->HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"under:0"}));
    EXPECT_EQ(g->Current, under);
    // A click on the selected view always passes.
    e.What = evMouseDown;
    e.Where = {6, 1};
    g->HandleEvent(e);
    e.What = evMouseDown;
    e.Where = {6, 1};
    g->HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"under:0", "over:0"}));

    // Hidden or disabled views take no clicks.
    log.clear();
    over->Hide();
    e.What = evMouseDown;
    e.Where = {12, 1};
    g->HandleEvent(e);
    under->SetState(sfDisabled, true);
    e.What = evMouseDown;
    e.Where = {2, 1};
    g->HandleEvent(e);
    EXPECT_TRUE(log.empty());
}

// A modal group that ends on a command it is sent.
struct TModal : TGroup {
    TModal() : TGroup(TRect(10, 5, 30, 10)) {}
    void HandleEvent(TEvent& e) override {
        TGroup::HandleEvent(e);
        if (e.What == evKeyDown && e.KeyCode == kbEsc) {
            EndModal(cmCancel);
            ClearEvent(e);
        } else if (e.What == evKeyDown && e.KeyCode == kbEnter) {
            EndModal(cmOK);
            ClearEvent(e);
        } else if (e.What == evKeyDown) {
            ++Unhandled;
        }
    }
    int Unhandled = 0;
};

TEST(ExecView, RunsModalLoopAndReturnsEndingCommand) {
    TTestApp t;
    t.Driver.PushKey('a');
    t.Driver.PushKey(kbEnter);
    TModal m;
    EXPECT_EQ(t.App->ExecView(&m), cmOK);
    EXPECT_EQ(m.Unhandled, 1);
    EXPECT_EQ(m.Owner, nullptr);   // inserted for the loop, removed after
    EXPECT_FALSE(m.GetState(sfModal));

    t.Driver.PushKey(kbEsc);
    EXPECT_EQ(t.App->ExecView(&m), cmCancel);
}

TEST(ExecView, ModalViewDrawsWhileRunningAndLeavesNothingBehind) {
    TTestApp t;
    std::string before = ScreenRow(5);
    // Reads its own row off the screen when the key that ends it arrives.
    struct TSeen : TModal {
        void Draw() override { WriteChar(0, 0, '#', 1, Size.X); }
        void HandleEvent(TEvent& e) override {
            if (e.What == evKeyDown) Shown = ScreenText(10, 5, 20);
            TModal::HandleEvent(e);
        }
        std::string Shown;
    } m;
    t.Driver.PushKey(kbEnter);
    t.App->ExecView(&m);
    EXPECT_EQ(m.Shown, std::string(20, '#'));
    EXPECT_EQ(ScreenRow(5), before);
}

TEST(Focus, TabGoesInInsertionOrderAndValidationCanRefuse) {
    TTestApp t;
    std::vector<std::string> log;
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Tabs", wnNoNumber);
    TProbe* p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = new TProbe(TRect(1, 1 + i, 10, 2 + i), std::string(1, char('a' + i)), log);
        p[i]->HelpCtx = static_cast<uint16_t>(100 + i);
        w->Insert(p[i]);
    }
    DeskTop->Insert(w);
    p[0]->Select();
    EXPECT_EQ(t.App->GetHelpCtx(), 100);   // the focused chain's context
    t.Driver.PushKey(kbTab);
    t.Pump();
    EXPECT_EQ(w->Current, p[1]);
    EXPECT_TRUE(p[1]->GetState(sfFocused));
    EXPECT_FALSE(p[0]->GetState(sfFocused));
    t.Driver.PushKey(kbTab);
    t.Driver.PushKey(kbTab);   // wraps round
    t.Pump();
    EXPECT_EQ(w->Current, p[0]);
    t.Driver.PushKey(kbShiftTab);
    t.Pump();
    EXPECT_EQ(w->Current, p[2]);

    // A disabled view is passed over.
    p[0]->SetState(sfDisabled, true);
    t.Driver.PushKey(kbTab);
    t.Pump();
    EXPECT_EQ(w->Current, p[1]);

    // A view that validates on leaving and refuses keeps the focus.
    struct TStubborn : TProbe {
        using TProbe::TProbe;
        bool Valid(uint16_t command) override { return command != cmReleasedFocus; }
    };
    auto* s = new TStubborn(TRect(1, 5, 10, 6), "s", log);
    s->Options |= ofValidate;
    w->Insert(s);
    ASSERT_EQ(w->Current, s);
    t.Driver.PushKey(kbTab);
    t.Pump();
    EXPECT_EQ(w->Current, s);

    // While dragging, the help context is hcDragging.
    w->SetState(sfDragging, true);
    EXPECT_EQ(w->GetHelpCtx(), hcDragging);
    w->SetState(sfDragging, false);
}

}   // namespace
