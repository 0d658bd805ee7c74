// SPDX-License-Identifier: MIT
#include "tools/bookmake/convert.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>
#include <sstream>
#include "platform/dos/process/child.h"
#include "platform/dos/process/endingsignals.h"
#include "tools/document/pandoctree.h"

namespace fs = std::filesystem;

namespace {

// Finds out which pandoc reader fits a file and runs pandoc to turn the file into a document tree.
// InputFormat goes by the extension, then by the first bytes; its result is the format
// ReadDocument hands to pandoc. ReadDocument collects pandoc's JSON and its messages through
// pipes, and gives the JSON to ReadPandocTree after a clean exit. Otherwise it builds one error
// text, in which a stop signal comes before a lack of memory, and that before pandoc's own words.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool OnPath(const std::string& program) {
    std::string found;
    return dos::FindProgram(program, found) == 0;
}

// Whether a failed run under the limit ran out of memory: GHC's own word
// for it, a failed allocation, or the signal a process gives itself when its
// stack or heap is gone. Any other signal (SIGKILL and SIGTERM included)
// came from someone else, and is reported as such.
bool OutOfMemory(const dos::TRunResult& r, const std::string& messages) {
    // A run ended by a signal is judged by the signal alone, whatever its messages say.
    if (r.Signalled) return dos::EndedForMemory(r);
    return r.Code == 251 || messages.find("out of memory") != std::string::npos ||
           messages.find("Cannot allocate memory") != std::string::npos ||
           messages.find("Heap exhausted") != std::string::npos;
}

}   // namespace

