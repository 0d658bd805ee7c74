// SPDX-License-Identifier: MIT
#include "app/madebook.h"
#include "app/bookversions.h"

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>
#include "book/bookglobals.h"
#include "book/bookmarkfile.h"
#include "book/bookmarks.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/patchblock.h"
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/privatedir.h"
#include "platform/dos/statedir.h"
#include "platform/dos/process/child.h"
#include "platform/dos/process/endingsignals.h"
#include "platform/dos/process/holdsignals.h"
#include "platform/dos/process/removeatexit.h"
#include "platform/terminal/terminaldriver.h"
#include "platform/text/escaped.h"
#include "platform/text/unicode.h"
#include "tools/bookmake/makebook.h"
#include "app/madebookwidths.h"
#include "platform/tv/program.h"

namespace {

constexpr char StampFile[] = "made-from";
constexpr int ProgressDelayMs = 500;
// A scratch directory this old is a killed run's: no making takes a day.
constexpr int64_t StaleScratchSeconds = 24 * 3600;
bool MadeBook = false;
std::string MadeBookBase;   // the book's place in the cache, whichever version this reader has

// A file of ours (made-from, the bookmark) whole; "" when it cannot be read
// or is larger than any of them should be.
std::string ReadSmallFile(const std::string& path) {
    dos::TFile file;
    int64_t size = 0;
    if (file.Open(path, dos::omRead, dos::fkRegularOnly) != 0 || file.Size(size) != 0 || size > (1 << 20)) return "";
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    if (file.Read(bytes.data(), bytes.size(), got) != 0) return "";
    bytes.resize(got);
    return bytes;
}

bool WriteSmallFile(const std::string& path, std::string_view bytes, std::string& error) {
    dos::TFile file;
    int code = file.Open(path, dos::omCreate, dos::fkRegularOnly);
    if (code == 0) code = file.Write(bytes.data(), bytes.size());
    if (const int closed = file.Close(); code == 0) code = closed;
    if (code != 0) error = "cannot write " + path + ": " + dos::LastErrorText();
    return code == 0;
}

// What made-from holds for the document as it is now.
std::string StampText(const std::string& document, const dos::TFileStamp& stamp) {
    return "The Quirestack Reader made this book of\n" + document + "\nsize " + std::to_string(stamp.Size) +
           "\nmodified " + std::to_string(stamp.ModifiedNs) + "\n";
}

// The chapter files as this reader is set up to read them.
TBookLayout Layout() {
    TBookLayout layout;
    const std::string first = FirstChapterName.Str();
    if (const std::size_t dot = first.find('.'); dot != std::string::npos && dot > 0 && first.substr(dot) == ".000")
        layout.Name = first.substr(0, dot);
    layout.Compress = CompressedChapters != 0;
    return layout;
}

// The progress line on standard error, shown only there is a terminal
// there and the work has run for half a second.
class TProgressLine {
public:
    // The document's name, its first 40 columns, escaped.
    explicit TProgressLine(std::string_view name)
        : Name(utext::Escaped(name.substr(0, utext::FitColumns(name, 40)))), Start(Clock::now()) {}
    // A message of the maker: "P", the stage, the chapters done and of all.
    void Note(std::string_view message) {
        int stage = 0;
        unsigned long done = 0, all = 0;
        if (std::sscanf(std::string(message).c_str(), "P%d %lu %lu", &stage, &done, &all) != 3) return;
        // Chapters written as they come give their number alone (all 0).
        Stage = stage == msConverting  ? "pandoc reads it"
                : stage == msSplitting ? "making the chapters"
                : stage != msWriting   ? "reading it"
                : all == 0             ? "writing chapter " + std::to_string(done)
                : done < all           ? "writing " + std::to_string(all) + " chapters"
                                       : std::to_string(all) + (all == 1 ? " chapter" : " chapters");
        Tick();
    }
    void Tick() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
        if (ms < ProgressDelayMs || !dos::IsTerminal(2)) return;
        const std::string line =
            "reader: making a book of " + Name + ": " + Stage + " (" + std::to_string(ms / 1000) + " s)";
        if (line == Shown) return;   // written only when it changes
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
        std::fflush(stderr);
        Shown = line;
    }
    // While another reader makes the same book.
    void Wait() {
        Stage = "another reader is making it";
        Tick();
    }
    void Clear() {
        if (!Shown.empty()) std::fputs("\r\033[K", stderr);
        Shown.clear();
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string Name, Stage = "reading it";
    std::string Shown;   // the line on screen, "" for none
    Clock::time_point Start;
};

// Makes the book of document into book, in a child so that a signal can
// stop it; the message of a failure goes to error.
dos::TChildResult Make(const std::string& document, const std::string& book, const std::string& tempDir,
                       uint64_t maxMemory, std::string& error) {
    TProgressLine progress(document == "-" ? "standard input" : document.substr(document.rfind('/') + 1));
    auto work = [&](const dos::TSendMessage& send) {
        // The group's SIGTERM is caught, so that the making ends pandoc (in a
        // group of its own) and takes its leftovers away before the child ends.
        dos::CatchEndingSignals();
        TMakeOptions options;
        options.Text = document;
        options.OutDir = book + "/" + WidthDirName({});
        options.TreeOut = book + "/" + TreeFileName;
        options.Layout = Layout();
        if (maxMemory != 0) options.MaxMemory = maxMemory;
        options.MemoryOption = "--max-memory";   // reader FILE takes it as bookmake does
        TMakeReport report;
        std::string why;
        auto reached = [&](TMakeStage stage, std::size_t done, std::size_t all) {
            send("P" + std::to_string(static_cast<int>(stage)) + " " + std::to_string(done) + " " +
                 std::to_string(all));
        };
        if (MakeBook(options, report, why, reached) == mrMade) return 0;
        send("E" + why);
        return 1;
    };
    auto message = [&](std::string_view m) {
        if (!m.empty() && m[0] == 'E') error = m.substr(1);
        else progress.Note(m);
    };
    dos::TChildResult result = dos::RunInChild(
        work, message, [&] { progress.Tick(); }, 100, tempDir);
    progress.Clear();
    if (result.Error.empty() && result.Code != 0 && result.Signal == 0 && error.empty())
        error = "the book of " + document + " could not be made";
    if (!result.Error.empty()) error = "cannot start making the book: " + result.Error;
    return result;
}

// The made book in the cache for document, made again when the document is
// not what made it. Returns the exit code to end with, or -1.
int FindOrMake(const std::string& document, uint64_t maxMemory, std::string& bookDir, std::string& error) {
    dos::TFileStamp stamp;
    if (!dos::StampOf(document, stamp, error)) return 1;
    const std::string cache = dos::UserCacheDirectory();
    if (cache.empty()) return error = "no cache directory for the book: set HOME or XDG_CACHE_HOME", 1;
    const std::string root = cache + "/quirestack-reader";
    const std::string name = dos::CacheKey(document);
    bookDir = root + "/" + name;
    const std::string stampText = StampText(document, stamp);
    // Nothing is read from the cache or written into it before it is known to be the user's alone.
    std::vector<std::string> made;
    std::string refused;
    if (!dos::MakeDirectories(root, error, made)) return 1;
    if (!dos::PrivateDirectory(root, refused)) {
        dos::RemoveEmptyDirectories(made);
        return error = "cannot keep books in the cache: " + refused, 1;
    }
    // One reader at a time makes or places the document's books; another waits for it.
    TProgressLine waiting(document.substr(document.rfind('/') + 1));
    HoldMaking(bookDir, [&] { waiting.Wait(); });
    waiting.Clear();
    // Kept while the document is the same and the book still has its first chapter.
    const std::string current = bookDir;
    MadeBookBase = current;
    std::string found = FindVersion(current, stampText, WidthDirName({}) + "/" + FirstChapterName.Str());
    if (!found.empty()) {
        bookDir = PlaceVersion(current, found, error);
        EndMaking();
        return bookDir.empty() ? 1 : -1;
    }

    std::string scratch;
    dos::RemoveStaleDirectories(root, ".making-", StaleScratchSeconds);
    if (!dos::MakeScratchDirectory(root + "/.making-" + name + "-", scratch, error)) {
        dos::RemoveEmptyDirectories(made);
        return 1;
    }
    const std::string book = scratch + "/book", temp = scratch + "/tmp";
    std::vector<std::string> inScratch;
    int code = dos::MakeDirectories(temp, error, inScratch) && dos::MakeDirectories(book, error, inScratch) ? -1 : 1;
    if (code < 0) {
        const dos::TChildResult result = Make(document, book, temp, maxMemory, error);
        code = result.Signal ? 128 + result.Signal : result.Code == 0 && result.Error.empty() ? -1 : 1;
    }
    // The place an older reader kept beside its chapters stays the reader's
    // place in the new book.
    const std::string bookmark = ReadSmallFile(current + "/" + BookmarkName.Str());
    const std::string mark = book + "/" + WidthDirName({}) + "/" + BookmarkName.Str();
    if (code < 0 && !bookmark.empty() && !WriteSmallFile(mark, bookmark, error)) code = 1;
    if (code < 0 && !WriteSmallFile(book + "/" + StampFile, stampText, error)) code = 1;
    if (code < 0 && !WriteVersionNumber(book, NextVersionNumber(current), error)) code = 1;
    if (code < 0 && (bookDir = PlaceVersion(current, book, error)).empty()) code = 1;
    EndMaking();
    dos::RemoveTree(scratch);
    if (code >= 0) dos::RemoveEmptyDirectories(made);   // a failed first book leaves no cache behind
    return code;
}

// The made book on screen: its cache entry, the width it is laid out at,
// and its tree once a change of width has needed it.
struct TShownBook {
    std::string BookDir, Key;   // the cache entry, and its name (the key of its state)
    TBookWidth Width, Failed{0, 0};
    bool TreeTried = false, HasTree = false;
    TBookPlan Plan;
};
TShownBook Shown;

bool EnsureTree() {
    if (!Shown.TreeTried) Shown.HasTree = LoadBookTree(Shown.BookDir, Shown.Plan);
    Shown.TreeTried = true;
    return Shown.HasTree;
}

// Where the place of a made book is kept: its state directory.
std::string PlaceFile(const std::string& key) {
    const std::string dir = key.empty() ? "" : dos::StateDirectory(key);
    return dir.empty() ? "" : dir + "/place";
}

// The place file: the width's directory, then the chapter and the place
// in the document's text, a line each.
struct TKeptPlace {
    std::string Dir;
    int Chapter = -1;
    TTextPlace Place;
};

TKeptPlace ReadPlace(const std::string& file) {
    TKeptPlace kept;
    if (file.empty()) return kept;
    const std::string text = ReadSmallFile(file);
    char dir[32] = "";
    unsigned block = 0, chars = 0;
    if (std::sscanf(text.c_str(), "dir %31s\nchapter %d\nblock %u\nchars %u", dir, &kept.Chapter, &block, &chars) == 4)
        kept = {dir, kept.Chapter, {block, chars}};
    return kept;
}

void KeepPlace() {
    const std::string file = PlaceFile(Shown.Key);
    if (file.empty() || !ChapterWindow || !ChapterWindow->Viewer) return;
    const TTextPlace place = EnsureTree() ? PlaceOfLine(Shown.Plan, static_cast<std::size_t>(BookState.CurrentChapter),
                                                        Shown.Width.Width, ChapterWindow->Viewer->Delta.Y)
                                          : TTextPlace{0, static_cast<uint32_t>(ChapterWindow->Viewer->Delta.Y)};
    std::string error;
    if (!dos::MakeStateDirectory(Shown.Key, error)) return;
    WriteSmallFile(file,
                   "dir " + WidthDirName(Shown.Width) + "\nchapter " + std::to_string(BookState.CurrentChapter) +
                       "\nblock " + std::to_string(place.Block) + "\nchars " + std::to_string(place.Chars) + "\n",
                   error);
}

}   // namespace

