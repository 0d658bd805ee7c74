// SPDX-License-Identifier: MIT
#include "tools/document/pandoctree.h"

#include <simdjson.h>
#include <map>
#include <utility>
#include "tools/document/pandoctext.h"

namespace sj = simdjson::ondemand;

namespace {

using namespace pandoctext;

// Walks the tree once, front to back, since simdjson's on-demand values are parsed as they are
// read: each array is taken by position, and what is kept is copied out of the parser. Node and
// Each skip a value of another type without a word, while an error simdjson throws ends the whole
// reading in ReadPandocTree.
class TReader {
public:
    TReader(const std::string& format, TDocument& doc) : Format(format), Doc(doc) {}

    // A root that is not an object throws here, unlike a wrong type further down, which Node and
    // Each pass over. Other keys, such as the API version, are left unread.
    void Document(sj::value root) {
        sj::object top = root.get_object();
        for (auto field : top) {
            const std::string_view key = field.unescaped_key();
            if (key == "meta") Meta(field.value());
            else if (key == "blocks") Blocks(field.value(), Doc.Blocks);
        }
        // Has to wait for the end of the walk: a mark comes before the footnote it names, so
        // Bodies is complete only once all blocks are read.
        PlaceFootnotes();
    }

private:
    // Throws when v is not a string, so callers test the type first. The copy outlives the
    // parser's buffer.
    static std::string Str(sj::value v) { return std::string(std::string_view(v.get_string())); }

    // One node {"t": ..., "c": ...}: its tag, and the contents when it has them.
    template <typename F>
    void Node(sj::value v, F&& body) {
        if (v.type() != sj::json_type::object) return;
        sj::object o = v.get_object();
        std::string tag;
        bool content = false;
        // The fields are read in their order in the JSON, and body gets the tag seen so far. The
        // tag therefore has to stand before the contents, as pandoc writes it; contents that came
        // first would be read under an empty tag.
        for (auto field : o) {
            const std::string_view key = field.unescaped_key();
            if (key == "t") {
                sj::value t = field.value();
                if (t.type() == sj::json_type::string) tag = Str(t);
            } else if (key == "c") {
                content = true;
                body(tag, field.value(), true);
            }
        }
        // A node of a tag alone, such as a Space, still reaches body, but with an empty value that
        // must not be read: a body tests its last argument first or leaves the value alone.
        if (!content) body(tag, sj::value(), false);
    }

    template <typename F>   // each element of an array, or nothing when v is none
    static void Each(sj::value v, F&& f) {
        if (v.type() != sj::json_type::array) return;
        for (auto e : v.get_array()) f(e.value());
    }

    // pandoc writes attributes as [id, [classes], [key and value pairs]]; the pairs are not kept.
    TAttr Attr(sj::value v) {
        TAttr a;
        int i = 0;
        Each(v, [&](sj::value e) {
            if (i == 0 && e.type() == sj::json_type::string) a.Id = Str(e);
            if (i == 1)
                Each(e, [&](sj::value c) {
                    if (c.type() == sj::json_type::string) a.Classes.push_back(Str(c));
                });
            ++i;
        });
        return a;
    }

    void Meta(sj::value v) {
        if (v.type() != sj::json_type::object) return;
        for (auto field : v.get_object()) {
            const std::string key(std::string_view(field.unescaped_key()));
            if (key == "title") Doc.Title = MetaText(field.value());
            else if (key == "date") Doc.Date = ShownDate(MetaText(field.value()));
            else if (key == "author") {
                std::vector<std::string> authors;
                // Either a list, each element an author, or a single value, which makes one
                // author. Both are gathered first so that empty names can be dropped below.
                Node(field.value(), [&](const std::string& tag, sj::value c, bool has) {
                    if (!has) return;
                    if (tag == "MetaList") Each(c, [&](sj::value a) { authors.push_back(MetaText(a)); });
                    else authors.push_back(MetaValue(tag, c));
                });
                for (std::string& a : authors)
                    if (!a.empty()) Doc.Authors.push_back(std::move(a));
            }
        }
    }
    std::string MetaText(sj::value v) {
        std::string out;
        Node(v, [&](const std::string& tag, sj::value c, bool has) {
            if (has) out = MetaValue(tag, c);
        });
        return out;
    }
    // Flattens a metadata value to one string. Blocks give their own text only, not that of blocks
    // inside them. The blank added after each element parts it from the next; after the last one
    // it stays pending in the builder and is never written. Kinds not named here, such as a
    // MetaBool, give an empty string.
    std::string MetaValue(const std::string& tag, sj::value c) {
        TText text;
        TTextBuilder b(text);
        if (tag == "MetaString" && c.type() == sj::json_type::string) b.Add(std::string_view(c.get_string()));
        else if (tag == "MetaInlines") Inlines(c, b, false);
        else if (tag == "MetaBlocks") {
            std::vector<TBlock> blocks;
            Blocks(c, blocks);
            for (const TBlock& k : blocks) b.Add(k.Text.Text + " ");
        } else if (tag == "MetaList") Each(c, [&](sj::value e) { b.Add(MetaText(e) + " "); });
        b.Finish();
        return text.Text;
    }

