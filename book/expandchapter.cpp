// SPDX-License-Identifier: MIT
#include "book/expandchapter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>

#include "book/text/linecollection.h"
#include "book/paths.h"
#include "book/text/textlines.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/dos/workplace.h"
#include "platform/pc/video.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/program.h"
#include "platform/tv/system/memory.h"
#include "screens/smalldialog.h"

int EscNoticeDelayMs = 1000;

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::size_t PendingSize = 256 * 1024;

// The lines of the expanded text, into the window's list a batch at a time.
class TLineAdder : public TLineSink {
public:
    explicit TLineAdder(TLineCollection& lines) : Lines(lines) {}
    bool Line(std::string_view text) override {
        if (Lines.Count + Waiting >= MaxChapterLines) {
            TooLong = true;
            return false;
        }
        Longest = WiderOf(Longest, text, Lines.Utf8);
        Batch[Waiting++] = Lines.NewLine(text);
        if (Waiting == static_cast<int>(std::size(Batch))) Flush();
        return true;
    }
    void Utf8Text() override { Lines.Utf8 = true; }
    void Flush() {
        if (Lines.Count + Waiting > Lines.Limit) Lines.SetLimit(std::max(Lines.Limit * 2, Lines.Count + Waiting));
        Lines.InsertMany(Batch, Waiting);
        Waiting = 0;
    }

    TLineCollection& Lines;
    int Longest = 0;
    bool TooLong = false;

private:
    void* Batch[512];
    int Waiting = 0;
};

// The watch over a window's expansion, asked before each block of the
// chapter: the loading notice once it is due, after a second the notice
// that Esc stops, then Esc (looked for at most every 50 ms), and low memory.
// The program's end (an ending signal) is looked for before every block,
// and stops the expansion as Esc does.
class TWatch {
public:
    bool KeepGoing() {
        pc::FlushScreenIfDue();
        if (LowMemory()) {
            OutOfMemory = true;
            return false;
        }
        const TClock::time_point now = TClock::now();
        if (!Notice && now - Start >= std::chrono::milliseconds(EscNoticeDelayMs) && DeskTop) {
            // The loading notice's box again, with the line that says how to stop.
            Notice.reset(NewSmallDialog(50, 10, "",
                                        "\x0D\x03Loading next Chapter\x0D\x0D\x03Please Wait!!!\x0D\x03"
                                        "Esc stops"));
            DeskTop->Insert(Notice.get());
            pc::FlushScreen();
        }
        if (Application && Application->EndPending()) {
            Stopped = true;
            return false;
        }
        if (Notice && Application && now - Looked >= std::chrono::milliseconds(50)) {
            Looked = now;
            if (Application->EscapePressed()) {
                Stopped = true;
                return false;
            }
        }
        return true;
    }

    bool Stopped = false;
    bool OutOfMemory = false;

private:
    const TClock::time_point Start = TClock::now();
    TClock::time_point Looked = Start;
    std::unique_ptr<TDialog> Notice;   // leaves the desktop when deleted
};

// The library hands its routines a parameter, so the files and what went
// wrong with them travel there rather than in globals.
struct TExpansion {
    dos::TFile CompressedFile;
    dos::TFile WorkFile;
    // The work file's bytes go out in large writes: one a block of the
    // library's costs the kernel far more than the bytes do.
    std::unique_ptr<char[]> Pending = std::make_unique<char[]>(PendingSize);
    std::size_t PendingBytes = 0;
    int ReadError = 0;
    int WriteError = 0;
    TLineSplitter* Splitter = nullptr;   // the window's: the text goes there too
    TLineAdder* Adder = nullptr;
    TWatch* Watch = nullptr;
    bool Halted = false;   // the lines or the watch ended it
};

dcl::TWorkArea ExplodeWorkArea;

void FlushWork(TExpansion& x) {
    if (x.WriteError == 0 && x.PendingBytes > 0) x.WriteError = x.WorkFile.Write(x.Pending.get(), x.PendingBytes);
    x.PendingBytes = 0;
}

