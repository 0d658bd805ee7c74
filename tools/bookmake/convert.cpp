#include "tools/bookmake/convert.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include "platform/dos/process/runprogram.h"
#include "tools/bookmake/chapterfilter.h"
#include "tools/bookmake/plaintext.h"
#include "tools/bookmake/stopsignal.h"
#include "tools/common/toolfiles.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

bool StartsWith(std::string_view s, std::string_view with) { return s.substr(0, with.size()) == with; }

// The directory of the filter, taken away however the run ends.
struct TScratch {
    std::string Dir;
    ~TScratch() {
        std::error_code ec;
        if (!Dir.empty()) fs::remove_all(Dir, ec);
    }
};

// Reads pandoc's lines: the front block's fields into info, then the text.
class TPandocText {
public:
    TPandocText(const TFilterMarks& marks, TDocumentInfo& info, const TDocumentLine& line)
        : Marks(marks), Chapter(marks.Chapter()), Info(info), Line(line) {}
    bool Feed(std::string_view block, std::string& error) {
        return Splitter.Feed(block, [&](std::u32string_view l) { return Take(l, error); });
    }
    bool Finish(std::string& error) {
        return Splitter.Finish([&](std::u32string_view l) { return Take(l, error); });
    }

private:
    static bool Is(std::u32string_view line, const std::string& ascii) {
        if (line.size() != ascii.size()) return false;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] != static_cast<unsigned char>(ascii[i])) return false;
        return true;
    }
    void Field(const std::string& utf8) {
        const std::size_t space = utf8.find(' ');
        const std::string name = utf8.substr(0, space), value = space == std::string::npos ? "" : utf8.substr(space + 1);
        if (name == Marks.Field("TITLE")) Info.Title = value;
        else if (name == Marks.Field("AUTHOR")) Info.Authors.push_back(value);
        else if (name == Marks.Field("DATE")) Info.Date = value;
        else if (name == Marks.Field("CONTENTS")) Info.Contents.push_back(value);
        else if (name == Marks.Field("REPLACED")) {
            unsigned long c = 0;
            int times = 0;
            if (std::sscanf(value.c_str(), "%lu %d", &c, &times) == 2) Info.Replaced[static_cast<char32_t>(c)] += times;
        }
    }
    bool Take(std::u32string_view line, std::string& error) {
        if (InFront) {
            const std::string utf8 = EncodeUtf8(line);
            if (StartsWith(utf8, Marks.Prefix)) {
                if (utf8 == Marks.Field("FRONT")) InFront = false, SkipBlank = true;
                else Field(utf8);
                return true;
            }
            InFront = false;   // no front block: the text from the start
        }
        if (SkipBlank) {
            SkipBlank = false;
            if (line.empty()) return true;
        }
        if (Is(line, Chapter)) {
            SkipBlank = true;
            return Line({}, true, error);
        }
        return Line(line, false, error);
    }
    const TFilterMarks& Marks;
    const std::string Chapter;
    TDocumentInfo& Info;
    const TDocumentLine& Line;
    TSourceLineDecoder Splitter{true};
    bool InFront = true, SkipBlank = false;
};

// Whether a failed run under the limit ran out of memory: GHC's own word
// for it, a failed allocation, or the signal a process gives itself when its
// stack or heap is gone. Any other signal (SIGKILL and SIGTERM included)
// came from someone else, and is reported as such.
bool OutOfMemory(const dos::TRunResult& r, const std::string& messages) {
    if (r.Signalled) return r.Signal == SIGSEGV || r.Signal == SIGBUS || r.Signal == SIGABRT;
    return r.Code == 251 || messages.find("out of memory") != std::string::npos ||
           messages.find("Cannot allocate memory") != std::string::npos ||
           messages.find("Heap exhausted") != std::string::npos;
}

}  // namespace

