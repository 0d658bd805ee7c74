// SPDX-License-Identifier: MIT
// The command line of every program of ours, read alike with glibc's
// getopt_long: long options as --name=value or --name value, "--" ends the
// options, -h and --help print the help text on standard output and
// --version the program's version (exit 0), and an operand may come before
// or after the options. Every error is one line "PROGRAM: message" on
// standard error: 2 for a usage error (with a hint to try --help), 1 for a
// failure, with names from outside made safe for the terminal
// (platform/text/escaped.h). Numbers are taken only whole ("12abc" is
// refused).
//
// Standard output is checked at the end (FinishOutput): a write that
// failed (a full disk, /dev/full, a closed pipe when SIGPIPE is ignored)
// is reported and the exit code becomes 1, as cat does.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TOptionSpec {
    const char* Name;   // the long name, without "--"
    char Short;   // a one-letter form such as 'o', 0 for none
    bool TakesValue;
};

struct TProgramText {
    const char* Program;   // "bookmake": the prefix of every message
    const char* Help;   // what -h and --help print, usage first
};

// What a command line held: the options met, in order, by name (the value
// "" for one that takes none), then the operands.
struct TParsedLine {
    std::vector<std::pair<std::string, std::string>> Options;
    std::vector<std::string> Operands;
};

// Reads argv. Returns -1 to go on with parsed; otherwise the exit code:
// 0 after --help or --version, 1 when that could not be written, 2 after
// an unknown option or a missing value was reported.
int ParseCommandLine(const TProgramText& program, const std::vector<TOptionSpec>& specs,
                     const std::vector<std::string>& args, TParsedLine& parsed);
// argv less its first word.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

// A usage error: "PROGRAM: message" and "Try 'PROGRAM --help'." on standard
// error. Returns 2.
int UsageError(const TProgramText& program, const std::string& message);
// A failure: "PROGRAM: message". Returns 1.
int Failure(const TProgramText& program, const std::string& message);

// The whole of text as a decimal number from min to max; false for
// anything else (a sign where min is 0, blanks, "12abc", an overflow).
bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value);
// A size in bytes, or with K, M or G (powers of 1024): "4G", "700M",
// "1048576". False for anything else, 0 and an overflow among them.
bool ParseByteSize(std::string_view text, uint64_t& bytes);

// The memory limit of --max-memory (bookmake's, and the reader's for a
// document): a byte size of at least 64M. False for anything else, when
// MemoryLimitHint says what is taken.
bool ParseMemoryLimit(std::string_view text, uint64_t& bytes);
inline constexpr char MemoryLimitHint[] = "--max-memory takes a size of at least 64M, such as 4G or 700M";
// The dictionary size of --dict (bookmake's and bookpack's): 1024, 2048 or
// 4096 bytes. False for anything else.
bool ParseDictSize(std::string_view text, unsigned& bytes);

// Flushes standard output and returns code, or 1 after "PROGRAM: cannot
// write to standard output: REASON" when a write to it has failed.
int FinishOutput(const TProgramText& program, int code);
