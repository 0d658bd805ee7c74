// SPDX-License-Identifier: MIT
// The printer output, DOS's "LPT1". Its target, as Open (at start-up) or
// the start of a job finds it:
//   - READER_LPT1="|command": a pipe into /bin/sh -c command (a CUPS queue:
//     "|lp -o raw"); the command's own output goes to /dev/null so it cannot
//     write over the screen. One command serves one print job: it is started
//     by the job's first byte and EndJob closes its pipe and waits for it,
//     so a spooler prints each job at once;
//   - READER_LPT1=path: that device or file; a file is appended to, so
//     nothing printed before is lost;
//   - otherwise the default target (printertarget.h): /dev/lp0, else
//     /dev/usb/lp0, whichever exists, else "|lp" where CUPS's lp is
//     installed; else none, which is no error.
// Bytes pass unchanged and reach the target at the end of every Write.
// A device or file target that is not open is opened afresh by StartJob, so
// a printer switched on later, or a directory made since, serves the next
// job; one that cannot be opened is the job's to report. The open never
// blocks: a FIFO nobody reads fails at once (ENXIO).
// Writes never block: the target is written as far as it takes bytes now,
// and while it takes none the program's busy handler keeps the clock and
// the keyboard going (Esc there ends the job). A target that takes nothing
// for NoDataMs is asked about at the critical-error prompt as "The printer
// target X takes no data"; every other failure of a Write (EIO, EPIPE,
// ENOSPC and the rest) as "Printer write fault". Retry reopens a missing
// target and writes what is left; Cancel gives 160 and LastFault keeps the
// reason. A command is started once a job: a retry writes to the same one,
// and once it has ended a retry fails again (EPIPE). A command that has not
// ended NoDataMs after its input was closed is asked about the same way;
// Cancel stops it (SIGTERM, then SIGKILL). A device or file target stays
// open from job to job until a job fails (AbandonJob); every target is
// known to the printer status service.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/process/child.h"
#include "platform/pc/printer.h"

namespace dos {

class TPrinterOut {
public:
    TPrinterOut() = default;
    ~TPrinterOut();
    TPrinterOut(const TPrinterOut&) = delete;
    TPrinterOut& operator=(const TPrinterOut&) = delete;

    int Open();   // DOS error code of an explicit target
    // The start of a print job: the target opened when it is not. 0, or the
    // errno why an explicit target cannot be opened (no target and no
    // printer device found is no error: the status then says off line).
    int StartJob();
    int Write(const void* buf, std::size_t count);
    int Write(std::string_view text) { return Write(text.data(), text.size()); }
    int Close();   // waits for a pipe's command to end
    // The end of a print job: a pipe's command gets the end of its input and
    // is waited for. Its exit code is the result (128 + the signal that
    // ended it); 0 for other targets and for a job that wrote nothing.
    int EndJob();
    // A job given up after a failed write: the target is closed (a pipe's
    // command stopped), so that the next job opens it afresh.
    void AbandonJob();
    // The errno of the latest failed Write.
    int LastFault() const { return Fault; }
    // The target as the user named it (READER_LPT1, "|command" for a
    // pipe) or the printer device found; "" when there is none.
    const std::string& TargetName() const { return Name; }
    pc::TPrinterTarget Kind() const { return Target; }
    const std::string& Command() const { return PipeCommand; }

    static constexpr int NoDataMs = 10000;

private:
    static constexpr int BusyStepMs = 50;   // the clock and the keyboard are seen to this often
    int OpenTarget();   // errno of an explicit target's failure, 0 otherwise
    int Reach();   // the target open for a write, or the errno why not
    // Writes on from done: 0, ETIMEDOUT after NoDataMs without a byte taken,
    // ECANCELED when the user ended the job, or the write's errno.
    int Push(const void* buf, std::size_t count, std::size_t& done);
    bool TakesNoData() const;   // asks at the prompt: true for Retry
    void Drop();   // closes the target, stops a command
    int Fd = -1;   // a command's input pipe belongs to Runner
    std::unique_ptr<TChild> Runner;   // the job's command
    bool Started = false;   // this job's command has been started
    int Fault = 0;
    std::string Name;
    std::string PipeCommand;
    pc::TPrinterTarget Target = pc::ptNone;
};

extern TPrinterOut PrinterOut;

}   // namespace dos
