// One dog skin: the shop's picture and name, its price and ownership state, and the
// "SkinData" JSON of the stored records (picture never stored).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress/ESkinStatus.h"

class SkinData {
  public:
    std::string icon;  // sprite path of the shop picture; never stored
    int32_t price = 0;
    ESkinStatus status = ESkinStatus::None;
    std::string id;  // a decimal integer in text form
    std::string name;

    /// Compact JSON of the records, in list order, each {"price","status","id","name"}.
    static std::string ToStoredJson(const std::vector<std::shared_ptr<SkinData>>& records);
    /// Reads stored text back (records without pictures). Null, with the reason in
    /// `error`, when the text does not parse or does not have that shape.
    static std::optional<std::vector<std::shared_ptr<SkinData>>> FromStoredJson(
        const std::string& text, std::string& error);
};
