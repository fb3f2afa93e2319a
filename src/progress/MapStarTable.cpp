/*
 * Keeps the maps in a plain vector searched front to back, so the order in which they were opened
 * survives in memory and in the stored text. Add looks a map up through Find before appending,
 * which keeps each map number single. FromStoredJson fills a local table and hands it out only
 * after every key and star count has passed, so damaged text gives a reason and no half-read
 * table.
 */
#include "progress/MapStarTable.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"

// The pointer leads into maps_, so look the map up again after Add, Remove or Clear instead of
// keeping it.
std::vector<int>* MapStarTable::Find(int map) {
    for (auto& [number, levels] : maps_)
        if (number == map) return &levels;
    return nullptr;
}

const std::vector<int>* MapStarTable::Find(int map) const {
    for (const auto& [number, levels] : maps_)
        if (number == map) return &levels;
    return nullptr;
}

void MapStarTable::Add(int map, std::vector<int> levels) {
    // An open map is overwritten in place, so its position in the stored text does not change.
    if (std::vector<int>* existing = Find(map)) {
        *existing = std::move(levels);
        return;
    }
    maps_.emplace_back(map, std::move(levels));
}

void MapStarTable::Remove(int map) {
    std::erase_if(maps_, [map](const Entry& e) { return e.first == map; });
}

int MapStarTable::Total() const {
    int total = 0;
    for (const auto& [number, levels] : maps_)
        for (int stars : levels)
            total += stars;
    return total;
}

std::string MapStarTable::ToStoredJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [number, levels] : maps_)
        out[std::to_string(number)] = levels;
    return out.dump();
}

std::optional<MapStarTable> MapStarTable::FromStoredJson(const std::string& text,
                                                         std::string& error) {
    // The ordered flavour keeps the members in stored order ("10" must not sort before "2").
    if (text.size() > qb::kMaxJsonTextBytes) {
        error = "LevelStar: larger than the limit of " + std::to_string(qb::kMaxJsonTextBytes) +
                " bytes";
        return std::nullopt;
    }
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::exception& e) {
        // Not only parse errors: a number beyond double range is an out-of-range error.
        error = std::string("LevelStar: does not parse: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "LevelStar: /: expected an object of maps";
        return std::nullopt;
    }
    MapStarTable table;
    for (const auto& [key, value] : doc.items()) {
        int map = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), map);
        // The whole key must be one number: "7a" stops early and an empty key gives an error code.
        // Contains compares numbers, not text, so "1" and "01" are the same map and the second is
        // refused.
        if (ec != std::errc() || end != key.data() + key.size() || map < 1 || table.Contains(map)) {
            error = "LevelStar: /" + key + ": expected a map number from 1, once";
            return std::nullopt;
        }
        if (!value.is_array()) {
            error = "LevelStar: /" + key + ": expected a list of star counts";
            return std::nullopt;
        }
        std::vector<int> levels;
        for (size_t i = 0; i < value.size(); ++i) {
            // The type is tested before get, so strings and fractions, 3.0 included, are refused
            // first. An integer too big for int64_t turns negative in the conversion and fails the
            // lower bound.
            const auto& v = value[i];
            // A level has 0 to 3 stars; anything else is damage, and would also let the
            // total overflow.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 3) {
                error = "LevelStar: /" + key + "/" + std::to_string(i) +
                        ": expected a star count from 0 to 3, got " +
                        v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
                return std::nullopt;
            }
            levels.push_back(v.get<int>());
        }
        table.Add(map, std::move(levels));
    }
    return table;
}
