// SPDX-License-Identifier: MIT
// bookpack: implodes chapter files for a compressed book, explodes them back,
// or checks them.
//
//   bookpack [--ascii|--binary] [--dict 1024|2048|4096] [--check] [-o DIR] FILE...
//   bookpack --expand [--check] [-o DIR] FILE...
//
// Each FILE is replaced by its imploded (with --expand: exploded) form, or
// written under its own name into DIR. --check writes nothing: it implodes
// each FILE and explodes the result again to compare it with the text (with
// --expand: it explodes each FILE and says whether it is whole). Every
// imploded result is exploded again and compared before it is written.
// A FILE that is a whole imploded chapter already is not imploded again:
// bookpack says so and counts it failed; --check says "already imploded"
// and counts it well. Files are read and written a block at a time, so
// memory stays the same however large a chapter is.
// Exit code 0 when every file went well, 1 when some file did not (each
// named on standard error; the others are still done), 2 for a usage error.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include "platform/dcl/dcl.h"
#include "platform/dos/process/endingsignals.h"
#include "tools/bookpack/packstreams.h"
#include "tools/common/commandline.h"
#include "tools/common/toolfiles.h"

namespace {

const char Help[] =
    "usage: bookpack [--ascii|--binary] [--dict 1024|2048|4096] [--check] [-o DIR] FILE...\n"
    "       bookpack --expand [--check] [-o DIR] FILE...\n"
    "\n"
    "Implodes chapter files for a compressed book, each in its own place or into DIR.\n"
    "\n"
    "  --ascii, --binary  the literal coding (ASCII unless given)\n"
    "  --dict N           the dictionary size: 1024, 2048 or 4096 bytes (4096)\n"
    "  --expand           explode the files back instead\n"
    "  --check            write nothing: check the round trip (with --expand,\n"
    "                     that each file is whole)\n"
    "  -o, --output DIR   write the results into DIR under their own names\n"
    "  -h, --help         this text;  --version  the version\n"
    "\n"
    "Exit code 0 when every file went well, 1 when some did not, 2 for a usage error.\n";

const TProgramText Program{"bookpack", Help};

struct TOptions {
    unsigned Coding = dcl::dcAscii;
    unsigned Dict = 4096;
    bool Expand = false;
    bool Check = false;
    std::string OutDir;
    std::vector<std::string> Files;
};

const char* Damage(unsigned code) {
    switch (code) {
    case dcl::dcInvalidDictionary: return "its dictionary size byte is not 4, 5 or 6";
    case dcl::dcInvalidCoding: return "its literal coding byte is not 0 or 1";
    case dcl::dcTooShort: return "it is too short";
    default: return "its coded data is damaged or cut short";
    }
}

std::string Target(const TOptions& o, const std::string& file) {
    if (o.OutDir.empty()) return file;
    const std::size_t slash = file.find_last_of('/');
    return o.OutDir + "/" + (slash == std::string::npos ? file : file.substr(slash + 1));
}

// One file; false after its message. The file is read a block at a time
// and the result written so, however large either is.
bool Pack(const TOptions& o, const std::string& file) {
    auto fail = [&](const std::string& message) { return Failure(Program, message) == 0; };
    const std::string target = Target(o, file);
    TPackOutput output;
    TPackOutput* out = o.Check ? nullptr : &output;
    std::string error;
    TPackResult r;
    if (o.Expand) {
        if (out && !out->Create(target, FileMode(file), error)) return fail(error);
        r = ExplodeFile(file, out);
    } else {
        // A chapter imploded already is not imploded twice.
        r = ExplodeFile(file, nullptr);
        if (r.Error.empty() && r.Code == dcl::dcOk) {
            if (!o.Check) return fail(file + " is already imploded");
            std::cout << file << ": already imploded, whole, " << r.In << " -> " << r.Out << " bytes\n";
            return true;
        }
        if (r.Error.empty()) {
            if (out && !out->Create(target, FileMode(file), error)) return fail(error);
            r = ImplodeFile(file, o.Coding, o.Dict, out);
        }
    }
    if (dos::EndingSignal() != 0) return false;   // the output not committed goes with it
    if (!r.Error.empty()) return fail(r.Error);
    if (o.Expand && r.Code != dcl::dcOk) return fail(file + " is not a whole imploded file: " + Damage(r.Code));
    if (!o.Expand && r.Code != dcl::dcOk) return fail(file + ": implode refused it");
    if (!o.Expand && !r.Same) return fail(file + ": the imploded form does not expand to the text");
    if (o.Check) {
        std::cout << file << ": " << (o.Expand ? "whole, " : "round trip ok, ") << r.In << " -> " << r.Out
                  << " bytes\n";
        return true;
    }
    if (!out->Commit(error)) return fail(error);
    return true;
}

// -1 to go on, else the exit code after the message.
int Parse(int argc, char** argv, TOptions& o) {
    TParsedLine line;
    const int code = ParseCommandLine(Program,
                                      {{"ascii", 0, false},
                                       {"binary", 0, false},
                                       {"expand", 0, false},
                                       {"check", 0, false},
                                       {"dict", 0, true},
                                       {"output", 'o', true}},
                                      ArgumentsOf(argc, argv), line);
    if (code >= 0) return code;
    for (const auto& [name, value] : line.Options) {
        if (name == "ascii") o.Coding = dcl::dcAscii;
        else if (name == "binary") o.Coding = dcl::dcBinary;
        else if (name == "expand") o.Expand = true;
        else if (name == "check") o.Check = true;
        else if (name == "output") o.OutDir = value;
        else if (name == "dict") {
            if (!ParseDictSize(value, o.Dict))
                return UsageError(Program, "the dictionary size is 1024, 2048 or 4096, not " + value);
        }
    }
    if (line.Operands.empty()) return UsageError(Program, "no FILE given");
    o.Files = line.Operands;
    return -1;
}

}   // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (const int code = Parse(argc, argv, o); code >= 0) return code;
    dos::CatchEndingSignals();
    bool ok = true;
    for (const std::string& f : o.Files) {
        ok = Pack(o, f) && ok;
        if (dos::EndingSignal() != 0) dos::EndByEndingSignal();
    }
    return FinishOutput(Program, ok ? 0 : 1);
}