int MadeBookWidthAsked = -1;

void PrintMadeBookAt78(void (*print)()) {
    const TBookWidth printed;   // the width every made book has from the start
    if (!MadeBook || Shown.Width == printed || dos::ChDir(Shown.BookDir + "/" + WidthDirName(printed)) != 0)
        return print();
    // The window the job opens again afterwards reads these chapters: the
    // width in use is then laid out again by FollowMadeBookWidth.
    Shown.Width = printed;
    print();
}

void KeepMadeBookPlaceFile() {
    if (MadeBook) KeepPlace();
}

void ForgetMadeBookPlace() {
    if (const std::string file = PlaceFile(Shown.Key); MadeBook && !file.empty()) dos::Erase(file);
}

void FollowMadeBookWidth() {
    if (!MadeBook || !ChapterWindow || !ChapterWindow->Viewer || ChapterWindow->TopView() != Application) return;
    // The width in use is the directory's the chapters come from (a
    // bookmark restored may have gone to another).
    const std::string here = dos::GetCurDir();
    TBookWidth now;
    if (WidthOfDirName(here.substr(here.rfind('/') + 1), now)) Shown.Width = now;
    TChapterViewer& viewer = *ChapterWindow->Viewer;
    const TBookWidth want = WidthForWindow(viewer.Size.X, MadeBookWidthAsked);
    if (want == Shown.Width || want == Shown.Failed || !EnsureTree()) return;
    const std::size_t chapter = static_cast<std::size_t>(BookState.CurrentChapter);
    const TTextPlace place = PlaceOfLine(Shown.Plan, chapter, Shown.Width.Width, viewer.Delta.Y);
    const TBookLayout layout = Layout();
    std::string error;
    const std::string dir = Shown.BookDir + "/" + WidthDirName(want);
    if (!EnsureWidth(Shown.BookDir, Shown.Plan, want, layout.Name, layout.Compress, error) || dos::ChDir(dir) != 0) {
        Shown.Failed = want;   // tried once; the width in use stays
        return;
    }
    Shown.Width = want;
    // The chapter on screen again, its top line holding the same words.
    CloseChapterWindow();
    OpenChapterWindow(ChapterName(layout.Name, BookState.CurrentChapter));
    if (ChapterWindow && ChapterWindow->Viewer)
        ChapterWindow->Viewer->ScrollTo(0, LineOfPlace(Shown.Plan, chapter, want.Width, place));
}

