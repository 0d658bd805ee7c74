// SPDX-License-Identifier: MIT
// DOS services on POSIX. Paths are whole POSIX paths ("\" and "/" both
// separate directories); a name is looked up as DOS would, the exact name
// first, else a case-insensitive match of its last part in its directory.
// Failures carry DOS error codes taken from errno:
//   2 file not found (3 when a directory of the path is missing), 3 path not
//   found, 4 too many open files, 5 access denied, 6 invalid handle,
//   100 read failed, 101 write failed (disk full included).
// Device errors (write-protected, not ready, write fault) go first through
// the critical-error handler the framework installs; Cancel gives 150, 152
// or 160.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

enum : int {
    deOk = 0,
    deInvalidFunction = 1,
    deFileNotFound = 2,
    dePathNotFound = 3,
    deTooManyFiles = 4,
    deAccessDenied = 5,
    deInvalidHandle = 6,
    deReadFault = 100,
    deWriteFault = 101,
    deWriteProtected = 150,
    deNotReady = 152,
    dePrinterWriteFault = 160,
    deCollectionOverflow = 213,
};

// The code of the failure errno describes, for an operation on path.
int ErrorFromErrno(int err, std::string_view path = {});

// Resolves a name as DOS would find it: the exact path when it exists, else
// the entry of its directory whose name matches case-insensitively. Returns
// the name unchanged when neither exists (so a create makes it as given).
// Either way every "\" comes back as "/".
std::string ResolveName(std::string_view name);

// Files. Modes as DOS's Reset/Rewrite: read only, read and write, create
// (emptying an existing file). Every call returns a DOS error code (0 on
// success) and never throws.
enum TOpenMode { omRead, omReadWrite, omCreate };
// What an open accepts. fkRegularOnly is the one way to open a file the
// program reads or writes as data (a chapter, the bookmark file, the work
// file, a help file): the open never blocks (it is made with O_NONBLOCK, so
// a FIFO without a writer cannot hold it) and anything but a regular file,
// also behind a symbolic link (a FIFO, a socket, a character or block device
// such as /dev/zero), is refused with 5, access denied, before a byte is
// read or written. fkAny opens whatever the name is; only the printer target
// may rightly be a device or a pipe.
enum TFileKind { fkAny, fkRegularOnly };
class TFile {
public:
    TFile() = default;
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    int Open(std::string_view name, TOpenMode mode, TFileKind kind = fkAny);
    int Read(void* buf, std::size_t count, std::size_t& done);
    int Write(const void* buf, std::size_t count);   // short write is 101
    int Seek(int64_t pos);
    int Size(int64_t& size);
    // Writes what the file holds to the disk before returning (DOS's commit).
    int Commit();
    int Close();
    // Creates a new, empty regular file beside name (in its directory, under
    // a name no other file has), for a file that will replace name by Rename;
    // tempName receives its whole path.
    int CreateBeside(std::string_view name, std::string& tempName);
    // Handle 0, standard input, as a file of its own (closing it leaves
    // standard input open); whatever it is, pipe and terminal included.
    int OpenStandardInput();
    bool IsOpen() const { return Fd >= 0; }
    int Handle() const { return Fd; }

private:
    int Fd = -1;
    bool Device = false;   // a device or pipe: its errors go to the critical prompt
    std::string Path;
};
int Erase(std::string_view name);
// Gives the file from the name to; an existing file to is replaced at once,
// so a reader of it sees the old or the new content, never a part.
int Rename(std::string_view from, std::string_view to);

// The system's own words for the latest failure a call here reported in
// this thread
// ("No space left on device"), as DOS keeps extended error information
// beside the code; "" before any failure.
std::string LastErrorText();

// A directory search with all attribute bits: true when any entry (file,
// directory, anything) has that name. An empty name is never found.
bool FindAny(std::string_view name);
// True when name (looked up as above, links followed) is a directory.
bool IsDirectory(std::string_view name);

// The absolute form of a name against the current directory, "." and ".."
// resolved, case kept.
std::string FullPath(std::string_view name);

// Current directory (one per process).
std::string GetCurDir();
int ChDir(std::string_view dir);   // DOS error code

std::string GetEnv(std::string_view name);
std::string ProgramPath();   // /proc/self/exe, "" when it cannot be read
struct TDosVersion {
    uint8_t Major, Minor;
};
TDosVersion DosVersion();   // the kernel's release
// The major and minor number of a kernel release such as "6.1.0-18-amd64".
TDosVersion ParseKernelRelease(std::string_view release);

// Stops the program as a job is stopped (SIGTSTP, as Ctrl-Z does in a
// shell): the terminal driver gives the terminal back first and takes it
// again, repainting, when the shell continues the job (fg). Returns then.
void StopProgram();

// The run-time stop: restores the terminal (through the hook the framework
// installs), writes "Runtime error N" and a line end to standard error and
// exits with N.
[[noreturn]] void RunError(int code);
using TRestoreHook = void (*)();
void SetRestoreHook(TRestoreHook hook);
// A checked operation: a non-zero code makes the run-time stop.
inline void Check(int code) {
    if (code != 0) RunError(code);
}

// The critical-error handler: given the error's text ("Disk is
// write-protected", "Device not ready", "Printer write fault"), returns true
// to retry, false to cancel. Without a handler every device error cancels.
using TCriticalHandler = bool (*)(std::string_view message);
void SetCriticalHandler(TCriticalHandler handler);
// The busy handler, called every 50 ms or so while a device keeps the
// program waiting (a printer that takes no data): it keeps the clock going
// and reads the keyboard, and returns false when the user asked to stop.
using TBusyHandler = bool (*)();
void SetBusyHandler(TBusyHandler handler);

}   // namespace dos