    void Inlines(sj::value v, TTextBuilder& b, bool heading) {
        Each(v, [&](sj::value e) { Inline(e, b, heading); });
    }

    // The text of inlines alone (a link's, an image's alt).
    std::string PlainText(sj::value v) {
        TText t;
        TTextBuilder b(t);
        Inlines(v, b, false);
        b.Finish();
        return t.Text;
    }

    // Appends one inline node to b. Styles are dropped and their text kept; a tag not named here
    // adds nothing. heading is handed down through nested inlines so that Link can tell a
    // permalink even inside a span or emphasis.
    void Inline(sj::value v, TTextBuilder& b, bool heading) {
        Node(v, [&](const std::string& tag, sj::value c, bool has) {
            if (tag == "Str") {
                if (has && c.type() == sj::json_type::string) b.Add(std::string_view(c.get_string()));
            } else if (tag == "Space" || tag == "SoftBreak") {
                b.Space();
            } else if (tag == "LineBreak") {
                b.Break();
            } else if (!has) {
            } else if (tag == "Emph" || tag == "Strong" || tag == "Underline" || tag == "Strikeout" ||
                       tag == "Superscript" || tag == "Subscript" || tag == "SmallCaps") {
                Inlines(c, b, heading);
            } else if (tag == "Quoted") {
                bool single = false;
                int i = 0;
                Each(c, [&](sj::value e) {
                    // The contents are [quote type, inlines]. The type is a node of a tag alone,
                    // so its name arrives as q, and it is read before the text because the opening
                    // mark depends on it.
                    if (i++ == 0) Node(e, [&](const std::string& q, sj::value, bool) { single = q == "SingleQuote"; });
                    else {
                        b.Add(single ? "\u2018" : "\u201C");
                        Inlines(e, b, heading);
                        b.Add(single ? "\u2019" : "\u201D");
                    }
                });
            } else if (tag == "Cite" || tag == "Span") {
                int i = 0;
                std::string id;
                // Size counts notes as well as text, so a span that holds only a note mark does
                // not pass for empty below.
                const std::size_t before = b.Size();
                Each(c, [&](sj::value e) {
                    if (i == 0 && tag == "Span") id = Attr(e).Id;
                    if (i++ == 1) Inlines(e, b, heading);
                });
                // An EPUB's file begins with an empty span named after it.
                if (Format == "epub" && b.Size() == before && IsFileName(id)) FileStart = true;
            } else if (tag == "Code" || tag == "Math") {
                int i = 0;
                Each(c, [&](sj::value e) {
                    if (i++ == 1 && e.type() == sj::json_type::string) b.Add(std::string_view(e.get_string()));
                });
            } else if (tag == "Link" || tag == "Image") {
                Link(tag == "Image", c, b, heading);
            } else if (tag == "Note") {
                // Read into a local vector, not straight into Doc.Notes: a note inside this one
                // would grow Doc.Notes and move its elements. The inner note thus gets the lower
                // index, and this one's index is known only after the push.
                std::vector<TBlock> blocks;
                Blocks(c, blocks);
                Doc.Notes.push_back(std::move(blocks));
                b.Note(static_cast<uint32_t>(Doc.Notes.size() - 1));
            }
        });
    }

