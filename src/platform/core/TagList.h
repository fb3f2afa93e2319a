// Designer fields that name several tags hold them in one text, separated by commas with
// no blanks ("Dogs,Spikes"). Items are taken as written: nothing is trimmed, and empty
// items count ("" is one empty item, "a," is "a" and "").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb {

/// The items of a comma list, in order.
std::vector<std::string> SplitTagList(std::string_view list);

/// True when one item of the list equals `tag` exactly (case-sensitive).
bool TagListHas(std::string_view list, std::string_view tag);

}  // namespace qb
