// SPDX-License-Identifier: MIT
// The printer's default target: the first printer device that exists,
// else CUPS's lp where it is installed, else none.
#include "platform/dos/printertarget.h"

#include <filesystem>
#include <string>
#include <vector>
#include "tests/dos/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Checks how a default target is chosen from a list of device paths and a PATH string. The test
// builds a small tree of device files and of usable and unusable lp entries, then runs a table of
// cases against it. Both inputs are passed in as arguments, so the expected results name nothing
// outside that tree but the bare lp command.
class PrinterTarget : public TTempDirTest {};

TEST_F(PrinterTarget, TheFirstDeviceThatExistsElseLpElseNone) {
    const std::string lp0 = Dir + "/lp0", usb = Dir + "/usb-lp0", missing = Dir + "/none";
    WriteFile(usb, "");
    fs::create_directories(Dir + "/bin");
    fs::create_directories(Dir + "/plain");
    WriteFile(Dir + "/bin/lp", "#!/bin/sh\n");
    fs::permissions(Dir + "/bin/lp", fs::perms::owner_all);
    WriteFile(Dir + "/plain/lp", "not a program");
    // Readable but not executable, so a file of the right name alone must not be enough.
    fs::permissions(Dir + "/plain/lp", fs::perms::owner_read);
    fs::create_directories(Dir + "/dir/lp");
    struct TCase {
        const char* Name;
        std::vector<std::string> Devices;
        std::string Path, Expected;
    } cases[] = {
        {"the parallel port first", {lp0, usb}, Dir + "/bin", lp0},
        {"else the USB printer", {missing, usb}, Dir + "/bin", usb},
        {"else lp on PATH", {missing, missing}, "/nowhere:" + Dir + "/bin", "|lp"},
        {"an lp that cannot run, or a directory, is none", {missing}, Dir + "/plain:" + Dir + "/dir", ""},
        {"a relative PATH entry is not looked in", {missing}, "bin", ""},
        {"nothing at all", {missing}, "", ""},
    };
    // The table holds paths, not files, so lp0 can be created this late, but it must exist before
    // the loop runs.
    WriteFile(lp0, "");
    fs::current_path(Dir);   // so that "bin" would name Dir/bin
    for (const TCase& c : cases) EXPECT_EQ(dos::ChoosePrinterTarget(c.Devices, c.Path), c.Expected) << c.Name;
}

}   // namespace