    // Links and images share the form [attributes, inlines, [target, title]]. Everything is read
    // before anything is written, since whether the text is shown depends on the classes and the
    // target.
    void Link(bool image, sj::value c, TTextBuilder& b, bool heading) {
        TAttr attr;
        std::string text, target;
        int i = 0;
        Each(c, [&](sj::value e) {
            if (i == 0) attr = Attr(e);
            else if (i == 1) text = PlainText(e);
            else if (i == 2) {
                int k = 0;
                Each(e, [&](sj::value t) {
                    if (k++ == 0 && t.type() == sj::json_type::string) target = Str(t);
                });
            }
            ++i;
        });
        if (image) {
            b.Add(text.empty() ? "[image]" : "[image: " + text + "]");
            return;
        }
        // Links that only lead back to a footnote's mark or to the heading itself say nothing on a
        // page of text. The mark test is kept to headings, as a link reading "#" may mean
        // something in a paragraph.
        if (attr.Has("footnote-back") || (heading && IsPermalinkMark(text))) return;
        // An HTML footnote's mark: a note of its own, whose text comes with
        // the list of footnotes later on.
        if (attr.Has("footnote-ref") && target.size() > 1 && target[0] == '#') {
            // The note is made empty now, so that notes are numbered in the order of their marks;
            // PlaceFootnotes fills it. A target of "#fn1" is stored as "fn1", the form in which
            // Div records the ids.
            Doc.Notes.emplace_back();
            Refs.push_back({target.substr(1), static_cast<uint32_t>(Doc.Notes.size() - 1)});
            b.Note(Refs.back().Note);
            return;
        }
        b.Add(text);
        // The target is shown only when the text does not already say it: a text that differs from
        // it just by the scheme or a trailing slash is enough. Links within the document show
        // their text alone.
        if (External(target) && text != target && Bare(text) != Bare(target)) {
            if (!text.empty()) b.Space();
            b.Add("<" + target + ">");
        }
    }

    void Blocks(sj::value v, std::vector<TBlock>& out) {
        // Lists, quotes, divs, cells and notes all come back here, so Depth bounds their nesting:
        // at level 200 the contents are dropped and the rest of the document is read on. The count
        // goes up and down whether or not the contents are read.
        if (++Depth < MaxDepth) Each(v, [&](sj::value e) { Block(e, out); });
        --Depth;
    }

    TBlock Text(TBlockKind kind, sj::value c, bool heading = false) {
        TBlock k;
        k.Kind = kind;
        TTextBuilder b(k.Text);
        Inlines(c, b, heading);
        b.Finish();
        return k;
    }

    // Reads an array whose elements are arrays of blocks: the items of a list or the definitions
    // of a term. An item takes Tight from its first block, which is set when pandoc wrote that
    // block as Plain and not Para; an empty item is not tight.
    std::vector<TBlock> Items(sj::value v, TBlockKind kind = bkItem) {
        std::vector<TBlock> items;
        Each(v, [&](sj::value e) {
            TBlock item;
            item.Kind = kind;
            Blocks(e, item.Kids);
            item.Tight = !item.Kids.empty() && item.Kids.front().Tight;
            items.push_back(std::move(item));
        });
        return items;
    }

