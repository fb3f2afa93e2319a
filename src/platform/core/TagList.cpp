/*
 * Splits comma lists and looks up tags through one shared walker, so both agree on what counts as
 * an item; the walk stops early on a match.
 */
#include "platform/core/TagList.h"

namespace qb {

namespace {

// Calls `item` with each item until it returns true; true when one did.
template <class Item>
bool ForEachItem(std::string_view list, Item item) {
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        if (item(list.substr(from, comma == std::string_view::npos ? comma : comma - from)))
            return true;
        if (comma == std::string_view::npos) return false;
        // After a trailing comma this equals the list's length, where substr still gives the last
        // empty item.
        from = comma + 1;
    }
}

}  // namespace

std::vector<std::string> SplitTagList(std::string_view list) {
    std::vector<std::string> items;
    ForEachItem(list, [&](std::string_view piece) {
        items.emplace_back(piece);
        return false;
    });
    return items;
}

bool TagListHas(std::string_view list, std::string_view tag) {
    return ForEachItem(list, [&](std::string_view piece) { return piece == tag; });
}

}  // namespace qb