// The read routine: at most *size bytes of the chapter, 0 at its end. After
// a failure or a halt it gives no more, which ends the expansion at once.
unsigned int ReadCompressed(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpansion*>(param);
    if (x->ReadError || x->WriteError || x->Halted) return 0;
    if (x->Watch) {
        if (!x->Watch->KeepGoing()) {
            x->Halted = true;
            return 0;
        }
    } else {
        pc::FlushScreenIfDue();   // a notice put up by the caller, once the expansion takes long
        if (Application && Application->EndPending()) {
            x->Halted = true;
            return 0;
        }
    }
    std::size_t got = 0;
    x->ReadError = x->CompressedFile.Read(buffer, *size, got);
    return static_cast<unsigned int>(got);
}

// The write routine: appends the bytes to the work file and hands them to
// the lines; the first failure is kept and later bytes are dropped. The
// text may end before the bytes do (a Ctrl-Z): the work file still takes
// them all.
void WriteExpanded(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpansion*>(param);
    if (x->WriteError || x->Halted || *size == 0) return;
    if (x->PendingBytes + *size > PendingSize) FlushWork(*x);
    if (*size > PendingSize) {
        if (x->WriteError == 0) x->WriteError = x->WorkFile.Write(buffer, *size);
    } else {
        std::memcpy(x->Pending.get() + x->PendingBytes, buffer, *size);
        x->PendingBytes += *size;
    }
    if (x->Splitter && !x->Splitter->Ended() && !x->Splitter->Feed(buffer, *size) && x->Adder->TooLong)
        x->Halted = true;
}

std::string WorkPlaceRefused;   // why the last expansion found no place for the work file

// The work file's full name where the current directory would have it, 0
// or the DOS code of a failure to find a place for it.
int WorkFilePlace(std::string& workName) {
    std::string place;
    const int code = dos::WorkPlace(dos::GetCurDir(), place, WorkPlaceRefused);
    workName = code == 0 && place != dos::GetCurDir() ? place + "/READER.WRK" : FullName(WorkFileName);
    return code;
}

TExpandResult Expand(std::string& fileName, TLineAdder* adder) {
    const std::string chapter = fileName;
    std::string workName;
    const int placed = WorkFilePlace(workName);
    fileName = workName;

    TExpansion x;
    if (x.CompressedFile.Open(chapter, dos::omRead, dos::fkRegularOnly) != 0) return erCannotOpen;
    std::string tempName;
    if (placed != 0) return erNoWorkPlace;
    if (dos::IsDirectory(workName)) return erCannotOpen;
    dos::RemoveLeftoversBeside(workName);
    if (x.WorkFile.CreateBeside(workName, tempName) != 0) return erCannotOpen;

    std::unique_ptr<TLineSplitter> splitter;
    TWatch watch;
    if (adder) {
        splitter = std::make_unique<TLineSplitter>(*adder);
        x.Splitter = splitter.get();
        x.Adder = adder;
        x.Watch = &watch;
    }
    std::memset(ExplodeWorkArea.Bytes, 0, sizeof ExplodeWorkArea.Bytes);
    const unsigned code = dcl::ExplodeStream(ReadCompressed, WriteExpanded, ExplodeWorkArea.Bytes, &x);
    x.CompressedFile.Close();
    FlushWork(x);
    if (x.WorkFile.Close() != 0 && x.WriteError == 0) x.WriteError = dos::deWriteFault;
    if (splitter && !x.Halted) splitter->Finish();
    if (adder) adder->Flush();

    TExpandResult result = code == dcl::dcOk && x.ReadError == 0 ? erExpanded : erDamaged;
    if (x.WriteError) result = erCannotWrite;
    else if (adder && adder->TooLong) result = erTooLong;
    else if (watch.Stopped) result = erStopped;
    else if (watch.OutOfMemory) result = erLowMemory;
    else if (dos::Rename(tempName, workName) != 0) result = erCannotOpen;
    else return result;
    dos::Erase(tempName);
    return result;
}

}   // namespace

TExpandResult ExpandChapter(std::string& fileName) { return Expand(fileName, nullptr); }

std::string NoWorkPlaceText() { return "No place for the work file: " + WorkPlaceRefused + "."; }

TExpandResult ExpandChapterLines(std::string& fileName, TLineCollection& lines, int& longest) {
    TLineAdder adder(lines);
    const TExpandResult result = Expand(fileName, &adder);
    longest = adder.Longest;
    return result;
}