    void Block(sj::value v, std::vector<TBlock>& out) {
        Node(v, [&](const std::string& tag, sj::value c, bool has) {
            if (tag == "HorizontalRule") {
                out.push_back({bkRule});
                return;
            }
            if (!has) return;
            if (tag == "Para" || tag == "Plain") {
                // Cleared before the inlines are read, so that only a span in this very paragraph
                // can set it, not one left from a heading before.
                FileStart = false;
                TBlock k = Text(bkPara, c);
                k.Tight = tag == "Plain";
                // The paragraph held nothing but the empty span named after a file, so a marker
                // takes its place. With text in it, the paragraph is kept and no marker made.
                if (FileStart && k.Text.Empty()) out.push_back({bkFileStart});
                // Tested on the finished text, since the words of such a line are spread over
                // several links and strings.
                if (Format == "html" && IsNavigation(k.Text.Text)) return;
                if (!k.Text.Empty()) out.push_back(std::move(k));
            } else if (tag == "LineBlock") {
                TBlock k;
                k.Kind = bkLines;
                TTextBuilder b(k.Text);
                bool first = true;
                Each(c, [&](sj::value line) {
                    // The break goes before each line but the first, so an empty line within the
                    // verse keeps its place, while Finish trims those at the end.
                    if (!first) b.Break();
                    first = false;
                    Inlines(line, b, false);
                });
                b.Finish();
                out.push_back(std::move(k));
            } else if (tag == "CodeBlock" || tag == "RawBlock") {
                int i = 0;
                bool plain = false;
                Each(c, [&](sj::value e) {
                    // A CodeBlock begins with its attributes, an array, so plain stays false and
                    // the tag alone lets it through. A RawBlock begins with its format's name, and
                    // only "plain" is kept; raw HTML or TeX would show its markup.
                    if (i++ == 0) plain = e.type() == sj::json_type::string && Str(e) == "plain";
                    else if (e.type() == sj::json_type::string && (tag == "CodeBlock" || plain)) {
                        TBlock k;
                        k.Kind = bkCode;
                        // Goes round TTextBuilder, which would collapse the indentation. A CR is
                        // dropped here, so that CR LF ends a line once and leaves no picture of a
                        // CR.
                        for (char ch : std::string_view(e.get_string()))
                            if (ch == '\n' || ch == '\t') k.Text.Text += ch;
                            else if (ch != '\r') AppendVisible(k.Text.Text, ch);
                        out.push_back(std::move(k));
                    }
                });
            } else if (tag == "Header") {
                int i = 0, level = 1;
                Each(c, [&](sj::value e) {
                    if (i == 0 && e.type() == sj::json_type::number) level = static_cast<int>(int64_t(e.get_int64()));
                    else if (i == 2) {
                        TBlock k = Text(bkHeading, e, true);
                        // Kept within 1 to 9: a level of 0 becomes 1, and 12 becomes 9.
                        k.Level = level < 1 ? 1 : level > 9 ? 9 : level;
                        out.push_back(std::move(k));
                    }
                    ++i;
                });
            } else if (tag == "BlockQuote") {
                TBlock k;
                k.Kind = bkQuote;
                Blocks(c, k.Kids);
                out.push_back(std::move(k));
            } else if (tag == "BulletList") {
                TBlock k;
                k.Kind = bkBullets;
                k.Kids = Items(c);
                out.push_back(std::move(k));
            } else if (tag == "OrderedList") {
                TBlock k;
                k.Kind = bkNumbers;
                int i = 0;
                Each(c, [&](sj::value e) {
                    if (i++ == 0) ListAttributes(e, k);
                    else k.Kids = Items(e);
                });
                out.push_back(std::move(k));
            } else if (tag == "DefinitionList") {
                TBlock k;
                k.Kind = bkDefinitions;
                // Each pair is [term, definitions]. The term's inlines become the text of a bkTerm
                // block and its definitions the kids, one item for each.
                Each(c, [&](sj::value pair) {
                    TBlock term;
                    term.Kind = bkTerm;
                    int i = 0;
                    Each(pair, [&](sj::value e) {
                        if (i++ == 0) {
                            TTextBuilder b(term.Text);
                            Inlines(e, b, false);
                            b.Finish();
                        } else {
                            term.Kids = Items(e);
                        }
                    });
                    k.Kids.push_back(std::move(term));
                });
                out.push_back(std::move(k));
            } else if (tag == "Div" || tag == "Figure") {
                Div(tag, c, out);
            } else if (tag == "Table") {
                Table(c, out);
            }
        });
    }

    // The contents are [start, number style, delimiter]. Style and delimiter are flags in the one
    // Style: [3, LowerRoman, TwoParens] gives Number 3 and lsLowerRoman | lsParens. Names not
    // listed, such as Decimal or Period, set no flag.
    void ListAttributes(sj::value v, TBlock& k) {
        int i = 0;
        Each(v, [&](sj::value e) {
            if (i == 0 && e.type() == sj::json_type::number) {
                const int64_t n = e.get_int64();
                // Clamped while still 64 bits wide, as a larger number would not survive the cast
                // to int; 1234567 becomes 999999.
                k.Number = n < -999999 ? -999999 : n > 999999 ? 999999 : static_cast<int>(n);
            } else if (i > 0) {
                Node(e, [&](const std::string& s, sj::value, bool) {
                    if (s == "LowerAlpha") k.Style |= lsLowerAlpha;
                    else if (s == "UpperAlpha") k.Style |= lsUpperAlpha;
                    else if (s == "LowerRoman") k.Style |= lsLowerRoman;
                    else if (s == "UpperRoman") k.Style |= lsUpperRoman;
                    else if (s == "OneParen") k.Style |= lsParenClose;
                    else if (s == "TwoParens") k.Style |= lsParens;
                });
            }
            ++i;
        });
    }

