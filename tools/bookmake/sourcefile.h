// SPDX-License-Identifier: MIT
// The file a book is made of, as MakeBook needs it: a regular file it can
// read from the start twice and hand to pandoc by name.
//   - A named file is read where it is.
//   - "-" is standard input, copied whole into a scratch file first.
//   - A file (or standard input) compressed with gzip, bzip2 or xz, known
//     by its first bytes whatever its name, is expanded into a scratch file
//     (concatenated streams too, as the tools write them). The name its
//     kind is told by drops the compression's suffix, so manual.html.gz is
//     read as HTML; standard input has no name, so its content says what
//     it is, plain text unless it shows otherwise. What expands past 8 GiB,
//     more than any book holds, is refused before it fills the disk.
// Scratch files go to a directory of their own in $TMPDIR (else /tmp),
// removed with this object. A stop signal ends the copying at the next
// block.
#pragma once
#include <string>

class TSourceFile {
public:
    TSourceFile() = default;
    ~TSourceFile();
    TSourceFile(const TSourceFile&) = delete;
    TSourceFile& operator=(const TSourceFile&) = delete;

    // False with error set to a sentence fragment ("cannot read X: ...").
    bool Open(const std::string& name, std::string& error);
    // The regular file to read.
    const std::string& Path() const { return ReadPath; }
    // The name that tells the document's kind: "" for standard input.
    const std::string& KindName() const { return Kind; }
    // The document as messages name it: its name, or "standard input".
    const std::string& Shown() const { return Display; }

private:
    std::string ReadPath, Kind, Display, Scratch;
};
