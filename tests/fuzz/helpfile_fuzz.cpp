// SPDX-License-Identifier: MIT
// The help file reader and the topic layout on any bytes: every topic of
// the index is read and laid out at a few widths, its lines and its
// cross-references' places walked. The bytes go through a real file, as the
// reader only reads streams.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include "platform/tv/help/helpfile.h"

namespace {

// The one scratch file of this process, removed when it ends.
struct TScratch {
    std::string Name =
        (std::filesystem::temp_directory_path() / ("helpfile_fuzz." + std::to_string(getpid()) + ".HLP")).string();
    ~TScratch() { std::remove(Name.c_str()); }
};

const std::string& FuzzFile() {
    static const TScratch scratch;
    return scratch.Name;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& name = FuzzFile();
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    THelpFile file(new TDosStream(name, stOpenRead));
    // The contexts in the index, and one past it.
    const std::size_t contexts = std::min<std::size_t>(file.Index.size() + 1, 64);
    for (std::size_t c = 0; c < contexts; ++c) {
        auto topic = file.GetTopic(static_cast<uint16_t>(c));
        for (int width : {1, 7, 40, 78}) {
            topic->SetWidth(width);
            std::size_t total = 0;
            for (int line = 0; line < topic->NumLines(); ++line) total += topic->GetLine(line).size();
            if (total > topic->Text().size()) __builtin_trap();
            for (std::size_t i = 0; i < topic->CrossRefs().size(); ++i) {
                int line = 0, column = 0;
                topic->CrossRefPlace(static_cast<int>(i), line, column);
                if (line < 0 || line >= topic->NumLines()) __builtin_trap();
                topic->CrossRefAt(topic->LineStart(line) + column);
            }
        }
    }
    return 0;
}
