// SPDX-License-Identifier: MIT
#include "tools/common/commandline.h"

#include <getopt.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include "platform/text/escaped.h"

#ifndef READER_VERSION
// A build that defines no READER_VERSION still compiles, and --version then prints "unknown".
#define READER_VERSION "unknown"
#endif

namespace {

// getopt_long hands back one int for an option. A letter is its own id; a spec without a letter
// gets FirstSpecId plus its index in specs, so the third one would be 2002.
constexpr int VersionId = 1001, FirstSpecId = 2000;   // beyond any option letter

// The message for what getopt_long refused: c is '?' or ':', typed the word it stood at.
std::string Refusal(int c, const std::string& typed) {
    const bool isLong = typed.rfind("--", 0) == 0;
    // A long option is named without its value, "--mouse=maybe" as "--mouse". For a short one the
    // letter comes from optopt, because one word may hold several letters.
    const std::string word = isLong ? typed.substr(0, typed.find('='))
                                    : std::string("-") + static_cast<char>(optopt > 0 && optopt < 256 ? optopt : '?');
    if (c == ':') return "option " + word + " needs a value";
    // glibc leaves optopt 0 for a long name it does not know, and sets it to the option's id when
    // a value was given to one that takes none.
    if (isLong && optopt != 0) return "option " + word + " takes no value";
    return "unknown option " + word;
}

}   // namespace

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

int UsageError(const TProgramText& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.Program,
                 utext::Escaped(message, true).c_str(), program.Program);
    return 2;
}

int Failure(const TProgramText& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.Program, utext::Escaped(message, true).c_str());
    return 1;
}

int ParseCommandLine(const TProgramText& program, const std::vector<TOptionSpec>& specs,
                     const std::vector<std::string>& args, TParsedLine& parsed) {
    std::vector<option> longs;
    std::string shorts = ":h";   // ':' first: a missing value is told apart from an unknown option
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const int id = specs[i].Short ? specs[i].Short : FirstSpecId + static_cast<int>(i);
        longs.push_back({specs[i].Name, specs[i].TakesValue ? required_argument : no_argument, nullptr, id});
        // The spec {"output", 'o', true} turns ":h" into ":ho:"; the colon after a letter says
        // that it needs a value.
        if (specs[i].Short) shorts += std::string(1, specs[i].Short) + (specs[i].TakesValue ? ":" : "");
    }
    longs.push_back({"help", no_argument, nullptr, 'h'});
    longs.push_back({"version", no_argument, nullptr, VersionId});
    // getopt_long finds the end of the table by this zero entry.
    longs.push_back({nullptr, 0, nullptr, 0});

    // getopt_long permutes its array: it gets copies, argv stays as it was.
    std::vector<std::string> words = args;
    words.insert(words.begin(), program.Program);
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not grow or be reassigned while
    // argv is in use.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // getopt_long's own messages are off: UsageError prints the refusal instead, with the typed
    // text escaped.
    opterr = 0;
    optind = 0;   // 0 starts glibc afresh, so a second parse in one process reads its own line
    int help = 0, version = 0;
    std::string refused;   // the first refusal; --help anywhere still prints the help
    for (int c; (c = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr)) != -1;) {
        if (c == '?' || c == ':') {
            if (refused.empty()) refused = Refusal(c, argv[static_cast<std::size_t>(optind - 1)]);
            continue;
        }
        if (c == 'h') ++help;
        else if (c == VersionId) ++version;
        else {
            for (std::size_t i = 0; i < specs.size(); ++i) {
                const int id = specs[i].Short ? specs[i].Short : FirstSpecId + static_cast<int>(i);
                // Stored under the long name whichever form was typed: "-o x" gives {"output",
                // "x"}. Entries are appended, so parsed has to come in empty.
                if (id == c) parsed.Options.emplace_back(specs[i].Name, optarg ? optarg : "");
            }
        }
    }
    // When getopt_long is done it has moved the operands behind the options, so all from optind on
    // are operands, words after "--" included.
    for (int i = optind; i < argc; ++i) parsed.Operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    if (help) {
        std::fputs(program.Help, stdout);
        return FinishOutput(program, 0);
    }
    // Checked after help and before version: a line with a bad option and --version is a usage
    // error, while --help wins over both.
    if (!refused.empty()) return UsageError(program, refused);
    if (version) {
        std::printf("%s (The Quirestack Reader) %s\n", program.Program, READER_VERSION);
        return FinishOutput(program, 0);
    }
    return -1;
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+') ++at;
    // A sign with no digit after it is no number.
    if (at == text.size()) return false;
    int64_t n = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        // Overflow is caught at each digit, since a wrapped n could land between min and max.
        // 9223372036854775808 fails here at its last digit.
        if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, text[at] - '0', &n)) return false;
    }
    if (negative) n = -n;
    if (n < min || n > max) return false;
    value = n;
    return true;
}

bool ParseByteSize(std::string_view text, uint64_t& bytes) {
    int shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K':
        case 'k': shift = 10; break;
        case 'M':
        case 'm': shift = 20; break;
        case 'G':
        case 'g': shift = 30; break;
        default: break;
        }
    }
    if (shift) text.remove_suffix(1);
    int64_t n = 0;
    // The upper bound is shifted down so that the shift back up cannot overflow: with G, n may be
    // at most 8589934591. A minus sign fails the minimum of 1, a plus sign is refused here.
    if (!ParseWholeNumber(text, 1, INT64_MAX >> shift, n) || text[0] == '+') return false;
    bytes = static_cast<uint64_t>(n) << shift;
    return true;
}

bool ParseMemoryLimit(std::string_view text, uint64_t& bytes) {
    // 64M is 67108864 bytes. A refused "32M" has already been stored in bytes, so the caller may
    // use bytes only after true.
    return ParseByteSize(text, bytes) && bytes >= (uint64_t(64) << 20);
}

bool ParseDictSize(std::string_view text, unsigned& bytes) {
    int64_t n = 0;
    if (!ParseWholeNumber(text, 1024, 4096, n) || (n != 1024 && n != 2048 && n != 4096)) return false;
    bytes = static_cast<unsigned>(n);
    return true;
}

int FinishOutput(const TProgramText& program, int code) {
    // Cleared first, so that a reason read after the flush belongs to the flush and not to some
    // earlier call.
    errno = 0;
    std::cout.flush();   // through stdio: the stream shares stdout's buffer
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    // A write that failed earlier may leave nothing for the last flush to fail on; the error marks
    // of stdout and cout still tell of it. errno may then be 0, and the message falls back to "a
    // write failed".
    if (flushed && !std::ferror(stdout) && std::cout.good()) return code;
    std::clearerr(stdout);
    return Failure(program,
                   std::string("cannot write to standard output: ") + (err ? std::strerror(err) : "a write failed"));
}
