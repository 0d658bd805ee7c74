// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/histlist.h"

#include <algorithm>
#include <deque>

namespace {

struct TEntry {
    uint8_t Id;
    std::string Text;
};

std::deque<TEntry> store;   // newest first, all lists together
int storeUsed = 0;

int Cost(const TEntry& e) { return static_cast<int>(e.Text.size()) + 2; }

}   // namespace

void HistoryAdd(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    TEntry entry{id, std::string(text.substr(0, historyStoreSize - 2))};
    auto same =
        std::find_if(store.begin(), store.end(), [&](const TEntry& e) { return e.Id == id && e.Text == entry.Text; });
    if (same != store.end()) {
        storeUsed -= Cost(*same);
        store.erase(same);
    }
    while (!store.empty() && storeUsed + Cost(entry) > historyStoreSize) {
        storeUsed -= Cost(store.back());
        store.pop_back();
    }
    storeUsed += Cost(entry);
    store.push_front(std::move(entry));
}

int HistoryCount(uint8_t id) {
    return static_cast<int>(std::count_if(store.begin(), store.end(), [&](const TEntry& e) { return e.Id == id; }));
}

std::string HistoryStr(uint8_t id, int index) {
    // Only entries of this list count down the index, so 0 is its newest text.
    for (const TEntry& e : store)
        if (e.Id == id && index-- == 0) return e.Text;
    return {};
}

void ClearHistory() {
    store.clear();
    storeUsed = 0;
}
