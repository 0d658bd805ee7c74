// SPDX-License-Identifier: MIT
// Documents of the shapes people have (HTML pages of documentation
// generators, EPUBs with a file per chapter, DOCX and ODT made by pandoc),
// made into books: the chapters are where the document has them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/text/unicode.h"
#include "tools/bookmake/convert.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// A ZIP of stored entries: enough for an EPUB made by hand.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // One entry per byte value, for the reflected CRC-32 that ZIP uses. For i = 128 seven shifts
    // bring the bit down to 1, and the eighth step gives 0xEDB88320 itself.
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    // Appends the low bytes of v, least significant first, as ZIP stores its numbers: 0x04034b50
    // in 4 bytes becomes 50 4B 03 04, which begins with "PK".
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // One pass over the entries fills both strings: zip takes each local header and its data,
    // central the matching directory record, which has to come after the last entry.
    std::string zip, central;
    for (const auto& entry : entries) {
        const std::string& name = entry.first;
        const std::string& data = entry.second;
        // ZIP's CRC starts with all bits set and is inverted at the end. Without either step a
        // reader would find a mismatch with the data.
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
        crc ^= 0xFFFFFFFFu;
        // Taken before the local header is appended, because the directory record must point at
        // the header's first byte and not at the data.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // The local header and the directory record share most fields in the same order, so one
        // lambda writes both. The directory record adds a version field in front and the fields
        // after the name and extra lengths.
        auto header = [&](std::string& out, bool inCentral) {
            le(out, inCentral ? 0x02014b50 : 0x04034b50, 4);
            if (inCentral) le(out, 20, 2);
            le(out, 20, 2);
            le(out, 0, 2);   // flags
            le(out, 0, 2);   // stored
            le(out, 0, 4);   // time and date
            le(out, crc, 4);
            // Compressed and uncompressed size, equal because the entries are stored. The fields
            // have 32 bits, so an entry must stay below 4 GiB.
            le(out, static_cast<uint32_t>(data.size()), 4);
            le(out, static_cast<uint32_t>(data.size()), 4);
            le(out, static_cast<uint32_t>(name.size()), 2);
            le(out, 0, 2);
            if (inCentral) {
                // Comment length, disk number and internal attributes, then four bytes of external
                // attributes. All are zero here, but the offset is read at a fixed place after
                // them.
                le(out, 0, 2);
                le(out, 0, 2);
                le(out, 0, 2);
                le(out, 0, 4);
                le(out, offset, 4);
            }
            out += name;
        };
        header(zip, false);
        zip += data;
        header(central, true);
    }
    // The end record needs the place where the directory starts, so it is noted before central is
    // appended.
    const uint32_t at = static_cast<uint32_t>(zip.size());
    zip += central;
    le(zip, 0x06054b50, 4);
    // Two 16-bit disk numbers, both zero, written as one field. The entry count follows twice, for
    // this disk and for the whole archive, in 16 bits each, so at most 65,535 entries fit.
    le(zip, 0, 4);
    le(zip, static_cast<uint32_t>(entries.size()), 2);
    le(zip, static_cast<uint32_t>(entries.size()), 2);
    le(zip, static_cast<uint32_t>(central.size()), 4);
    le(zip, at, 4);
    le(zip, 0, 2);
    return zip;
}

// An EPUB whose spine is the given XHTML bodies, one file each.
std::string Epub(const std::string& title, const std::vector<std::string>& bodies) {
    std::string manifest, spine;
    // An EPUB wants mimetype as its first entry, uncompressed. The order of this list is the order
    // in the archive, so anything added must go behind it.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
         "<rootfiles><rootfile full-path=\"content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
         "</container>"}};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The same id ties the three places together: c1 is the manifest item, the spine reference
        // and, with .xhtml, the file name. The spine order is therefore the order of bodies.
        const std::string id = "c" + std::to_string(i + 1);
        manifest += "<item id=\"" + id + "\" href=\"" + id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
        entries.push_back({id + ".xhtml",
                           "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                           "<title>" +
                               id + "</title></head><body>" + bodies[i] + "</body></html>"});
    }
    // The package can be written only after the loop has filled manifest and spine. Position 2
    // puts it behind mimetype and the container. Title and bodies go in unescaped, so callers must
    // pass well-formed XHTML.
    entries.insert(entries.begin() + 2,
                   {"content.opf",
                    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
                    "unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                    "<dc:identifier id=\"id\">shape</dc:identifier><dc:title>" +
                        title +
                        "</dc:title>"
                        "<dc:language>en</dc:language></metadata><manifest>" +
                        manifest + "</manifest><spine>" + spine + "</spine></package>"});
    return StoredZip(entries);
}

