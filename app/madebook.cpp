#include "app/madebook.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>
#include "book/bookglobals.h"
#include "book/bookmarkfile.h"
#include "book/bookmarks.h"
#include "book/patchblock.h"
#include "platform/dos/cachedir.h"
#include "platform/dos/process/childwork.h"
#include "platform/dos/dos.h"
#include "platform/dos/privatedir.h"
#include "platform/dos/process/holdsignals.h"
#include "platform/terminal/terminaldriver.h"
#include "platform/text/escaped.h"
#include "platform/text/unicode.h"
#include "tools/bookmake/makebook.h"
#include "tools/bookmake/stopsignal.h"

namespace {

constexpr char StampFile[] = "made-from";
constexpr int ProgressDelayMs = 500;
// A scratch directory this old is a killed run's: no making takes a day.
constexpr int64_t StaleScratchSeconds = 24 * 3600;
bool MadeBook = false;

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
        Stage = stage == msConverting ? "pandoc reads it"
              : stage == msSplitting  ? "making the chapters"
              : stage != msWriting    ? "reading it"
              : all == 0              ? "writing chapter " + std::to_string(done)
              : done < all            ? "writing " + std::to_string(all) + " chapters"
                                      : std::to_string(all) + (all == 1 ? " chapter" : " chapters");
        Tick();
    }
    void Tick() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
        if (ms < ProgressDelayMs || !dos::IsTerminal(2)) return;
        const std::string line = "reader: making a book of " + Name + ": " + Stage + " (" + std::to_string(ms / 1000) + " s)";
        if (line == Shown) return;   // written only when it changes
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
        std::fflush(stderr);
        Shown = line;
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
                       std::string& error) {
    TProgressLine progress(document.substr(document.rfind('/') + 1));
    auto work = [&](const dos::TSendMessage& send) {
        // The group's SIGTERM is caught, so that the making ends pandoc (in a
        // group of its own) and takes its leftovers away before the child ends.
        CatchStopSignals();
        TMakeOptions options;
        options.Text = document;
        options.OutDir = book;
        options.Layout = Layout();
        TMakeReport report;
        std::string why;
        auto reached = [&](TMakeStage stage, std::size_t done, std::size_t all) {
            send("P" + std::to_string(static_cast<int>(stage)) + " " + std::to_string(done) + " " + std::to_string(all));
        };
        if (MakeBook(options, report, why, reached) == mrMade) return 0;
        send("E" + why);
        return 1;
    };
    auto message = [&](std::string_view m) {
        if (!m.empty() && m[0] == 'E') error = m.substr(1);
        else progress.Note(m);
    };
    dos::TChildResult result = dos::RunInChild(work, message, [&] { progress.Tick(); }, 100, tempDir);
    progress.Clear();
    if (result.Error.empty() && result.Code != 0 && result.Signal == 0 && error.empty())
        error = "the book of " + document + " could not be made";
    if (!result.Error.empty()) error = "cannot start making the book: " + result.Error;
    return result;
}

// The made book in the cache for document, made again when the document is
// not what made it. Returns the exit code to end with, or -1.
int FindOrMake(const std::string& document, std::string& bookDir, std::string& error) {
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
    // Kept while the document is the same and the book still has its first chapter.
    if (ReadSmallFile(bookDir + "/" + StampFile) == stampText && dos::FindAny(bookDir + "/" + FirstChapterName.Str()))
        return -1;

    std::string scratch;
    dos::RemoveStaleDirectories(root, ".making-", StaleScratchSeconds);
    if (!dos::MakeScratchDirectory(root + "/.making-" + name + "-", scratch, error)) {
        dos::RemoveEmptyDirectories(made);
        return 1;
    }
    const std::string book = scratch + "/book", temp = scratch + "/tmp";
    std::vector<std::string> inScratch;
    int code = dos::MakeDirectories(temp, error, inScratch) ? -1 : 1;
    if (code < 0) {
        const dos::TChildResult result = Make(document, book, temp, error);
        code = result.Signal ? 128 + result.Signal : result.Code == 0 && result.Error.empty() ? -1 : 1;
    }
    // The place kept in the old book stays the reader's place in the new one.
    const std::string bookmark = ReadSmallFile(bookDir + "/" + BookmarkName.Str());
    if (code < 0 && !bookmark.empty() && !WriteSmallFile(book + "/" + BookmarkName.Str(), bookmark, error)) code = 1;
    if (code < 0 && !WriteSmallFile(book + "/" + StampFile, stampText, error)) code = 1;
    if (code < 0 && !dos::ReplaceDirectory(book, bookDir, error)) code = 1;
    dos::RemoveTree(scratch);
    if (code >= 0) dos::RemoveEmptyDirectories(made);   // a failed first book leaves no cache behind
    return code;
}

}  // namespace

int EnterMadeBook(const std::string& document) {
    // A book that no terminal could show is not worth making.
    if (!TerminalUsable()) return 1;
    std::string bookDir, error;
    const std::string whole = dos::RealPath(document, error);
    int code = whole.empty() ? 1 : FindOrMake(whole, bookDir, error);
    if (code < 0 && dos::ChDir(bookDir) != 0) {
        error = "cannot enter " + bookDir + ": " + dos::LastErrorText();
        code = 1;
    }
    if (code == 1) std::fprintf(stderr, "reader: %s\n", utext::Escaped(error, true).c_str());
    MadeBook = code < 0;
    if (MadeBook) KeepBookmarkInState(dos::CacheKey(whole));
    return code;
}

std::string KeepMadeBookPlace(bool quiet) {
    if (!MadeBook || !ChapterWindow) return "";
    if (!quiet) {
        SaveBookmark();
        return "";
    }
    dos::HoldEndingSignals();   // the program ends after this save: nothing may cut it short
    std::string why;
    return SaveBookmarkQuietly(why) == srSaved ? "" : why;
}
