// The star table: per open map (numbered from 1) the star counts of its open levels, in
// level order. Maps keep the order they were opened in, as "LevelStar" stores them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class MapStarTable {
  public:
    using Entry = std::pair<int, std::vector<int>>;

    bool Contains(int map) const { return Find(map) != nullptr; }
    /// The map's list, or null when the map is not open.
    std::vector<int>* Find(int map);
    const std::vector<int>* Find(int map) const;
    /// Opens a map at the end of the order; an open map keeps its place and gets the list.
    void Add(int map, std::vector<int> levels);
    void Remove(int map);
    void Clear() { maps_.clear(); }
    size_t Count() const { return maps_.size(); }
    bool Empty() const { return maps_.empty(); }
    /// Sum of every entry of every list.
    int Total() const;

    std::vector<Entry>::const_iterator begin() const { return maps_.begin(); }
    std::vector<Entry>::const_iterator end() const { return maps_.end(); }

    /// Compact JSON: {"1":[3,3,2],"2":[0]}, maps in table order.
    std::string ToStoredJson() const;
    /// Null, with the reason in `error`, when the text does not parse or has another
    /// shape (member names must be map numbers from 1, values lists of integers).
    static std::optional<MapStarTable> FromStoredJson(const std::string& text, std::string& error);

  private:
    std::vector<Entry> maps_;
};
