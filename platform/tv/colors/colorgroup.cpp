// SPDX-License-Identifier: MIT
#include "platform/tv/colors/colorgroup.h"

// Builds the group list node by node and frees it together with the items of the groups.
TColorGroup* ColorGroup(std::string_view name, TColorItem* items, TColorGroup* next) {
    return new TColorGroup{std::string(name), items, next};
}

void DisposeColorGroups(TColorGroup* groups) {
    while (groups) {
        for (TColorItem* item = groups->Items; item;) {
            // Next is read first, because the node holding it is gone after the delete.
            TColorItem* next = item->Next;
            delete item;
            item = next;
        }
        TColorGroup* next = groups->Next;
        delete groups;
        groups = next;
    }
}
