// SPDX-License-Identifier: MIT
// The reader in a pseudo-terminal on a book of the test's own, printing to
// the file "lpt1.prn" beside it with its status read from "status" (or
// from a status server), and the bytes a printer must get for it.
#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "tests/book_e2e/bookfixture.h"

class PrintRun : public BookRun {
protected:
    void SetUp() override;

    // Chapters 0 to last, chapter n of lines "chapter n line k" (first line
    // "CHAPTER n"); written into dir (Dir when empty).
    void WriteBook(int last, int lines = 20, const std::filesystem::path& dir = {}) const;
    // Starts the reader on the book with the printer as given (the file
    // target and the status file by default).
    void StartPrinting(const std::string& target = "", const std::string& status = "",
                       const std::vector<std::string>& env = {});
    void Status(const std::string& text) const;
    std::string Printed(const std::string& name = "lpt1.prn") const;
    // Waits until the printer file ends with the end of a job.
    bool WaitJobEnd(const std::string& name = "lpt1.prn", int ms = 10000);

    std::string StatusPath() const { return (Dir / "status").string(); }
};

// What a printer gets for these chapter files printed in one job from page
// firstPage: each file's header and lines (55 a page), then the form feed
// and line end that end the job.
std::string ExpectedJob(const std::vector<std::filesystem::path>& chapters, int firstChapter, int firstPage = 1);

// Answers the reader's status reads through a FIFO, one answer for each
// read, and counts the reads that took their answer, so the printer can
// change its state after an exact number of lines.
class TStatusServer {
public:
    TStatusServer(std::filesystem::path fifo, std::function<std::string(int read)> answer);
    ~TStatusServer();
    int Reads() const { return Served; }

private:
    void Run();
    std::filesystem::path Fifo;
    std::function<std::string(int)> Answer;
    std::atomic<int> Served{0};
    std::atomic<bool> Stop{false};
    std::thread Thread;
};