    // A Div is [attributes, blocks], a Figure [attributes, caption, blocks]. The attributes come
    // first, so InFootnotes is set before the blocks are read and divs inside see it.
    void Div(const std::string& tag, sj::value c, std::vector<TBlock>& out) {
        TAttr attr;
        int i = 0;
        TBlock k;
        k.Kind = bkDiv;
        std::vector<TBlock> caption;
        const bool footnotes = InFootnotes;
        Each(c, [&](sj::value e) {
            if (i == 0) {
                attr = Attr(e);
                InFootnotes = InFootnotes || attr.Has("footnotes");
            } else if (tag == "Figure" && i == 1) Caption(e, caption);
            else if (attr.Id != "title-block-header" && !attr.Has("nav-panel")) Blocks(e, k.Kids);
            ++i;
        });
        // Back to the state outside this div. The list of footnotes itself is thus not taken for a
        // footnote below, while the divs inside it are.
        InFootnotes = footnotes;
        // The caption is read before the figure's blocks but shown after them.
        for (TBlock& b : caption) k.Kids.push_back(std::move(b));
        // A copy, because the div also goes into the tree and stays there if no mark names it. Of
        // two divs with the same id the first is kept.
        if (InFootnotes && !attr.Id.empty()) Bodies.emplace(attr.Id, k.Kids);
        // Marks the outermost list only; a list nested in another goes with it.
        if (!footnotes && attr.Has("footnotes")) k.Style = FootnotesDiv;
        // A div with nothing in it, or whose contents were skipped above, leaves no block behind.
        if (!k.Kids.empty()) out.push_back(std::move(k));
    }

    // A caption is [short caption, blocks]; the short one is not used.
    void Caption(sj::value v, std::vector<TBlock>& out) {
        int i = 0;
        Each(v, [&](sj::value e) {
            if (i++ == 1) Blocks(e, out);
        });
    }

    // Appends rows to the table. A row is [attributes, cells], and a cell [attributes, alignment,
    // row span, column span, blocks], of which the alignment and the blocks are read. head becomes
    // the row's Level: TLayout::Table draws its rule after the rows of Level 1.
    void Rows(sj::value v, int head, TBlock& table) {
        Each(v, [&](sj::value row) {
            TBlock r;
            r.Kind = bkRow;
            r.Level = head;
            int i = 0;
            Each(row, [&](sj::value e) {
                if (i++ == 1)
                    Each(e, [&](sj::value cell) {
                        TBlock k;
                        k.Kind = bkCell;
                        int j = 0;
                        Each(cell, [&](sj::value f) {
                            if (j == 1)
                                Node(f, [&](const std::string& a, sj::value, bool) {
                                    // An explicit left is kept apart from the default, since a
                                    // default cell takes its column's alignment once the table is
                                    // read.
                                    k.Style = a == "AlignLeft"     ? alLeft
                                              : a == "AlignRight"  ? alRight
                                              : a == "AlignCenter" ? alCenter
                                                                   : alDefault;
                                });
                            else if (j == 4) Blocks(f, k.Kids);
                            ++j;
                        });
                        r.Kids.push_back(std::move(k));
                    });
            });
            table.Kids.push_back(std::move(r));
        });
    }

