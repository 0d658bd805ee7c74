// SPDX-License-Identifier: MIT
// The keys that readers coming from a pager bring, plugged into every
// chapter viewer's key table (book/chapterviewer.h) when the application
// is built: Space a page down, and on the last page the next chapter as F9
// opens it, when its file is there (else nothing, without a warning); b a
// page up; g the first line and G the last; q ends the reader as Alt-X
// does; Ctrl-Z stops it as a job is stopped, and fg goes on. As in vi and
// other pagers: j and k a line down and up, f a page down, d and u half a
// page down and up, h help as F1, ? find backward from the line above the
// top (as / finds forward), and r or Ctrl-R sends the whole screen to the
// terminal again, over whatever another program wrote on it. t opens
// "Contents" to choose a chapter from; in chapter 0 a double click on an
// entry of a made book's contents list opens that chapter.
#pragma once

void PlugPagerKeys();