int EnterMadeBook(const std::string& document, uint64_t maxMemory) {
    // A book that no terminal could show is not worth making.
    if (!TerminalUsable()) return 1;
    std::string bookDir, error;
    const std::string whole = dos::RealPath(document, error);
    int code = whole.empty() ? 1 : FindOrMake(whole, maxMemory, bookDir, error);
    // The width the place was last kept at, where its bookmark is.
    const TKeptPlace kept = ReadPlace(PlaceFile(whole.empty() ? "" : dos::CacheKey(whole)));
    Shown.Width = {};
    Shown.BookDir = bookDir;
    TBookWidth width;
    if (code < 0 && WidthOfDirName(kept.Dir, width)) {
        // A book made again (the document changed, the cache was cleared)
        // gets the width its bookmark names laid out again.
        std::string ignored;
        const TBookLayout layout = Layout();
        if (dos::FindAny(bookDir + "/" + kept.Dir + "/" + FirstChapterName.Str()) ||
            (EnsureTree() && EnsureWidth(bookDir, Shown.Plan, width, layout.Name, layout.Compress, ignored)))
            Shown.Width = width;
    }
    const std::string widthDir = bookDir + "/" + WidthDirName(Shown.Width);
    if (code < 0 && dos::ChDir(widthDir) != 0) {
        error = "cannot enter " + widthDir + ": " + dos::LastErrorText();
        code = 1;
    }
    Shown.Key = whole.empty() ? "" : dos::CacheKey(whole);
    if (code == 1) std::fprintf(stderr, "reader: %s\n", utext::Escaped(error, true).c_str());
    MadeBook = code < 0;
    if (MadeBook) KeepBookmarkInState(dos::CacheKey(whole), VersionNumber(bookDir));
    return code;
}

