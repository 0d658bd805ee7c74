// SPDX-License-Identifier: MIT
#include "tools/bookpack/packstreams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/dcl/dcl.h"
#include "platform/dos/process/endingsignals.h"
#include "platform/dos/process/threadpipe.h"

namespace {

// Runs the dcl coder over files through callbacks that share a job struct. Exploding is one pass
// on the calling thread. Imploding uses two: a second thread implodes the file and sends the
// result to the output and into a pipe, while the calling thread explodes the pipe's bytes and
// compares them with its own reading of the file. The output is left uncommitted, so the caller
// can look at the result first.
constexpr std::size_t BufferSize = 256 * 1024;

// Either entry's side that reads the file: its bytes out to the output and,
// imploding, to the check too.
struct TPackJob {
    TPackInput* In;
    TPackOutput* Out;
    TPackResult* Result;
    dos::TThreadPipe* Check = nullptr;   // imploding: the bytes made, to the check
};

// The callback can only return a count, so a failed read looks like the end of the input; the
// reason stays in TPackInput::Error, which the entry functions look at afterwards.
unsigned int ReadInput(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TPackJob*>(param);
    const long n = job->In->Read(buf, *size);
    if (n < 0) return 0;
    job->Result->In += static_cast<uint64_t>(n);
    return static_cast<unsigned int>(n);
}

void WriteOutput(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TPackJob*>(param);
    // Counted before the test of Out, so a run that writes nothing still reports its size.
    job->Result->Out += *size;
    if (job->Out) job->Out->Write(buf, *size);
}

}   // namespace

bool TPackInput::Open(const std::string& path, std::string& error) { return OpenToolInput(File, path, error); }

long TPackInput::Read(char* buf, unsigned size) {
    if (!Error.empty()) return -1;
    // A stop signal reads as the end of the file, which lets the coder wind up by itself; the
    // caller must ask for the signal before it believes the result.
    if (dos::EndingSignal() != 0) return 0;
    std::size_t done = 0;
    if (File.Read(buf, size, done) != dos::deOk) {
        Error = dos::LastErrorText();
        return -1;
    }
    return static_cast<long>(done);
}

bool TPackOutput::Create(const std::string& path, unsigned mode, std::string& error) {
    Buffer.clear();
    Buffer.reserve(BufferSize);
    return File.Create(path, mode, error);
}

bool TPackOutput::Flush() {
    const bool ok = File.Write(Buffer);
    Buffer.clear();
    return ok;
}

bool TPackOutput::Write(const char* buf, unsigned size) {
    // With 260,000 bytes held, 4,096 more would pass 262,144, so the held ones go out first. This
    // also keeps the order when a large piece bypasses Buffer below.
    if (Buffer.size() + size > BufferSize && !Flush()) return false;
    if (size >= BufferSize) return File.Write(std::string_view(buf, size));
    Buffer.append(buf, size);
    return true;
}

bool TPackOutput::Commit(std::string& error) {
    Flush();
    return File.Commit(error);
}

TPackResult ExplodeFile(const std::string& path, TPackOutput* out) {
    TPackResult result;
    TPackInput in;
    if (!in.Open(path, result.Error)) return result;
    TPackJob job{&in, out, &result};
    auto work = std::make_unique<dcl::TWorkArea>();
    result.Code = dcl::ExplodeStream(ReadInput, WriteOutput, work->Bytes, &job);
    // A read error outranks Code, which would only show the data as cut short.
    if (!in.Error.empty()) result.Error = "cannot read " + path + ": " + in.Error;
    return result;
}

namespace {

void WriteImploded(char* buf, unsigned int* size, void* param) {
    WriteOutput(buf, size, param);
    auto* job = static_cast<TPackJob*>(param);
    // The check's side has gone (it found a difference): the rest is not sent.
    if (job->Check && !job->Check->Write(buf, *size)) job->Check = nullptr;
}

// The check's side: the imploded bytes from the pipe, exploded and
// compared with the input read once more.
struct TCheckJob {
    dos::TThreadPipe* Pipe = nullptr;
    // Opened separately from the imploder's input, since the two threads read at different
    // positions.
    TPackInput Text;
    bool Same = true;
    char Expected[64 * 1024];
};

unsigned int ReadPipe(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TCheckJob*>(param);
    const long n = job->Pipe->Read(buf, *size);
    return n > 0 ? static_cast<unsigned int>(n) : 0;
}

void CompareExploded(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TCheckJob*>(param);
    // Goes in pieces of Expected's size: 100,000 bytes are compared as 65,536 and 34,464. After
    // the first difference later calls do nothing.
    for (unsigned done = 0; job->Same && done < *size;) {
        const unsigned want = std::min<unsigned>(*size - done, sizeof job->Expected);
        unsigned got = 0;
        while (got < want) {
            const long n = job->Text.Read(job->Expected + got, want - got);
            if (n <= 0) break;
            got += static_cast<unsigned>(n);
        }
        if (got != want || std::memcmp(job->Expected, buf + done, want) != 0) job->Same = false;
        done += want;
    }
}

}   // namespace

TPackResult ImplodeFile(const std::string& path, unsigned coding, unsigned dictionary, TPackOutput* out) {
    TPackResult result;
    TPackInput in;
    auto check = std::make_unique<TCheckJob>();
    if (!in.Open(path, result.Error) || !check->Text.Open(path, result.Error)) return result;
    dos::TThreadPipe pipe;
    if (pipe.Error() != 0) {
        result.Error = "cannot check " + path + ": " + std::strerror(pipe.Error());
        return result;
    }
    TPackJob implode{&in, out, &result, &pipe};
    check->Pipe = &pipe;

    std::thread imploder([&] {
        result.Code = dcl::ImplodeStream(ReadInput, WriteImploded, &implode, coding, dictionary);
        // Gives the reading side its end; without it the explode or the drain would wait forever.
        pipe.CloseWrite();
    });
    auto work = std::make_unique<dcl::TWorkArea>();
    const unsigned back = dcl::ExplodeStream(ReadPipe, CompareExploded, work->Bytes, check.get());
    // What the explode left unread is drained, so the imploder never waits on the pipe.
    char drain[4096];
    while (pipe.Read(drain, sizeof drain) > 0) {
    }
    // Code, In and Out are set on the other thread, so result is read only after this.
    imploder.join();
    char extra;
    // The last read catches an exploded form that is too short: if 990 bytes match a text of
    // 1,000, Same is still true but a byte is left.
    result.Same = back == dcl::dcOk && check->Same && check->Text.Read(&extra, 1) == 0;
    if (!in.Error.empty()) result.Error = "cannot read " + path + ": " + in.Error;
    return result;
}