// Takes the largest unit that divides the size exactly, so nothing is rounded: 4294967296 gives "4
// GiB", 1610612736 gives "1536 MiB" and 1000 gives "1000 bytes".
std::string MemorySize(uint64_t bytes) {
    if (bytes % (uint64_t(1) << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes % (uint64_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string InputFormat(const std::string& path, const std::string& bytes) {
    static const std::map<std::string, std::string> byExtension = {
        {".epub", "epub"},      {".html", "html"},           {".htm", "html"},        {".xhtml", "html"},
        {".md", "markdown"},    {".markdown", "markdown"},   {".docx", "docx"},       {".odt", "odt"},
        {".txt", "plain"},      {".text", "plain"},          {".rst", "rst"},         {".tex", "latex"},
        {".fb2", "fb2"},        {".dbk", "docbook"},         {".docbook", "docbook"}, {".org", "org"},
        {".wiki", "mediawiki"}, {".mediawiki", "mediawiki"}, {".textile", "textile"}, {".man", "man"},
        {".roff", "man"},       {".ipynb", "ipynb"},         {".csv", "csv"},
    };
    const std::string ext = Lower(fs::path(path).extension().string());
    // A known extension settles it without a look at the bytes; letter case does not matter, so
    // NOTES.HTM is HTML.
    if (const auto f = byExtension.find(ext); f != byExtension.end()) return f->second;
    // A ZIP says what it holds in its first entries.
    if (bytes.rfind("PK\x03\x04", 0) == 0) {
        // Entry names stand uncompressed in a ZIP, and an EPUB or ODT keeps its media type
        // uncompressed in the first entry, so a plain search of the head finds them.
        const std::string head = bytes.substr(0, 4096);
        if (head.find("application/epub+zip") != std::string::npos) return "epub";
        if (head.find("application/vnd.oasis.opendocument.text") != std::string::npos) return "odt";
        if (head.find("word/") != std::string::npos || head.find("[Content_Types].xml") != std::string::npos)
            return "docx";
        // Another kind of ZIP ends here, before the text tests below can find a chance match in
        // its bytes.
        return "";
    }
    // A man page's section as its extension (ls.1, printf.3p).
    if (ext.size() >= 2 && ext[1] >= '1' && ext[1] <= '9' && ext.size() <= 4 && bytes.rfind(".", 0) == 0) return "man";
    // The start is in lower case from here on, so the strings sought must be too: ".th " finds a
    // page's .TH line.
    const std::string start = Lower(bytes.substr(0, 1024));
    if (start.find("<!doctype html") != std::string::npos || start.find("<html") != std::string::npos) return "html";
    if (start.find("<fictionbook") != std::string::npos) return "fb2";
    // The word alone could stand in any text, so a root element of a book or an article is asked
    // for as well.
    if (start.find("docbook") != std::string::npos &&
        (start.find("<book") != std::string::npos || start.find("<article") != std::string::npos))
        return "docbook";
    if (start.rfind(".th ", 0) == 0 || start.rfind(".\\\"", 0) == 0 || start.rfind("'\\\"", 0) == 0) return "man";
    if (start.find("\"nbformat\"") != std::string::npos ||
        (start.rfind("{", 0) == 0 && start.find("\"cells\"") != std::string::npos))
        return "ipynb";
    // Plain text is assumed just for a name without an extension; an unknown extension gives "",
    // which leaves the file unidentified.
    return ext.empty() ? "plain" : "";
}

std::string FormatName(const std::string& format) {
    static const std::map<std::string, std::string> names = {
        {"epub", "EPUB"},       {"html", "HTML"},        {"markdown", "Markdown"},
        {"docx", "DOCX"},       {"odt", "ODT"},          {"rst", "reStructuredText"},
        {"latex", "LaTeX"},     {"plain", "plain text"}, {"fb2", "FictionBook"},
        {"docbook", "DocBook"}, {"org", "Org"},          {"mediawiki", "MediaWiki"},
        {"textile", "Textile"}, {"man", "man page"},     {"ipynb", "Jupyter notebook"},
        {"csv", "CSV"},
    };
    const auto n = names.find(format);
    // A format missing from the table is shown under pandoc's own name for it.
    return n == names.end() ? format : n->second;
}

const char DocumentKinds[] =
    ".txt, .md, .html, .epub, .docx, .odt, .rst, .tex, .fb2, .dbk, .org, .wiki, .textile, .1 to .9 (man), .ipynb or .csv";

bool ReadDocument(const std::string& path, const std::string& format, const TConvertOptions& options, TDocument& doc,
                  std::string& error) {
    if (!OnPath("pandoc")) {
        error = FormatName(format) +
                " is read through pandoc, which is not installed: install the Debian package "
                "pandoc (apt-get install pandoc)";
        return false;
    }
    const std::vector<std::string> args = {"pandoc",
                                           "--sandbox",
                                           "-f",
                                           format,
                                           "-t",
                                           "json",
                                           fs::absolute(path).string()};   // absolute: never read as an option
    dos::TChildOptions run;
    // pandoc gets its document by path, so it has no business with our standard input, which may
    // be in use.
    run.In.Kind = dos::TChildStream::Null;
    run.Out.Kind = run.Err.Kind = dos::TChildStream::Pipe;
    run.MemoryLimit = options.MaxMemory;
    run.OwnProcessGroup = true;   // a stop reaches it through us, after we have seen it
    run.DieWithParent = true;   // and SIGKILL, which we cannot see, through the kernel
    dos::TChild child;
    if (const int startError = child.Start(args, run))
        return error = std::string("cannot run pandoc: ") + std::strerror(startError), false;
    std::string messages;
    bool ok = true;
    std::string json;
    dos::TChildLoop loop;
    loop.OnOut = [&](std::string_view bytes) { json.append(bytes); };
    loop.OnErr = [&](std::string_view bytes) {
        // Keeps the first 16384 bytes of messages and drops the rest while still reading them:
        // with 16000 held, a block adds at most 384. The inner minimum keeps the subtraction from
        // wrapping below zero.
        messages.append(bytes.substr(0, 16384 - std::min<std::size_t>(messages.size(), 16384)));
    };
    loop.Going = [&] { return ok; };   // we stop reading: pandoc stops too
    const dos::TChildRun result = dos::RunChild(child, loop);
    // Asked before the exit status, because a stop also makes pandoc end badly and would otherwise
    // be reported as its failure.
    if (result.EndingSignal != 0 || dos::EndingSignal() != 0) return error = "stopped", false;
    if (!ok) return false;
    // The JSON is parsed after a clean exit alone; what a failed run wrote may be cut short.
    if (result.Error == 0 && !result.Signalled && result.Code == 0) return ReadPandocTree(json, format, doc, error);
    // Without a limit of ours, a lack of memory is not put down to one, and pandoc's own message
    // or signal is reported below.
    if (options.MaxMemory > 0 && OutOfMemory(result, messages)) {
        error = "pandoc needed more memory than the limit of " + MemorySize(options.MaxMemory) + " to read " + path;
        // The advice names the caller's own option, so it is left out when the caller has none.
        if (!options.MemoryOption.empty())
            error += "; " + options.MemoryOption + " SIZE raises it (for example " + options.MemoryOption + " 8G)";
        return false;
    }
    while (!messages.empty() && messages.back() == '\n') messages.pop_back();
    // The signal is named first, with pandoc's messages after it if there are any; the exit code
    // is the last resort, for a run that said nothing.
    if (result.Signalled)
        error = "pandoc was killed by signal " + std::to_string(result.Signal) + " (" + strsignal(result.Signal) + ")" +
                (messages.empty() ? "" : ": " + messages);
    else if (!messages.empty()) error = messages;
    else error = "pandoc failed (exit code " + std::to_string(result.Code) + ")";
    return false;
}