int EnterPipedBook(uint64_t maxMemory) {
    if (!TerminalUsable()) return 1;   // said why; nothing read
    std::string tmp = dos::GetEnv("TMPDIR");
    if (tmp.empty() || tmp[0] != '/') tmp = "/tmp";
    std::string scratch, error;
    std::vector<std::string> made;
    int code = dos::MakeScratchDirectory(tmp + "/quirestack-reader-stdin-", scratch, error) ? -1 : 1;
    if (code < 0 && !dos::RemoveAtExit(scratch, error)) {
        dos::RemoveTree(scratch);
        code = 1;
    }
    const std::string book = scratch + "/book", temp = scratch + "/tmp";
    if (code < 0 && !(dos::MakeDirectories(temp, error, made) && dos::MakeDirectories(book, error, made))) code = 1;
    if (code < 0) {
        const dos::TChildResult result = Make("-", book, temp, maxMemory, error);
        code = result.Signal ? 128 + result.Signal : result.Code == 0 && result.Error.empty() ? -1 : 1;
    }
    // Piped text has no tree to lay out again: its chapters stay at the
    // width they were made at.
    const std::string chapters = book + "/" + WidthDirName({});
    if (code < 0 && dos::ChDir(chapters) != 0) {
        error = "cannot enter " + chapters + ": " + dos::LastErrorText();
        code = 1;
    }
    if (code < 0 && !dos::InputFromTerminal()) {
        error = "no terminal to read keys from";
        code = 1;
    }
    if (code == 1) std::fprintf(stderr, "reader: %s\n", utext::Escaped(error, true).c_str());
    return code;
}

std::string KeepMadeBookPlace(bool quiet) {
    if (!MadeBook) return "";
    if (NewerPlaceKept()) {   // a reader of a newer version has saved its place: it stands
        LeaveVersion(MadeBookBase);
        return "";
    }
    if (ChapterWindow) KeepPlace();
    if (!quiet) {
        if (ChapterWindow) SaveBookmark();
        LeaveVersion(MadeBookBase);
        return "";
    }
    dos::HoldEndingSignals();   // the program ends after this save: nothing may cut it short
    std::string why;
    const bool saved = SaveShownPlaceQuietly(why) == srSaved;
    LeaveVersion(MadeBookBase);
    return saved ? "" : why;
}