std::string MemorySize(uint64_t bytes) {
    if (bytes % (uint64_t(1) << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes % (uint64_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string InputFormat(const std::string& path, const std::string& bytes) {
    static const std::map<std::string, std::string> byExtension = {
        {".epub", "epub"}, {".html", "html"}, {".htm", "html"},  {".xhtml", "html"}, {".md", "markdown"},
        {".markdown", "markdown"}, {".docx", "docx"}, {".odt", "odt"}, {".txt", "plain"}, {".text", "plain"},
        {".rst", "rst"}, {".tex", "latex"},
    };
    const std::string ext = Lower(fs::path(path).extension().string());
    if (const auto f = byExtension.find(ext); f != byExtension.end()) return f->second;
    // A ZIP says what it holds in its first entries.
    if (bytes.rfind("PK\x03\x04", 0) == 0) {
        const std::string head = bytes.substr(0, 4096);
        if (head.find("application/epub+zip") != std::string::npos) return "epub";
        if (head.find("application/vnd.oasis.opendocument.text") != std::string::npos) return "odt";
        if (head.find("word/") != std::string::npos || head.find("[Content_Types].xml") != std::string::npos) return "docx";
        return "";
    }
    const std::string start = Lower(bytes.substr(0, 512));
    if (start.find("<!doctype html") != std::string::npos || start.find("<html") != std::string::npos) return "html";
    return ext.empty() ? "plain" : "";
}

std::string FormatName(const std::string& format) {
    static const std::map<std::string, std::string> names = {
        {"epub", "EPUB"}, {"html", "HTML"}, {"markdown", "Markdown"}, {"docx", "DOCX"}, {"odt", "ODT"},
        {"rst", "reStructuredText"}, {"latex", "LaTeX"}, {"plain", "plain text"},
    };
    const auto n = names.find(format);
    return n == names.end() ? format : n->second;
}

bool ConvertDocument(const std::string& path, const std::string& format, const TConvertOptions& options,
                     TDocumentInfo& info, const TDocumentLine& line, std::string& error) {
    if (!OnPath("pandoc")) {
        error = FormatName(format) + " is read through pandoc, which is not installed: install the Debian package "
                "pandoc (apt-get install pandoc)";
        return false;
    }
    TScratch scratch{(fs::temp_directory_path() / "bookmake-XXXXXX").string()};
    if (!mkdtemp(scratch.Dir.data())) {
        scratch.Dir.clear();
        error = std::string("cannot make a temporary directory: ") + std::strerror(errno);
        return false;
    }
    const TFilterMarks marks = NewFilterMarks();
    const std::string filter = scratch.Dir + "/chapters.lua";
    if (!WriteWholeFile(filter, ChapterFilter(marks, format, options.MarkChapters), 0600, error)) return false;
    const std::vector<std::string> args = {"pandoc", "--sandbox", "-f", format, "-t", "plain", "--wrap=auto",
                                           "--columns=76", "--reference-location=section", "--lua-filter", filter,
                                           fs::absolute(path).string()};   // absolute: never read as an option
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return error = "cannot make a pipe", false;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return error = "cannot make a pipe", false;
    }
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dos::TRunOptions run;
    run.StdIn = null;
    run.StdOut = out[1];
    run.StdErr = err[1];
    run.MemoryLimit = options.MaxMemory;
    run.OwnProcessGroup = true;   // a stop reaches it through us, after we have seen it
    int startError = 0;
    const pid_t pid = dos::StartProgram(args, run, startError);
    if (null >= 0) close(null);
    close(out[1]);
    close(err[1]);
    std::string messages;
    bool ok = pid > 0, stopped = false;
    TPandocText text(marks, info, line);
    // Both pipes are read together, so neither can fill and stop the child.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {StopPipe(), POLLIN, 0}};
    for (int open = 2; ok && open > 0;) {
        if (StopSignal() != 0) {
            stopped = true;
            break;
        }
        if (poll(fds, fds[2].fd >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot wait for pandoc: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (int i = 0; ok && i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0 && i == 0) {
                ok = text.Feed(std::string_view(buf, static_cast<std::size_t>(n)), error);
            } else if (n > 0) {
                messages.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), 16384 - std::min<std::size_t>(messages.size(), 16384)));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (pid > 0 && (!ok || stopped)) {   // we stop reading: pandoc stops too
        kill(-pid, SIGTERM);
        kill(pid, SIGTERM);
    }
    close(out[0]);
    close(err[0]);
    if (pid <= 0) {
        error = std::string("cannot run pandoc: ") + std::strerror(startError);
        return false;
    }
    const dos::TRunResult result = dos::WaitProgram(pid);
    if (stopped || StopSignal() != 0) return error = "stopped", false;
    if (!ok) return false;
    if (result.Error == 0 && !result.Signalled && result.Code == 0) return text.Finish(error);
    if (options.MaxMemory > 0 && OutOfMemory(result, messages)) {
        error = "pandoc needed more memory than the limit of " + MemorySize(options.MaxMemory) + " to read " + path;
        if (!options.MemoryOption.empty())
            error += "; " + options.MemoryOption + " SIZE raises it (for example " + options.MemoryOption + " 8G)";
        return false;
    }
    while (!messages.empty() && messages.back() == '\n') messages.pop_back();
    if (result.Signalled)
        error = "pandoc was killed by signal " + std::to_string(result.Signal) + " (" + strsignal(result.Signal) + ")" +
                (messages.empty() ? "" : ": " + messages);
    else if (!messages.empty()) error = messages;
    else error = "pandoc failed (exit code " + std::to_string(result.Code) + ")";
    return false;
}
