// SPDX-License-Identifier: MIT
// The history lists: the texts entered in input lines during this run,
// kept per history id (an input line names its list by id, so two dialogs
// with the same id share one list). Newest first; adding a text that is
// already in its list moves it to the front; empty texts are not kept. All
// lists share one store of historyStoreSize bytes (each entry costs its
// length plus two); when it is full, the oldest entries of any list go
// first. Nothing is kept between runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

const int historyStoreSize = 1024;

void HistoryAdd(uint8_t id, std::string_view text);
int HistoryCount(uint8_t id);
// Entry index of list id, 0 the newest; empty when there is none.
std::string HistoryStr(uint8_t id, int index);
void ClearHistory();
