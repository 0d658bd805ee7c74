#include "tools/bookmake/convert.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include "tools/common/toolfiles.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Marks the headings of the document's highest level (made level 1, so
// footnotes go to the end of their section) and drops the title block an
// HTML page of pandoc's own repeats (the title page comes from metadata)
// and the back links of footnotes.
const std::string MarkFilter = R"(
local top = nil
-- An HTML page keeps its footnotes in lists, each item a block with the
-- id the text links to: they become notes again where they are linked,
-- so they follow their own chapter.
local function gather_notes(doc)
  local notes, used = {}, false
  doc:walk { Div = function(d) if d.identifier ~= "" then notes[d.identifier] = d.content end end }
  doc = doc:walk { Link = function(l)
    local note = notes[l.target:gsub("^#", "")]
    if note and l.classes:includes("footnote-ref") then
      used = true
      return pandoc.Note(note)
    end
  end }
  if not used then return doc end
  return doc:walk { Div = function(d) if d.classes:includes("footnotes") then return {} end end }
end
function Pandoc(doc)
  doc = gather_notes(doc)
  doc = doc:walk {
    Div = function(d) if d.identifier == "title-block-header" then return {} end end,
    -- the way back from a footnote, a link that means nothing on paper
    Str = function(s) if s.text == "\u{21A9}\u{FE0E}" or s.text == "\u{21A9}" then return {} end end,
  }
  doc:walk { Header = function(h) if top == nil or h.level < top then top = h.level end end }
  if top == nil then return doc end
  return doc:walk { Header = function(h)
    h.level = h.level - top + 1
    if h.level == 1 then
      h.content:insert(1, pandoc.Space())
      h.content:insert(1, pandoc.Str(")" + std::string(ChapterMark) + R"("))
    end
    return h
  end }
end
)";

// Title, authors (one a line) and date, each on its own line, as plain text.
const char MetaTemplate[] = "$title$\n--\n$for(author)$$author$\n$endfor$--\n$date$\n";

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

// Runs argv and gathers its output and its messages; false when it could
// not run or did not end with 0 (error holds its messages then).
bool Run(std::vector<std::string> args, std::string& out, std::string& error) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return error = "cannot make a pipe", false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return error = "cannot make a pipe", false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    std::string messages;
    if (spawned == 0) {
        // Both pipes are read together, so neither can fill and stop the child.
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        std::string* into[2] = {&out, &messages};
        for (int open = 2; open > 0;) {
            if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[65536];
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    into[i]->append(buf, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (spawned != 0) return error = "cannot run " + args[0], false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    while (!messages.empty() && messages.back() == '\n') messages.pop_back();
    error = messages.empty() ? args[0] + " failed" : messages;
    return false;
}

// The lines between two "--" lines of the metadata output, and around them.
void ReadMeta(const std::string& meta, TConverted& out) {
    std::stringstream in(meta);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    const auto first = std::find(lines.begin(), lines.end(), "--");
    const auto second = first == lines.end() ? lines.end() : std::find(first + 1, lines.end(), "--");
    if (second == lines.end()) return;
    for (auto i = lines.begin(); i != first; ++i) out.Title += (out.Title.empty() ? "" : " ") + *i;
    for (auto i = first + 1; i != second; ++i)
        if (!i->empty()) out.Authors.push_back(*i);
    for (auto i = second + 1; i != lines.end(); ++i) out.Date += (out.Date.empty() ? "" : " ") + *i;
}

}  // namespace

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

bool ConvertDocument(const std::string& path, const std::string& format, bool markChapters, TConverted& out,
                     std::string& error) {
    if (!OnPath("pandoc")) {
        error = FormatName(format) + " is read through pandoc, which is not installed: install the Debian package "
                "pandoc (apt-get install pandoc)";
        return false;
    }
    std::string scratch = (fs::temp_directory_path() / "bookmake-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return error = "cannot make a temporary directory", false;
    const std::string filter = scratch + "/chapters.lua", meta = scratch + "/meta.txt";
    const std::string input = fs::absolute(path).string();   // never read as an option
    bool ok = WriteWholeFile(filter, MarkFilter, 0600, error) && WriteWholeFile(meta, MetaTemplate, 0600, error);
    std::vector<std::string> args = {"pandoc", "-f", format, "-t", "plain", "--wrap=auto", "--columns=76",
                                     "--reference-location=section"};
    if (markChapters) args.insert(args.end(), {"--lua-filter", filter});
    args.push_back(input);
    std::string metadata;
    ok = ok && Run(args, out.Text, error) &&
         Run({"pandoc", "-f", format, "-t", "plain", "--template", meta, input}, metadata, error);
    if (ok) ReadMeta(metadata, out);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return ok;
}