    // [attr, caption, colspecs, head, bodies, foot]
    void Table(sj::value c, std::vector<TBlock>& out) {
        TBlock t;
        t.Kind = bkTable;
        std::vector<TBlock> caption;
        std::vector<uint8_t> align;
        int i = 0;
        Each(c, [&](sj::value e) {
            if (i == 1) Caption(e, caption);
            else if (i == 2)
                Each(e, [&](sj::value spec) {
                    int k = 0;
                    Each(spec, [&](sj::value a) {
                        if (k++ == 0)
                            Node(a, [&](const std::string& s, sj::value, bool) {
                                // One entry for each column, so the index in align is the column's
                                // number. Left needs no value of its own here, as Padded sets both
                                // it and the default to the left.
                                align.push_back(s == "AlignRight"    ? alRight
                                                : s == "AlignCenter" ? alCenter
                                                                     : alDefault);
                            });
                    });
                });
            else if (i == 3 || i == 5) {
                // Head and foot are both [attributes, rows]; the foot's rows count as ordinary
                // ones, with Level 0.
                int k = 0;
                Each(e, [&](sj::value part) {
                    if (k++ == 1) Rows(part, i == 3 ? 1 : 0, t);
                });
            } else if (i == 4)
                Each(e, [&](sj::value body) {
                    int k = 0;
                    Each(body, [&](sj::value part) {
                        // A body is [attributes, number of row head columns, head rows, rows]. Its
                        // own head rows are kept as plain rows, in their place.
                        if (k == 2 || k == 3) Rows(part, 0, t);
                        ++k;
                    });
                });
            ++i;
        });
        // A cell's own alignment wins over its column's: in a right-aligned column, a cell marked
        // AlignLeft stays left and one marked AlignDefault goes right. Cells beyond the last
        // column given keep the default.
        for (TBlock& row : t.Kids)
            for (std::size_t k = 0; k < row.Kids.size(); ++k)
                if (row.Kids[k].Style == alDefault && k < align.size()) row.Kids[k].Style = align[k];
        // The caption's blocks are joined into the table's own text, which TLayout::Table wraps
        // below the rows.
        for (const TBlock& b : caption) {
            if (!t.Text.Text.empty()) t.Text.Text += ' ';
            t.Text.Text += b.Text.Text;
        }
        out.push_back(std::move(t));
    }

    // HTML footnotes back in their places: each mark's note gets the text
    // of the footnote it names, and the list of them goes once it is used.
    void PlaceFootnotes() {
        bool used = false;
        for (const TRef& r : Refs)
            if (const auto body = Bodies.find(r.Id); body != Bodies.end()) {
                // Copied, not moved, as several marks may name the same footnote. A mark whose id
                // is not found keeps its empty note.
                Doc.Notes[r.Note] = body->second;
                used = true;
            }
        // Without a single match the lists stay in the text, where their contents can still be
        // read.
        if (used) DropFootnotes(Doc.Blocks);
    }
    // Looks through divs only, at any depth. After an erase i stays, since the next block has
    // moved into its place.
    static void DropFootnotes(std::vector<TBlock>& blocks) {
        for (std::size_t i = 0; i < blocks.size();) {
            if (blocks[i].Kind == bkDiv && blocks[i].Style == FootnotesDiv) {
                blocks.erase(blocks.begin() + static_cast<long>(i));
                continue;
            }
            if (blocks[i].Kind == bkDiv) DropFootnotes(blocks[i].Kids);
            ++i;
        }
    }

    struct TRef {
        std::string Id;   // the footnote it names
        // An index into Doc.Notes, which stays right while the vector grows, as a reference would
        // not.
        uint32_t Note;
    };
    static constexpr uint8_t FootnotesDiv = 1;   // TBlock::Style of the list of HTML footnotes
    std::vector<TRef> Refs;
    // Footnotes by the id of their div, filled by Div and read by PlaceFootnotes.
    std::map<std::string, std::vector<TBlock>> Bodies;
    // True while the contents of a list of footnotes are read; Div sets it and puts it back.
    bool InFootnotes = false;
    static constexpr int MaxDepth = 200;
    // The format and the document belong to the caller and must outlive the reader.
    const std::string& Format;
    TDocument& Doc;
    int Depth = 0;
    // Set by Inline when an EPUB's empty file span is met, and read by Block at the end of the
    // same paragraph.
    bool FileStart = false;
};

}   // namespace

// Returns false with a message in error when simdjson reports a fault. As the JSON is parsed while
// it is walked, that may come late, and doc then holds what was read up to there.
bool ReadPandocTree(std::string& json, const std::string& format, TDocument& doc, std::string& error) {
    // The parser reads a little past the end: room for it, not a copy.
    const std::size_t size = json.size();
    // May move the bytes, so data() is taken only afterwards. The size passed on is the old one,
    // as reserve changes the capacity alone; json must stay unchanged until the walk is over.
    json.reserve(size + simdjson::SIMDJSON_PADDING);
    try {
        // The parser owns the buffers that the document and its values point into, so it has to
        // live through the whole walk.
        sj::parser parser;
        sj::document d = parser.iterate(simdjson::padded_string_view(json.data(), size, json.capacity()));
        sj::value root = d.get_value();
        TReader(format, doc).Document(root);
        return true;
    } catch (const simdjson::simdjson_error& e) {
        error = std::string("pandoc's output cannot be read: ") + e.what();
        return false;
    }
}
