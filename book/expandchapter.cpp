#include "book/expandchapter.h"

#include <cstring>
#include "book/paths.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/pc/video.h"

namespace {

// The library hands its routines a parameter, so the two files and what
// went wrong with them travel there rather than in globals.
struct TExpansion {
    dos::TFile CompressedFile;
    dos::TFile WorkFile;
    int ReadError = 0;
    int WriteError = 0;
};

dcl::TWorkArea ExplodeWorkArea;

// The read routine: at most *size bytes of the chapter, 0 at its end. After
// a failed write it gives no more, which ends the expansion at once.
unsigned int ReadCompressed(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpansion*>(param);
    if (x->ReadError || x->WriteError) return 0;
    pc::FlushScreenIfDue();   // the loading notice, once the expansion takes long
    std::size_t got = 0;
    x->ReadError = x->CompressedFile.Read(buffer, *size, got);
    return static_cast<unsigned int>(got);
}

// The write routine: appends the bytes to the work file; the first failure
// is kept and later bytes are dropped.
void WriteExpanded(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpansion*>(param);
    if (x->WriteError == 0 && *size > 0) x->WriteError = x->WorkFile.Write(buffer, *size);
}

}  // namespace

TExpandResult ExpandChapter(std::string& fileName) {
    const std::string workName = FullName(WorkFileName);
    const std::string tempName = workName + ".$$$";
    const std::string chapter = fileName;
    fileName = workName;

    TExpansion x;
    if (x.CompressedFile.Open(chapter, dos::omRead, dos::fkRegularOnly) != 0) return erCannotOpen;
    if (dos::FindAny(tempName)) dos::Erase(tempName);   // left by a run that was stopped
    if (x.WorkFile.Open(tempName, dos::omCreate, dos::fkRegularOnly) != 0) return erCannotOpen;

    std::memset(ExplodeWorkArea.Bytes, 0, sizeof ExplodeWorkArea.Bytes);
    const unsigned code = dcl::ExplodeStream(ReadCompressed, WriteExpanded, ExplodeWorkArea.Bytes, &x);
    x.CompressedFile.Close();
    if (x.WorkFile.Close() != 0 && x.WriteError == 0) x.WriteError = dos::deWriteFault;

    if (x.WriteError || code == dcl::dcNoLibrary) {
        dos::Erase(tempName);
        return x.WriteError ? erCannotWrite : erCannotOpen;
    }
    if (dos::Rename(tempName, workName) != 0) {
        dos::Erase(tempName);
        return erCannotOpen;
    }
    return code == dcl::dcOk && x.ReadError == 0 ? erExpanded : erDamaged;
}