// Its last word, "incididunt.", is what some cases below expect at the end of a book's last
// chapter. A change here must be made there too.
const std::string Filler =
    "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt.</p>";
// Gives a section n paragraphs of length, for the tests where the length of a section matters to
// how a document is divided.
std::string Fill(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Filler;
    return s;
}
// A navigation line as Texinfo pages carry it. The text "Next:" stands nowhere else in the
// documents of the first test, so finding it in a book shows that a panel was not dropped.
const std::string Nav =
    "<div class=\"nav-panel\"><p>Next: <a href=\"#b\">Tides</a>, Previous: <a href=\"#a\">Top</a>, "
    "Up: <a href=\"#Top\">Top</a> [<a href=\"#toc\">Contents</a>]</p></div>";
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// The metadata is part of the expectation: the list of two authors must appear as two names, and
// 2026-12-21 as "21 December 2026" on the front page.
const char ThreeChapters[] =
    "---\ntitle: The Salt Road\nauthor: [Ines Varga, Tom Hale]\ndate: 2026-12-21\n---\n\n"
    "# Salt\n\nSalt came first.\n\n# Mules\n\nMules carried it.\n\n# Coast\n\nThe coast at last.\n";

// The tests write a document, have Made turn it into a book of its own directory, and compare the
// chapters. Chapter 0 is the front with title and contents, so text chapter n of a document is at
// index n.
class BookShapes : public ToolTest {
protected:
    // The book's chapter files, in order, as text with LF ends, without a UTF-8 chapter's mark.
    std::vector<std::string> Chapters(const std::string& book) const {
        std::vector<std::string> out;
        for (int i = 0;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/GLIMWORT.%03d", i);
            // The first missing number ends the list, so a gap would hide the chapters behind it,
            // and a book that does not exist gives an empty list.
            if (!fs::exists(Dir / (book + name))) return out;
            std::string text = Read(book + name), lf;
            // rfind with position 0 can match only at the start, so it tests for a prefix. A mark
            // further inside the text would stay and fail a comparison.
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            for (char c : text)
                if (c != '\r') lf += c;
            out.push_back(lf);
        }
    }
    // The chapters of the book bookmake makes of file (none when it fails).
    std::vector<std::string> Made(const std::string& file, const std::string& options = "") {
        // The options are put directly in front of -o, so a caller must end them with a space, as
        // in "--width 40 ".
        const TToolResult r = Run(BOOKMAKE_PATH, options + "-o book-" + file + " " + file);
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and this method
        // has one to return. After a failure the empty list makes the caller's own checks fail.
        EXPECT_EQ(r.Code, 0) << r.Output;
        return r.Code == 0 ? Chapters("book-" + file) : std::vector<std::string>{};
    }
    // Skips blank lines and indentation, so a centred title compares equal to its bare text: "\n\n
    // Lamps\nLamps burn" gives "Lamps". Text without a line end is taken to its end, and spaces
    // after the words are kept.
    static std::string FirstLine(const std::string& text) {
        const std::size_t start = text.find_first_not_of(" \n");
        return start == std::string::npos ? "" : text.substr(start, text.find('\n', start) - start);
    }
    // A directory is listed in no particular order, so the result serves only to ask whether some
    // words are in the book, not where. Line ends are left in, so words broken across two lines
    // are not found.
    std::string AllBytes(const std::string& book) const {
        std::string all;
        for (const auto& e : fs::directory_iterator(Dir / book)) all += Read(book + "/" + e.path().filename().string());
        return all;
    }
};

