/*
 * Builds the text of a pandoc Lua filter for one run. NewFilterMarks draws a random prefix, and
 * ChapterFilter writes the run's switches and character tables as Lua locals, then appends the
 * fixed Script that reads them. The filter puts the prefix before every field and chapter mark it
 * emits, so whoever reads pandoc's output must hold the same TFilterMarks that were given to
 * ChapterFilter. Nothing is kept between calls.
 */
#include "tools/bookmake/chapterfilter.h"

#include <random>
#include "platform/text/cp437.h"
#include "tools/bookmake/plaintext.h"

namespace {

// Pandoc() is the entry: gather() flattens the blocks into items, title_block() takes an ODT's
// opening paragraphs, then the chapter starts are chosen and the inlines walked. title_block()
// must run before the first call of weight(), which caches running sums, because it sets the
// weight of the paragraphs it takes to 0. by_headings() goes down a level when a section has more
// than three quarters of the text and headings inside it: of 1000 bytes, 751 will do and 750 will
// not. Footnote lists are removed from last to first, so the positions still to be removed stay
// right.
const char Script[] = R"LUA(
local replaced = {}
local function plain(c)
  local f = FORMS[c]
  if f then return f end
  if c >= 0x300 and c < 0x370 then return "" end
  return "?"
end
-- A text in code page 437's characters: the rest take their plain form.
-- The words of a book repeat: each is worked out once, and what it
-- replaced is counted again at each use.
local done, took = {}, {}
local function cp437(s)
  if not s:find("[\128-\255]") then return s end
  local r = done[s]
  if r then
    local t = took[s]
    if t then for _, c in ipairs(t) do replaced[c] = replaced[c] + 1 end end
    return r
  end
  local t = {}
  r = s:gsub("[\192-\247][\128-\191]*", function(ch)
    local c = utf8.codepoint(ch)
    if GLYPH[c] then return nil end
    replaced[c] = (replaced[c] or 0) + 1
    t[#t + 1] = c
    return plain(c)
  end)
  done[s] = r
  if #t > 0 then took[s] = t end
  return r
end

local stringify = pandoc.utils.stringify
local notes, used = {}, false
local inline
local function target_shown(l)
  local t = l.target
  if not t:match("^%a[%w+.-]*:") then return l.content end   -- within the document
  local text = stringify(l.content)
  local bare = t:gsub("^mailto:", ""):gsub("^%a+://", ""):gsub("/$", "")
  if text == t or text == bare or text:gsub("^%a+://", ""):gsub("/$", "") == bare then return l.content end
  local out = pandoc.List(l.content)
  if #out > 0 then out:insert(pandoc.Space()) end
  out:insert(pandoc.Str("<" .. cp437(t) .. ">"))
  return out
end
inline = {
  Str = function(s)
    local t = s.text
    local r = cp437(t)
    if r ~= t then
      s.text = r
      return s
    end
  end,
  Code = function(c) c.text = cp437(c.text) return c end,
  CodeBlock = function(b) b.text = cp437(b.text) return b end,
  Link = function(l)
    if l.classes:includes("footnote-back") then return {} end   -- a footnote's way back
    local id = l.target:match("^#(.+)$")
    if id and notes[id] and l.classes:includes("footnote-ref") then
      used = true
      return pandoc.Note(notes[id])
    end
    return target_shown(l)
  end,
}

-- The lines HTML generators repeat on every page: "Next: ..., Up: ...".
local function navigation(text)
  if #text > 400 then return false end
  local n = 0
  for _, w in ipairs({"Next:", "Previous:", "Prev:", "Up:"}) do
    if text:find(w, 1, true) then n = n + 1 end
  end
  return n >= 2 or (#text < 160 and (text:match("^%s*Next:") or text:match("^%s*Previous:")) ~= nil)
end

-- The document as one list of blocks, Divs opened. A block's text (and
-- its weight, the text's length) is worked out only where it is asked for:
-- headings, the paragraphs of an HTML page (for its navigation lines),
-- and the rest only when the chapters must be found by weight.
local items = {}
local function text_of(it)
  if it.text == nil then it.text = it.gone and "" or stringify(it.b) end
  return it.text
end
local function weight_of(it)
  if it.w == nil then it.w = #text_of(it) end
  return it.w
end
local function gather(blocks)
  for _, b in ipairs(blocks) do
    local t = b.t
    if t == "Div" then
      if b.identifier == "title-block-header" or b.classes:includes("nav-panel") then
      elseif b.classes:includes("footnotes") then
        b:walk { Div = function(d) if d.identifier ~= "" then notes[d.identifier] = d.content end end }
        items[#items + 1] = { b = b, w = 0, footnotes = true }   -- stays unless its notes went to their places
      else
        gather(b.content)
      end
    elseif t == "Para" and SPINE and #b.content == 1 and b.content[1].t == "Span" and #b.content[1].content == 0
        and b.content[1].identifier:match("%.x?html?$") then
      items[#items + 1] = { b = b, w = 0, spine = true }   -- where an EPUB's spine document begins
    elseif t == "Header" then
      items[#items + 1] = { b = b, lvl = b.level, text = stringify(b) }
    elseif NAVIGATION and (t == "Para" or t == "Plain") then
      local text = stringify(b)
      if not navigation(text) then items[#items + 1] = { b = b, text = text } end
    else
      items[#items + 1] = { b = b }
    end
  end
end

local sums = nil
local function weight(lo, hi)
  if not sums then
    sums = { [0] = 0 }
    for i, it in ipairs(items) do sums[i] = sums[i - 1] + weight_of(it) end
  end
  return sums[hi] - sums[lo - 1]
end

-- The chapters' first items: go down a level while one section of it
-- holds most of the text.
local function by_headings(lo, hi)
  while true do
    local top
    for i = lo, hi do
      local l = items[i].lvl
      if l and (not top or l < top) then top = l end
    end
    if not top then return {} end
    local starts = {}
    for i = lo, hi do if items[i].lvl == top then starts[#starts + 1] = i end end
    local total, big = weight(lo, hi), nil
    for k, s in ipairs(starts) do
      local e = (starts[k + 1] or hi + 1) - 1
      if weight(s, e) * 4 > total * 3 then big = { s, e } end
    end
    local inner = false
    if big then
      for i = big[1] + 1, big[2] do if items[i].lvl then inner = true break end end
    end
    if not inner then return starts end
    lo, hi = big[1] + 1, big[2]
  end
end

local function by_spine()
  local starts, marks = {}, {}
  for i, it in ipairs(items) do if it.spine then marks[#marks + 1] = i end end
  for k, m in ipairs(marks) do
    for i = m + 1, (marks[k + 1] or #items + 1) - 1 do
      if weight_of(items[i]) > 0 then
        starts[#starts + 1] = m
        break
      end
    end
  end
  return starts
end

-- A chapter's title: its heading, else the first words of its text.
local function title_of(i)
  local e = i + 200
  for k = i, math.min(#items, e) do
    if k > i and items[k].spine then break end
    if items[k].lvl then return items[k].text end
  end
  for k = i, math.min(#items, e) do
    if not items[k].spine and text_of(items[k]):match("%S") then
      local words = {}
      for w in items[k].text:gmatch("%S+") do
        words[#words + 1] = w
        if #words == 8 then break end
      end
      return table.concat(words, " ")
    end
  end
  return ""
end

local months = { "January", "February", "March", "April", "May", "June", "July", "August", "September",
                 "October", "November", "December" }
local function shown_date(d)
  local y, m, day = d:match("^(%d%d%d%d)-(%d%d)-(%d%d)$")
  if not y then y, m, day = d:match("^(%d%d%d%d)-(%d%d)-(%d%d)[T ][%d:.]+Z?[%d:+-]*$") end
  if y and months[tonumber(m)] then return tonumber(day) .. " " .. months[tonumber(m)] .. " " .. y end
  return d
end

-- A format that keeps no title of its own (ODT, as pandoc reads it) opens
-- with its title block as short paragraphs: title, authors, date. Taken
-- only when everything before the first heading is such a paragraph.
local function date_like(t)
  return #t <= 40 and (t:match("^%d%d%d%d%-%d%d%-%d%d") or t:match("%f[%d]%d%d%d%d%f[%D]")) ~= nil
end
local function title_block(meta)
  if not TITLE_BLOCK or (meta.title and stringify(meta.title) ~= "") then return end
  local n, count = 0, 0
  for i, it in ipairs(items) do
    if it.lvl then break end
    if not it.spine and not it.footnotes and weight_of(it) > 0 then
      if it.b.t ~= "Para" or #it.text > (count == 0 and 120 or 80) or count == 6 then return end
      n, count = i, count + 1
    end
  end
  if n == 0 then return end
  local first = true
  for i = 1, n do
    local it = items[i]
    if not it.spine and not it.footnotes and weight_of(it) > 0 then
      if first then meta.title, first = it.text, false
      elseif date_like(it.text) and not meta.date then meta.date = it.text
      else
        meta.author = meta.author or pandoc.List()
        meta.author:insert(it.text)
      end
      it.w, it.gone = 0, true   -- no longer part of the text
    end
  end
end

local function line(s) return cp437((s:gsub("%s+", " "):gsub("^ ", ""):gsub(" $", ""))) end

function Pandoc(doc)
  gather(doc.blocks)
  title_block(doc.meta)
  for id, content in pairs(notes) do notes[id] = pandoc.Pandoc(content):walk(inline).blocks end
  local starts = {}
  if DIVIDE then
    starts = by_spine()
    if #starts < 2 then starts = by_headings(1, #items) end
  end
  local first = {}
  for k, s in ipairs(starts) do first[s] = k end
  local out, titles, lists = pandoc.List(), {}, {}
  for i, it in ipairs(items) do
    if first[i] then
      out:insert(pandoc.Header(1, { pandoc.Str(MARK .. "CHAPTER@@") }))
      titles[#titles + 1] = title_of(i)
    end
    if not it.spine and not it.gone then out:insert(it.b) end
    if it.footnotes then lists[#lists + 1] = #out end
  end
  doc = pandoc.Pandoc(out, doc.meta):walk(inline)
  if used then for k = #lists, 1, -1 do doc.blocks:remove(lists[k]) end end

  local meta, front = doc.meta, {}
  local function field(name, value) front[#front + 1] = MARK .. name .. "@@ " .. line(value) end
  local title = meta.title and stringify(meta.title) or ""
  if title == "" then
    for _, it in ipairs(items) do if it.lvl then title = it.text break end end
  end
  field("TITLE", title)
  local authors = meta.author
  if authors then
    if pandoc.utils.type(authors) == "List" then
      for _, a in ipairs(authors) do field("AUTHOR", stringify(a)) end
    else
      field("AUTHOR", stringify(authors))
    end
  end
  if meta.date then field("DATE", shown_date(stringify(meta.date))) end
  for _, t in ipairs(titles) do field("CONTENTS", t) end
  for c, n in pairs(replaced) do front[#front + 1] = MARK .. "REPLACED@@ " .. c .. " " .. n end
  front[#front + 1] = MARK .. "FRONT@@"
  doc.blocks:insert(1, pandoc.RawBlock("plain", table.concat(front, "\n")))
  return doc
end
)LUA";

}  // namespace

// The marks must come from one call and be shared by the filter and the reader of its output: a
// second call gives another prefix, and no mark would be recognized.
TFilterMarks NewFilterMarks() {
    std::random_device random;
    // Two numbers of eight hexadecimal digits and the closing zero: 16 + 1 characters. The zero
    // padding keeps the length fixed, so 0x1a and 0xff give 0000001a000000ff.
    char token[17];
    std::snprintf(token, sizeof token, "%08x%08x", random(), random());
    return {std::string("@@BOOKMAKE-") + token + "-"};
}

// Only "odt", "epub" and "html" turn on a rule of their own; with another format all three
// switches are false and the filter treats the document alike. divide is independent of the
// format, and when it is false no chapter mark is written.
std::string ChapterFilter(const TFilterMarks& marks, const std::string& format, bool divide) {
    // The line end belongs to the value: it closes the Lua statement, so the next "local" can
    // follow directly.
    const auto flag = [](bool on) { return on ? "true\n" : "false\n"; };
    // The prefix goes between Lua quotes as it is. That holds because NewFilterMarks uses only
    // letters, digits, "@" and "-"; a prefix with a quote or a backslash would have to be escaped
    // here.
    std::string lua = "local MARK = \"" + marks.Prefix + "\"\nlocal DIVIDE = " + flag(divide) +
                      "local TITLE_BLOCK = " + flag(format == "odt") + "local SPINE = " + flag(format == "epub") +
                      "local NAVIGATION = " + flag(format == "html") + "local GLYPH = {";
    // The keys are code points, not code page bytes: byte 0x82 is é, so it adds [233]=true. The
    // lower half needs no entries, since the script's cp437() looks only at characters that begin
    // with a byte of 192 or more, which ASCII never does.
    for (int b = 0x80; b < 0x100; ++b) lua += "[" + std::to_string(Cp437ToUnicode(static_cast<uint8_t>(b))) + "]=true,";
    lua += "}\nlocal FORMS = {";
    // Adds one entry to FORMS, the table that the script's plain() asks first. A character found
    // in neither table becomes "?", except the combining marks U+0300 to U+036F, which are
    // dropped.
    auto form = [&](char32_t c) {
        // A character with a glyph is kept as it is, so a plain form for it would be dead weight
        // in the table.
        if (HasCp437Glyph(c)) return;
        std::string quoted;
        // A quote would end the Lua string early and a backslash would begin an escape, so each
        // gets a backslash before it: a form that is a single double quote is written as "\"".
        for (char ch : PlainForm(c)) {
            if (ch == '"' || ch == '\\') quoted += '\\';
            quoted += ch;
        }
        lua += "[" + std::to_string(c) + "]=\"" + quoted + "\",";
    };
    // Every code point of this range is asked for, accented Latin letters among them; beyond it
    // only the characters that NamedPlainForms lists are, which keeps the table short.
    for (char32_t c = 0xA0; c < 0x180; ++c) form(c);
    // Those below 0x180 were handled by the loop above; taking them again would write the same key
    // twice.
    for (char32_t c : NamedPlainForms())
        if (c >= 0x180) form(c);
    // The tables must stand before the script. A Lua local is visible only after its declaration,
    // so in the other order the functions would look up globals of these names and find nil.
    return lua + "}\n" + Script;
}