TEST_F(BookShapes, EachShapeDividesWhereItsChaptersAre) {
    Write("three.md", ThreeChapters);
    // Both files come from the same Markdown, so the two cases below expect the same book. ASSERT,
    // as there is nothing to convert if pandoc fails.
    ASSERT_EQ(Run("pandoc", "-s three.md -o three.docx").Code, 0);
    ASSERT_EQ(Run("pandoc", "-s three.md -o three.odt").Code, 0);
    // The only h1 repeats the page title, so the chapters have to be found one level lower, at h2.
    // The text before the first h2 belongs to the front, and the h3 stays inside Lenses.
    Write("titleh1.html", Page("Lighthouse Notes",
                               "<h1>Lighthouse Notes</h1><p>A preface without heading.</p>"
                               "<h2>Lamps</h2><p>Lamps burn oil.</p>" +
                                   Fill(3) + "<h2>Lenses</h2><p>Lenses bend light.</p>" + Fill(3) +
                                   "<h3>Fresnel</h3><p>Rings of glass.</p>"
                                   "<h2>Keepers</h2><p>Keepers trim wicks.</p>" +
                                   Fill(3)));
    // The title stands in a first h1 and a second h1 says only "Top"; neither may become a
    // chapter. Section 2.1 must stay within chapter 2.
    Write("texinfo.html",
          Page("Harbour Manual",
               "<h1 class=\"settitle\">Harbour Manual</h1><div class=\"top-level-extent\" id=\"Top\">" + Nav +
                   "<h1 class=\"top\">Top</h1><p>This manual is about harbours.</p>"
                   "<div class=\"chapter-level-extent\">" +
                   Nav +
                   "<h2 class=\"chapter\">1 Moorings</h2>"
                   "<p>Moorings hold boats.</p>" +
                   Fill(3) + "</div><div class=\"chapter-level-extent\">" + Nav +
                   "<h2 class=\"chapter\">2 Tides</h2><p>Tides rise twice.</p>" + Fill(3) +
                   "<h3 class=\"section\">2.1 Springs</h3><p>Spring tides.</p></div>"
                   "<div class=\"chapter-level-extent\">" +
                   Nav +
                   "<h2 class=\"chapter\">3 Charts</h2>"
                   "<p>Charts show depths.</p>" +
                   Fill(3) + "</div></div>"));
    // The chapters lie at h2 below the second of three h1 headings. The abstract goes to the
    // front, and the closing h1 opens no chapter: its text ends the last one, hence "Index,
    // search." below.
    Write("sphinx.html",
          Page("Rope Work",
               "<div class=\"section\"><h1>Abstract</h1><p>Knots in short.</p></div>"
               "<div class=\"section\"><h1>Contents</h1>"
               "<div class=\"section\"><h2>Bends</h2><p>Bends join ropes.</p>" +
                   Fill(4) + "</div><div class=\"section\"><h2>Hitches</h2><p>Hitches tie to posts.</p>" + Fill(4) +
                   "</div><div class=\"section\"><h2>Loops</h2><p>Loops stay open.</p>" + Fill(4) +
                   "</div></div><div class=\"section\"><h1>Indices and tables</h1>"
                   "<p>Index, search.</p></div>"));
    // One file per chapter, headings no higher than h3, and not one a file.
    Write("spine.epub",
          Epub("Ferry Days",
               {"<h3>Arrival</h3><p>The ferry came in.</p><h3>Second scene</h3><p>Rain.</p>",
                "<p>No heading here, only the crossing.</p>" + Fill(2), "<h3>Departure</h3><p>It left at noon.</p>"}));
    // With no title given, the only heading serves as both the book's title and the chapter's
    // first line, and the front has no contents list.
    Write("one.md", "# Only Heading\n\nSome words under the only heading.\n\nMore words.\n");

    struct {
        const char* File;
        std::vector<std::string> Firsts;   // each chapter's first line
        std::vector<std::string> Front;   // what chapter 0 holds, in order
        const char* Last;   // what ends the last chapter
    } cases[] = {
        {"titleh1.html",
         {"Lamps", "Lenses", "Keepers"},
         {"Lighthouse Notes", "Contents", "A preface without heading."},
         "incididunt."},
        {"texinfo.html",
         {"1 Moorings", "2 Tides", "3 Charts"},
         {"Harbour Manual", "Contents", "This manual is about harbours."},
         "incididunt."},
        {"sphinx.html", {"Bends", "Hitches", "Loops"}, {"Rope Work", "Contents", "Knots in short."}, "Index, search."},
        {"spine.epub",
         {"Arrival", "No heading here, only the crossing.", "Departure"},
         {"Ferry Days", "  2  No heading here, only the crossing."},
         "It left at noon."},
        {"three.docx",
         {"Salt", "Mules", "Coast"},
         {"The Salt Road", "Ines Varga", "Tom Hale", "21 December 2026", "Contents", "  3  Coast"},
         "The coast at last."},
        {"three.odt",
         {"Salt", "Mules", "Coast"},
         {"The Salt Road", "Ines Varga", "Tom Hale", "21 December 2026", "Contents", "  3  Coast"},
         "The coast at last."},
        {"one.md", {"Only Heading"}, {"Only Heading"}, "More words."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string book = std::string("book-") + c.File;
        const std::vector<std::string> chapters = Made(c.File);
        // ASSERT, because the lines below index chapter 0 and up to Firsts.size() without another
        // check. The one added is the front.
        ASSERT_EQ(chapters.size(), c.Firsts.size() + 1);
        for (std::size_t i = 0; i < c.Firsts.size(); ++i)
            EXPECT_EQ(FirstLine(chapters[i + 1]), c.Firsts[i]) << chapters[i + 1];
        // Each search starts where the previous text was found, so the texts must appear in the
        // listed order. After a miss the position stays, and the remaining ones are still checked.
        std::size_t at = 0;
        for (const std::string& f : c.Front) {
            const std::size_t found = chapters[0].find(f, at);
            EXPECT_NE(found, std::string::npos) << f << " in\n" << chapters[0];
            if (found != std::string::npos) at = found;
        }
        // Checks both directions: a book of several chapters must have a contents list, and a book
        // of one must not.
        EXPECT_EQ(chapters[0].find("Contents") != std::string::npos, c.Firsts.size() > 1) << chapters[0];
        std::string last = chapters.back();
        while (!last.empty() && last.back() == '\n') last.pop_back();
        const std::string end = c.Last;
        // Compares the tail only. The min keeps the start from going below zero when the chapter
        // is shorter than the expected end; then the whole chapter is compared and fails.
        EXPECT_EQ(last.substr(last.size() - std::min(last.size(), end.size())), end) << last;
        const std::string all = AllBytes(book);
        EXPECT_EQ(all.find("Next:"), std::string::npos) << "navigation lines are dropped";
        EXPECT_EQ(all.find("@@BOOKMAKE"), std::string::npos);
    }
}

TEST_F(BookShapes, ManualsFaqsManPagesAndReadmesDivideAsAReaderWants) {
    std::string manual = "<h1>Harbour Manual</h1>";
    for (int c = 1; c <= 9; ++c) {
        manual += "<h2>" + std::to_string(c) + " Part</h2><p>Part " + std::to_string(c) + " begins.</p>" + Fill(4);
        // Only part 7 gets subsections, eleven of them and longer than the parts' own text. The
        // expected list still has nine chapters, so a long part must not be divided at its h3
        // headings.
        for (int s = 1; c == 7 && s <= 11; ++s) manual += "<h3>7." + std::to_string(s) + " Detail</h3>" + Fill(6);
    }
    Write("manual.html", Page("Harbour Manual", manual));
    std::string faq = "<h1>Questions</h1><ol>";
    for (const char* q : {"Copyright<a class=\"headerlink\" href=\"#c\">\u00B6</a>", "Licence<a href=\"#l\">#</a>",
                          "Support<a class=\"anchor\" href=\"#s\">\u00A7</a>", "Contact"})
        faq += std::string("<li><h2>") + q + "</h2>" + Fill(4) + "</li>";
    Write("faq.html", Page("Questions", faq + "</ol>"));
    // NAME and SYNOPSIS are short and share a chapter with DESCRIPTION; REPORTING BUGS and SEE
    // ALSO follow AUTHOR in the same way. Seven sections thus give three chapters.
    Write("ls.html", Page("LS",
                          "<h1 align=\"center\">LS</h1><h2>NAME</h2><p>ls - list directory contents</p>"
                          "<h2>SYNOPSIS</h2><p><b>ls</b> [OPTION]... [FILE]...</p><h2>DESCRIPTION</h2>" +
                              Fill(8) + "<h2>OPTIONS</h2>" + Fill(6) +
                              "<h2>AUTHOR</h2><p>Written by two.</p>"
                              "<h2>REPORTING BUGS</h2><p>Online help.</p><h2>SEE ALSO</h2><p>dir(1)</p>"));
    // No title and no h1, so the title is expected from the file name without its extension. These
    // sections are short too, yet each stays a chapter.
    Write("README.md", "## Benchmarks\n\nFast.\n\n## Install\n\nmake install\n\n## Use\n\nRun it.\n");
    struct {
        const char* File;
        std::vector<std::string> Firsts;
        const char* Title;
    } cases[] = {
        {"manual.html",
         {"1 Part", "2 Part", "3 Part", "4 Part", "5 Part", "6 Part", "7 Part", "8 Part", "9 Part"},
         "Harbour Manual"},
        {"faq.html", {"1. Copyright", "2. Licence", "3. Support", "4. Contact"}, "Questions"},
        {"ls.html", {"NAME", "OPTIONS", "AUTHOR"}, "LS"},   // short sections join the next: none under 10 lines
        {"README.md", {"Benchmarks", "Install", "Use"}, "README"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::vector<std::string> chapters = Made(c.File);
        ASSERT_EQ(chapters.size(), c.Firsts.size() + 1);
        EXPECT_EQ(FirstLine(chapters[0]), c.Title) << chapters[0];
        for (std::size_t i = 0; i < c.Firsts.size(); ++i) {
            EXPECT_EQ(FirstLine(chapters[i + 1]), c.Firsts[i]) << chapters[i + 1];
            const long lines = std::count(chapters[i + 1].begin(), chapters[i + 1].end(), '\n');
            // The minimum of 10 lines is asked of ls.html alone; for the other files the first
            // half is already true.
            EXPECT_TRUE(c.File != std::string("ls.html") || lines >= 10) << chapters[i + 1];
        }
        // The documents use these signs only in heading links and as Markdown heading marks, so
        // one anywhere in a chapter is a leftover.
        for (const std::string& chapter : chapters)
            for (const char* mark : {"\u00B6", "#", "\u00A7"})
                EXPECT_EQ(chapter.find(mark), std::string::npos) << chapter;
    }
}

TEST_F(BookShapes, EveryKindPandocReadsMakesABook) {
    Write("three.md", ThreeChapters);
    for (const char* to : {"fb2", "docbook", "org", "mediawiki", "textile", "man", "ipynb"}) {
        // bookmake gets nothing but the file name, so the extension must be one it knows for the
        // format. The comparison goes through std::string because comparing two char pointers
        // would compare addresses.
        const std::string ext = to == std::string("docbook")     ? "dbk"
                                : to == std::string("mediawiki") ? "wiki"
                                : to == std::string("man")       ? "1"
                                                                 : to;
        ASSERT_EQ(Run("pandoc", std::string("-s three.md -t ") + to + " -o three." + ext).Code, 0) << to;
    }
    Write("birds.csv", "Bird,Count\nheron,3\negret,12\n");
    fs::copy_file(Dir / "three.fb2", Dir / "fictionbook");   // known by its first bytes
    for (const char* file : {"three.fb2", "fictionbook", "three.dbk", "three.org", "three.wiki", "three.textile",
                             "three.1", "three.ipynb", "birds.csv"}) {
        SCOPED_TRACE(file);
        // Made checks the exit code, and this that at least the front was written.
        ASSERT_FALSE(Made(file).empty());
        const std::string all = AllBytes(std::string("book-") + file);
        // A table's cells are parted by two spaces. "egret" is as long as "heron", the widest cell
        // of its column, so no further padding comes between.
        const char* words = file == std::string("birds.csv") ? "egret  12" : "Mules carried it.";
        EXPECT_NE(all.find(words), std::string::npos) << all;
    }
}

// Documents larger than a chapter or a book holds: one heading over 80,000
// lines, 17,000 paragraphs and no heading, an EPUB of 2,000 files.
TEST_F(BookShapes, EveryDocumentFitsTheBookWithEveryLineInOrder) {
    std::string one = "# One\n\n", none;
    // Each number is a paragraph of its own, a line and a blank one, so about 80,000 lines stand
    // under one heading. With at most 32,767 lines a chapter, that takes at least three.
    for (int i = 0; i < 40000; ++i) one += "line " + std::to_string(i) + "\n\n";
    // At 40 columns the sentence, 45 characters with a one-digit number, needs two lines. That is
    // 34,000 lines before any blank ones, again more than one chapter holds.
    for (int i = 0; i < 17000; ++i) none += "Paragraph " + std::to_string(i) + " holds words enough for two lines.\n\n";
    std::vector<std::string> bodies;
    for (int i = 0; i < 2000; ++i) bodies.push_back("<p>part " + std::to_string(i) + "</p>");
    Write("one.md", one);
    Write("none.md", none);
    Write("parts.epub", Epub("Parts", bodies));
    struct {
        const char* File;
        const char* Word;
        int Count;
    } cases[] = {{"one.md", "line ", 40000}, {"none.md", "Paragraph ", 17000}, {"parts.epub", "part ", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::vector<std::string> chapters = Made(c.File, "--width 40 ");
        // The chapter files are numbered with three digits, 000 to 999, so a book holds 1,000 with
        // the front. The EPUB's 2,000 files must share chapters.
        ASSERT_LE(chapters.size(), 1000u);
        int next = 0;
        // Starts at 1 because the contents in the front may repeat words of the text and would
        // disturb the count.
        for (std::size_t k = 1; k < chapters.size(); ++k) {
            EXPECT_LE(std::count(chapters[k].begin(), chapters[k].end(), '\n'), 32767);
            const std::string word = c.Word;
            for (std::size_t at = 0; (at = chapters[k].find(word, at)) != std::string::npos; at += word.size()) {
                EXPECT_EQ(std::atoi(chapters[k].c_str() + at + word.size()), next) << "in chapter " << k;
                ++next;
            }
        }
        // Catches what the loop cannot: lines missing at the end, or a book with no chapters at
        // all.
        EXPECT_EQ(next, c.Count);
    }
    std::string contents = Chapters("book-parts.epub")[0];
    // The sentence may be broken across lines at 40 columns, so line ends become spaces before the
    // search.
    std::replace(contents.begin(), contents.end(), '\n', ' ');
    EXPECT_NE(contents.find("the last chapters hold several parts each"), std::string::npos) << contents;
}

TEST_F(BookShapes, TablesStayInLineAndLinksKeepTheirTargets) {
    // At 111 characters it cannot fit a line of 78, so it has to be broken at least once.
    const std::string url =
        "https://example.com/archive/2026/december/the-very-long-path/with/many/parts/that/runs/past/one/line/index.html";
    Write("ledger.md",
          "---\ntitle: Ledger\ndate: 2026-12-21T09:41:01Z\n---\n\n# Ledger\n\n"
          "| Item | Note | Count |\n|------|------|-------|\n| rope | long\u2014short | 3 |\n"
          "| \u5869 | plain | 12 |\n| oil \u201Cbest\u201D | a\u2026b\u2192c | 7 |\n\n"
          "Water rose over [the reeds](http://example.com/reeds) and <http://example.com/same>.\n\n"
          "See <" +
              url + "> for more.\n");
    ASSERT_EQ(Run("pandoc", "-s ledger.md -o ledger.epub").Code, 0);
    const TToolResult r = Run(BOOKMAKE_PATH, "-o book ledger.epub");
    ASSERT_EQ(r.Code, 0) << r.Output;
    // Read directly, since Chapters removes the mark this line asks for.
    EXPECT_EQ(Read("book/GLIMWORT.001").rfind("\xEF\xBB\xBF", 0), 0u) << "a document's chapter is UTF-8";
    const std::vector<std::string> chapters = Chapters("book");
    ASSERT_EQ(chapters.size(), 2u);
    const std::string& text = chapters[1];
    std::vector<std::string> rows;
    // Collects five lines in a row from the first that contains "Count". A cell wrapped onto a
    // second line would push a row out of its place and fail the checks by index.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.find("Count") != std::string::npos || !rows.empty()) rows.push_back(line);
        if (rows.size() == 5) break;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    ASSERT_EQ(rows.size(), 5u) << text;   // the head, its rule and three rows
    EXPECT_NE(rows[2].find("long\u2014short"), std::string::npos) << text;
    EXPECT_NE(rows[4].find("oil \u201Cbest\u201D"), std::string::npos) << "the quotes are kept:\n" << text;
    // Each column starts at the same display column in every row (the CJK cell takes two).
    const auto column = [](const std::string& row, const std::string& word) {
        // Measures the text before the word in display columns, not bytes: a curly quote is three
        // bytes but one column. A word that is not in the row gives -1.
        const std::size_t at = row.find(word);
        return at == std::string::npos ? -1 : utext::Columns(row.substr(0, at));
    };
    const int note = column(rows[0], "Note"), count = column(rows[0], "Count");
    EXPECT_EQ(column(rows[2], "long"), note) << text;
    EXPECT_EQ(column(rows[3], "plain"), note) << text;
    EXPECT_EQ(column(rows[4], "a\u2026b"), note) << text;
    EXPECT_EQ(column(rows[2], "3"), count) << text;
    EXPECT_EQ(column(rows[3], "12"), count) << text;
    EXPECT_EQ(column(rows[4], "7"), count) << text;
    // A link with words of its own is followed by its target in angle brackets. The second link's
    // text is its target, so it must appear once, without brackets.
    EXPECT_NE(text.find("the reeds <http://example.com/reeds>"), std::string::npos) << text;
    EXPECT_NE(text.find("same."), std::string::npos) << text;
    EXPECT_EQ(text.find("<http://example.com/same>"), std::string::npos) << "a target like its text is not repeated";
    // The URL longer than a line breaks where a line may, every character kept.
    const std::size_t from = text.find("https://");
    ASSERT_NE(from, std::string::npos) << text;
    std::string joined;
    // Joins the lines without their ends until the URL's length is reached. The text is ASCII
    // there, so bytes equal columns in the check against 78. The last piece may run on past the
    // URL, which is why only its length is compared below.
    for (std::size_t at = from; joined.size() < url.size() && at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string piece = text.substr(at, end - at);
        EXPECT_LE(piece.size(), 78u);
        joined += piece;
        at = end + 1;
    }
    EXPECT_EQ(joined.substr(0, url.size()), url);
}

TEST_F(BookShapes, ADocumentCannotPullOtherFilesIn) {
    fs::create_directory(Dir / "outside");
    // Both files hold the word SECRET, and the documents themselves do not, so finding it in a
    // book proves that one of the files was read.
    Write("outside/secret.tex", "SECRETBYTES-123\n");
    Write("outside/secret.html", "<p>SECRETHTML-456</p>\n");
    const std::string outside = (Dir / "outside").string();
    // \input adds .tex to a name without an extension, so this names secret.tex by its absolute
    // path.
    Write("doc.tex", "\\documentclass{article}\\begin{document}\\section{One}Before \\input{" + outside +
                         "/secret} after.\\end{document}\n");
    // Three ways for a page to name a file: an image by path, an image by file URL, and an iframe.
    Write("pics.html", Page("Pics", "<h1>Pics</h1><p>See <img src=\"" + outside +
                                        "/secret.tex\" alt=\"a picture\"> and "
                                        "<img src=\"file://" +
                                        outside + "/secret.html\"></p><iframe src=\"" + outside +
                                        "/secret.html\"></iframe><p>end</p>"));
    for (const char* file : {"doc.tex", "pics.html"}) {
        SCOPED_TRACE(file);
        const std::string book = std::string("book-") + file;
        const TToolResult r = Run(BOOKMAKE_PATH, "-o " + book + " " + file);
        ASSERT_EQ(r.Code, 0) << r.Output;
        const std::string all = AllBytes(book);
        // Words from behind the references must be there. Otherwise an empty or cut-off book would
        // pass the check for SECRET.
        EXPECT_NE(all.find(file[0] == 'd' ? "Before after." : "end"), std::string::npos) << all;
        EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    }
}

// An EPUB of one chapter file of 60 MB that pandoc cannot hold in 800 MB.
class BigBook : public BookShapes {
protected:
    // The base comes first, because writing the document needs Dir to be set up.
    void SetUp() override {
        BookShapes::SetUp();
        std::string body;
        // The loop stops at the first size of 60 MiB or more. A paragraph is 1,008 bytes, so 61
        // MiB is always enough and the string is never moved while it grows.
        body.reserve(61 << 20);
        const std::string p = "<p>" + [] {
            std::string words;
            for (int i = 0; i < 200; ++i) words += "word ";
            return words;
        }() + "</p>\n";
        while (body.size() < (60u << 20)) body += p;
        Write("big.epub", Epub("Big", {body}));
        // The tests point TMPDIR here, so temporary files left behind can be seen in a directory
        // that is otherwise empty.
        fs::create_directory(Dir / "tmp");
    }
    // Whether a pandoc reads our document (its path is absolute on pandoc's command line alone).
    bool PandocRuns() const {
        const std::string document = (Dir / "big.epub").string();
        for (const auto& p : fs::directory_iterator("/proc")) {
            // A process can end between the listing and this call. Its file then cannot be opened
            // and is passed over.
            FILE* f = fopen((p.path() / "cmdline").c_str(), "r");
            if (!f) continue;
            std::string cmd;
            char buf[4096];
            // The arguments in cmdline are separated by zero bytes, so the text is appended by
            // length. A C string would end after the program's name.
            for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) cmd.append(buf, n);
            fclose(f);
            if (cmd.find(document) != std::string::npos) return true;
        }
        return false;
    }
    // Dir may hold just the two things SetUp made, big.epub and tmp. Counting the entries also
    // catches an unfinished book under some other name.
    bool LeftNothing() const {
        return fs::is_empty(Dir / "tmp") && !fs::exists(Dir / "book") &&
               std::distance(fs::directory_iterator(Dir), fs::directory_iterator()) == 2;
    }
};

TEST_F(BigBook, PastTheMemoryLimitItSaysSoAndMakesNothing) {
    // Started through env, which sets TMPDIR for this one run and leaves the test's own
    // environment alone.
    const TToolResult r = Run("/usr/bin/env", "TMPDIR='" + (Dir / "tmp").string() + "' '" + BOOKMAKE_PATH +
                                                  "' --max-memory 800M -o book big.epub");
    EXPECT_EQ(r.Code, 1) << r.Output;
    EXPECT_NE(r.Output.find("bookmake: pandoc needed more memory than the limit of 800 MiB"), std::string::npos)
        << r.Output;
    EXPECT_NE(r.Output.find("--max-memory SIZE raises it"), std::string::npos) << r.Output;
    EXPECT_TRUE(LeftNothing());
    // 1X is no size, so this is an error of usage with code 2, unlike the code 1 of a conversion
    // that failed.
    EXPECT_EQ(Run(BOOKMAKE_PATH, "--max-memory 1X -o book big.epub").Code, 2);
    // A program without the option (the reader) advises none.
    TConvertOptions options;
    options.MaxMemory = uint64_t(800) << 20;
    // An empty option name must leave the advice out of the message while the limit itself is
    // still named.
    options.MemoryOption = "";
    TDocument doc;
    std::string error;
    EXPECT_FALSE(ReadDocument((Dir / "big.epub").string(), "epub", options, doc, error));
    EXPECT_NE(error.find("more memory than the limit of 800 MiB"), std::string::npos) << error;
    EXPECT_EQ(error.find("--max-memory"), std::string::npos) << error;
}

TEST_F(BigBook, AStopSignalEndsPandocAndLeavesNothing) {
    // SIGKILL cannot be caught: pandoc dies with us all the same.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        // Forked here and not through Run, because the test needs the process id. exec keeps it,
        // so the signal reaches bookmake itself.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
            // The child leaves by _exit on each failure, so it never returns into the test
            // framework as a second copy of the test.
            if (chdir(Dir.c_str()) != 0) _exit(127);
            // The document is given by its relative name. With an absolute one, PandocRuns would
            // take bookmake itself for pandoc.
            execl(BOOKMAKE_PATH, BOOKMAKE_PATH, "-o", "book", "big.epub", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once pandoc runs, the signal.
        for (int i = 0; i < 500 && !PandocRuns(); ++i) usleep(10000);
        ASSERT_TRUE(PandocRuns());
        // A further 0.3 seconds, so that the signal comes while pandoc is at work and not just as
        // it starts.
        usleep(300000);
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // bookmake must end by the signal itself, not with an exit code of its own, so that
        // whoever started it can see why it stopped.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // After SIGKILL bookmake has no chance to remove its files, so only pandoc's end is
        // checked. It is the last signal in the list, so what it leaves cannot disturb another
        // round.
        if (signal != SIGKILL) {
            EXPECT_TRUE(LeftNothing());
        }
        bool left = true;
        // pandoc may outlive its parent by a moment, so it gets up to 100 waits of 20 ms, about 2
        // seconds, to disappear.
        for (int i = 0; i < 100 && left; ++i) {
            left = PandocRuns();
            if (left) usleep(20000);
        }
        EXPECT_FALSE(left) << "pandoc still runs";
    }
}

}   // namespace
