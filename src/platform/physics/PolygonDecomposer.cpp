#include "platform/physics/PolygonDecomposer.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

namespace qb {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Decomposition grid: 10 um per unit. Coordinates stay within +-2^29 units of the ring's
// centre, so differences fit in 2^30 and every cross product below is exact in int64.
constexpr double kGridPerMetre = 1e5;
constexpr double kMaxGridCoord = 536870000.0;
// The reference area uses Clipper's full 62-bit range instead.
constexpr double kMaxReferenceCoord = 1099511627776.0;  // 2^40

constexpr int kMaxVertices = 8;        // b2_maxPolygonVertices
constexpr float kLinearSlop = 0.005f;  // b2_linearSlop
constexpr int kMaxHoleCutDepth = 512;  // far beyond any real ring; bounds the recursion

// Maps world coordinates to the integer grid: translated to the bounds' centre and scaled.
struct Frame {
    double cx = 0.0;
    double cy = 0.0;
    double scale = 1.0;

    Vec2 ToWorld(const IntPoint& p) const {
        return {static_cast<float>(cx + static_cast<double>(p.X) / scale),
                static_cast<float>(cy + static_cast<double>(p.Y) / scale)};
    }
};

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Centres the frame on the finite points and picks the preferred scale unless the ring is so
// wide that it would leave the exact range. False when there is no finite point at all.
bool MakeFrame(const std::vector<std::vector<Vec2>>& rings, double preferredScale, double maxCoord,
               Frame& frame) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& ring : rings) {
        for (const Vec2 p : ring) {
            if (!Finite(p)) continue;
            minX = std::min(minX, static_cast<double>(p.x));
            maxX = std::max(maxX, static_cast<double>(p.x));
            minY = std::min(minY, static_cast<double>(p.y));
            maxY = std::max(maxY, static_cast<double>(p.y));
        }
    }
    if (!(minX <= maxX)) return false;
    frame.cx = 0.5 * (minX + maxX);
    frame.cy = 0.5 * (minY + maxY);
    const double half = 0.5 * std::max(maxX - minX, maxY - minY);
    frame.scale = preferredScale > 0.0 ? preferredScale : maxCoord / std::max(half, 1e-30);
    if (half * frame.scale > maxCoord) frame.scale = maxCoord / half;
    return true;
}

Paths ToPaths(const std::vector<std::vector<Vec2>>& rings, const Frame& frame) {
    Paths paths;
    paths.reserve(rings.size());
    for (const auto& ring : rings) {
        Path path;
        path.reserve(ring.size());
        for (const Vec2 p : ring) {
            if (!Finite(p)) continue;
            const IntPoint q(std::llround((static_cast<double>(p.x) - frame.cx) * frame.scale),
                             std::llround((static_cast<double>(p.y) - frame.cy) * frame.scale));
            if (path.empty() || !(path.back() == q)) path.push_back(q);
        }
        while (path.size() > 1 && path.front() == path.back())
            path.pop_back();
        if (path.size() >= 3) paths.push_back(std::move(path));
    }
    return paths;
}

bool RunClipper(ClipperLib::ClipType type, const Paths& subject, const Paths& clip,
                bool strictlySimple, Paths& out) {
    try {
        ClipperLib::Clipper clipper;
        // Strictly simple output costs time quadratic in a contour's length (milliseconds
        // for a long stroke), so it is only asked for where touching contours remain.
        clipper.StrictlySimple(strictlySimple);
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        if (!clip.empty()) clipper.AddPaths(clip, ClipperLib::ptClip, true);
        return clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (...) {
        // Clipper throws only on coordinates outside its range, which the frame rules out;
        // a failure still must not take the game down.
        return false;
    }
}

struct Box {
    cInt minX, minY, maxX, maxY;
};

Box Bounds(const Path& path) {
    Box b{path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const IntPoint& p : path) {
        b.minX = std::min(b.minX, p.X);
        b.maxX = std::max(b.maxX, p.X);
        b.minY = std::min(b.minY, p.Y);
        b.maxY = std::max(b.maxY, p.Y);
    }
    return b;
}

// Square cells over a bounding box; the size is raised until the cell count fits the cap.
struct CellGrid {
    cInt minX = 0, minY = 0, size = 1;
    double inverse = 1.0;  // multiplying beats a 64-bit division in the inner loops
    int cols = 1, rows = 1;

    CellGrid() = default;
    CellGrid(const Box& b, double wantedSize, double maxCells) {
        const double w = static_cast<double>(b.maxX - b.minX) + 1.0;
        const double h = static_cast<double>(b.maxY - b.minY) + 1.0;
        double s = std::max({1.0, wantedSize, std::sqrt(w * h / maxCells)});
        while ((std::floor(w / s) + 1.0) * (std::floor(h / s) + 1.0) > maxCells)
            s *= 1.25;
        minX = b.minX;
        minY = b.minY;
        size = static_cast<cInt>(std::ceil(s));
        inverse = 1.0 / static_cast<double>(size);
        cols = static_cast<int>((b.maxX - b.minX) / size) + 1;
        rows = static_cast<int>((b.maxY - b.minY) / size) + 1;
    }
    int Col(cInt x) const {
        return std::clamp(static_cast<int>(static_cast<double>(x - minX) * inverse), 0, cols - 1);
    }
    int Row(cInt y) const {
        return std::clamp(static_cast<int>(static_cast<double>(y - minY) * inverse), 0, rows - 1);
    }
    int Cells() const { return cols * rows; }
};

inline int64_t Cross(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

inline int64_t Dot(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return (b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y);
}

// p lies on the closed segment ab, given that the three are collinear.
inline bool WithinSpan(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

inline int Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

// Closed segments ab and cd share at least one point.
bool SegmentsTouch(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && WithinSpan(c, d, a)) || (d2 == 0 && WithinSpan(c, d, b)) ||
           (d3 == 0 && WithinSpan(a, b, c)) || (d4 == 0 && WithinSpan(a, b, d));
}

enum class Contacts { kNone, kSome, kTooCrowded };

// Finds the pairs of segments of a closed path that share a point (neighbours only when
// one folds back over the other) and hands them to `onContact(i, j)`, segment i running
// from point i to point i + 1; it stops when that returns false. Segments are bucketed in
// a grid; when that gets crowded (long segments crossing everywhere) the search gives up.
template <class OnContact>
Contacts FindContacts(const Path& path, OnContact&& onContact) {
    const int n = static_cast<int>(path.size());
    if (n < 3) return Contacts::kSome;
    double perimeter = 0.0;
    for (int i = 0; i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[i + 1 < n ? i + 1 : 0];
        const double dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
        perimeter += std::sqrt(dx * dx + dy * dy);
    }
    const CellGrid grid(Bounds(path), 2.0 * perimeter / n, 4.0 * n + 64.0);
    const int64_t budget = 16 * static_cast<int64_t>(n) + 256;
    std::vector<int> cellStart(static_cast<size_t>(grid.Cells()) + 1, 0);
    // The cells a segment passes through, row by row (a long diagonal segment would
    // otherwise fill its whole bounding box), with a unit of slack against rounding.
    std::vector<std::pair<int, int>> entries;  // cell, segment
    entries.reserve(static_cast<size_t>(4 * n));
    const auto addCells = [&](int i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[i + 1 < n ? i + 1 : 0];
        const cInt ylo = std::min(a.Y, b.Y), yhi = std::max(a.Y, b.Y);
        const cInt xlo = std::min(a.X, b.X), xhi = std::max(a.X, b.X);
        const int r0 = grid.Row(ylo), r1 = grid.Row(yhi);
        const double slope = a.Y == b.Y ? 0.0 : double(b.X - a.X) / double(b.Y - a.Y);
        for (int r = r0; r <= r1; ++r) {
            cInt x0 = xlo, x1 = xhi;
            if (r0 != r1) {
                const cInt y0 = std::max(ylo, grid.minY + grid.size * r);
                const cInt y1 = std::min(yhi, grid.minY + grid.size * (r + 1));
                const double xa = double(a.X) + double(y0 - a.Y) * slope;
                const double xb = double(a.X) + double(y1 - a.Y) * slope;
                x0 = std::max(xlo, static_cast<cInt>(std::floor(std::min(xa, xb))) - 1);
                x1 = std::min(xhi, static_cast<cInt>(std::ceil(std::max(xa, xb))) + 1);
            }
            const int c1 = grid.Col(x1);
            for (int c = grid.Col(x0); c <= c1; ++c)
                entries.emplace_back(r * grid.cols + c, i);
        }
    };
    for (int i = 0; i < n; ++i) {
        addCells(i);
        if (static_cast<int64_t>(entries.size()) > budget) return Contacts::kTooCrowded;
    }
    for (const auto& e : entries)
        ++cellStart[e.first + 1];
    for (size_t k = 1; k < cellStart.size(); ++k)
        cellStart[k] += cellStart[k - 1];
    std::vector<int> items(entries.size());
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (const auto& e : entries)
        items[fill[e.first]++] = e.second;

    int64_t pairs = 0;
    bool some = false;
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        for (int x = cellStart[cell]; x < cellStart[cell + 1]; ++x) {
            for (int y = x + 1; y < cellStart[cell + 1]; ++y) {
                if (++pairs > budget) return Contacts::kTooCrowded;
                int i = items[x], j = items[y];
                if (i > j) std::swap(i, j);
                const IntPoint& a = path[i];
                const IntPoint& b = path[i + 1];
                const IntPoint& c = path[j];
                const IntPoint& d = path[j + 1 < n ? j + 1 : 0];
                if (std::max(a.X, b.X) < std::min(c.X, d.X) ||
                    std::max(c.X, d.X) < std::min(a.X, b.X) ||
                    std::max(a.Y, b.Y) < std::min(c.Y, d.Y) ||
                    std::max(c.Y, d.Y) < std::min(a.Y, b.Y)) {
                    continue;
                }
                if (j == i + 1 || (i == 0 && j == n - 1)) {
                    // Neighbours share a point; they only overlap when folding back.
                    const IntPoint& shared = j == i + 1 ? b : a;
                    const IntPoint& p = j == i + 1 ? a : b;
                    const IntPoint& q = j == i + 1 ? d : c;
                    if (Cross(p, shared, q) != 0 || Dot(p, shared, q) >= 0) continue;
                } else if (!SegmentsTouch(a, b, c, d)) {
                    continue;
                }
                some = true;
                if (!onContact(i, j)) return Contacts::kSome;
            }
        }
    }
    return some ? Contacts::kSome : Contacts::kNone;
}

// True when the closed path neither crosses nor touches itself, so that the union would
// give it back unchanged and can be skipped: the common case of a stroke without a loop.
bool IsSimpleRing(const Path& path) {
    return FindContacts(path, [](int, int) { return false; }) == Contacts::kNone;
}

// Where a corner of the path lies inside one of its own edges (the union leaves such
// touches, and so does a cut along a line that an edge ends on), adds that point to the
// edge, so that splitting at repeated points can take the path apart. False when there is
// nothing to add or segments properly cross, which this cannot mend.
bool AddTouchPoints(Path& path) {
    const int n = static_cast<int>(path.size());
    std::vector<std::pair<int, IntPoint>> added;  // segment, point on it
    bool crossing = false;
    const auto onSegment = [&](int seg, const IntPoint& p) {
        const IntPoint& a = path[seg];
        const IntPoint& b = path[seg + 1 < n ? seg + 1 : 0];
        if (!(p == a) && !(p == b) && Cross(a, b, p) == 0 && WithinSpan(a, b, p)) {
            added.emplace_back(seg, p);
            return true;
        }
        return false;
    };
    const Contacts found = FindContacts(path, [&](int i, int j) {
        const int i1 = i + 1 < n ? i + 1 : 0, j1 = j + 1 < n ? j + 1 : 0;
        bool touch = onSegment(i, path[j]);
        touch = onSegment(i, path[j1]) || touch;
        touch = onSegment(j, path[i]) || touch;
        touch = onSegment(j, path[i1]) || touch;
        // Sharing an end point is what splitting takes care of; anything else crosses.
        const bool sharedEnd = path[i] == path[j] || path[i] == path[j1] || path[i1] == path[j] ||
                               path[i1] == path[j1];
        crossing = crossing || (!touch && !sharedEnd);
        return !crossing;
    });
    if (found == Contacts::kTooCrowded || crossing || added.empty()) return false;
    std::sort(added.begin(), added.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        const IntPoint& a = path[x.first];
        const auto distance = [&](const IntPoint& p) {
            return std::abs(double(p.X - a.X)) + std::abs(double(p.Y - a.Y));
        };
        return distance(x.second) < distance(y.second);
    });
    Path result;
    result.reserve(path.size() + added.size());
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        result.push_back(path[i]);
        for (; k < added.size() && added[k].first == i; ++k) {
            if (!(result.back() == added[k].second)) result.push_back(added[k].second);
        }
    }
    path = std::move(result);
    return true;
}

double SignedAreaOf(const Path& path) {
    double a = 0.0;
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        a += static_cast<double>(path[j].X) * static_cast<double>(path[i].Y) -
             static_cast<double>(path[i].X) * static_cast<double>(path[j].Y);
    }
    return 0.5 * a;
}

// Numbers the points that occur more than once in the path: group[i] is the same for all
// copies of a point and -1 for a point that occurs once. Returns the number of groups.
// Open addressing on the coordinates: linear in the path's length, where sorting the
// points was most of the cost of resolving a loop with many holes.
int GroupRepeatedPoints(const Path& path, std::vector<int>& group) {
    const int n = static_cast<int>(path.size());
    group.assign(static_cast<size_t>(n), -1);
    int bits = 4;
    while ((1 << bits) < 2 * n)
        ++bits;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    std::vector<int> slots(static_cast<size_t>(mask) + 1, -1);  // first index of each point
    int groups = 0;
    for (int i = 0; i < n; ++i) {
        const IntPoint& p = path[i];
        uint64_t h = static_cast<uint64_t>(p.X) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        for (uint64_t slot = h & mask;; slot = (slot + 1) & mask) {
            const int first = slots[slot];
            if (first < 0) {
                slots[slot] = i;
                break;
            }
            if (path[first] == p) {
                if (group[first] < 0) group[first] = groups++;
                group[i] = group[first];
                break;
            }
        }
    }
    return groups;
}

// Splits a contour that touches itself at repeated points into loops that do not: each
// time the walk comes back to a point it has on its stack, the stretch since then is a
// loop of its own. Loops without area are dropped.
void SplitAtTouches(Path&& path, std::vector<Path>& loops) {
    const int n = static_cast<int>(path.size());
    std::vector<int> group;
    const int groups = GroupRepeatedPoints(path, group);
    const auto emit = [&](const int* first, const int* last) {
        if (last - first < 3) return;
        Path loop;
        loop.reserve(static_cast<size_t>(last - first));
        for (const int* i = first; i != last; ++i)
            loop.push_back(path[*i]);
        if (SignedAreaOf(loop) != 0.0) loops.push_back(std::move(loop));
    };
    if (groups == 0) {
        if (n >= 3 && SignedAreaOf(path) != 0.0) loops.push_back(std::move(path));
        return;
    }
    std::vector<int> stack, onStack(groups, -1);
    stack.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int g = group[i];
        if (g >= 0 && onStack[g] >= 0) {
            const int from = onStack[g];
            emit(stack.data() + from, stack.data() + stack.size());
            for (size_t k = from + 1; k < stack.size(); ++k) {
                if (group[stack[k]] >= 0) onStack[group[stack[k]]] = -1;
            }
            stack.resize(from + 1);
            continue;
        }
        if (g >= 0) onStack[g] = static_cast<int>(stack.size());
        stack.push_back(i);
    }
    emit(stack.data(), stack.data() + stack.size());
}

// Cuts loops (outer contours counter-clockwise, holes clockwise, none crossing another)
// along the line x = cut, or y = cut, on which no corner lies, into the loops on either
// side: halves[0] below the cut, halves[1] above. False when the crossings do not pair up
// as a region's boundary does, or two of them round to one point; Clipper then cuts.
bool CutAlongLine(const std::vector<Path>& loops, bool inX, cInt cut, Paths halves[2]) {
    // Along the cut, u across it and v along it: (x, y) or (y, -x), a rotation, so that
    // orientation is kept.
    const auto u = [inX](const IntPoint& p) { return inX ? p.X : p.Y; };
    const auto v = [inX](const IntPoint& p) { return inX ? p.Y : -p.X; };
    struct Crossing {
        IntPoint point;
        cInt along;
        bool upward;                      // from the low side to the high side
        int arriving = -1, leaving = -1;  // chains ending and starting here
    };
    struct Chain {
        Path points;
        int side;
    };
    std::vector<Crossing> crossings;
    std::vector<Chain> chains;
    for (const Path& loop : loops) {
        const int n = static_cast<int>(loop.size());
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i) {
            if ((u(loop[i]) < cut) != (u(loop[i + 1 < n ? i + 1 : 0]) < cut)) first = i;
        }
        if (first < 0) {
            halves[u(loop[0]) < cut ? 0 : 1].push_back(loop);
            continue;
        }
        const int firstCrossing = static_cast<int>(crossings.size());
        int current = -1;
        for (int k = 0; k < n; ++k) {
            const int i = (first + k) % n;
            const IntPoint& a = loop[i];
            const IntPoint& b = loop[i + 1 < n ? i + 1 : 0];
            if (k > 0) chains[current].points.push_back(a);
            const bool aLow = u(a) < cut;
            if (aLow == (u(b) < cut)) continue;
            const double t = double(cut - u(a)) / double(u(b) - u(a));
            const cInt along = std::llround(double(v(a)) + t * double(v(b) - v(a)));
            const int x = static_cast<int>(crossings.size());
            crossings.push_back({inX ? IntPoint(cut, along) : IntPoint(-along, cut), along, aLow});
            if (current >= 0) {
                chains[current].points.push_back(crossings[x].point);
                crossings[x].arriving = current;
            }
            current = static_cast<int>(chains.size());
            chains.push_back({{crossings[x].point}, aLow ? 1 : 0});
            crossings[x].leaving = current;
        }
        // The last chain runs round to the first crossing.
        chains[current].points.push_back(loop[first]);
        chains[current].points.push_back(crossings[firstCrossing].point);
        crossings[firstCrossing].arriving = current;
    }
    if (crossings.empty()) return true;
    std::vector<int> order(crossings.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return crossings[a].along < crossings[b].along; });
    // Going up the cut, the boundary enters the region and leaves it again: the low side
    // is closed by running up the cut from one to the other, the high side by running down.
    std::vector<int> next(chains.size(), -1);
    for (size_t k = 0; k + 1 < order.size(); k += 2) {
        const Crossing& enter = crossings[order[k]];
        const Crossing& leave = crossings[order[k + 1]];
        if (!enter.upward || leave.upward || enter.along == leave.along) return false;
        next[enter.arriving] = leave.leaving;
        next[leave.arriving] = enter.leaving;
    }
    if (order.size() % 2 != 0) return false;
    std::vector<char> used(chains.size(), 0);
    for (size_t start = 0; start < chains.size(); ++start) {
        if (used[start]) continue;
        Path loop;
        size_t c = start;
        do {
            if (used[c] || next[c] < 0) return false;
            used[c] = 1;
            loop.insert(loop.end(), chains[c].points.begin(), chains[c].points.end());
            c = static_cast<size_t>(next[c]);
        } while (c != start);
        halves[chains[start].side].push_back(std::move(loop));
    }
    return true;
}

// Turns the contours of a filled region (outer contours counter-clockwise, holes clockwise,
// touching themselves and each other at points) into loops that can be ear clipped alone.
// A hole is opened by cutting the region along an axis-parallel line through the middle of
// it, which leaves a notch in each half; each half has fewer holes, so this ends. Loops
// that still touch themselves in some other way get one strictly simple pass of Clipper;
// `tangled` receives the few that even that leaves crossing (Clipper rounds the points
// where nearly parallel edges cross, and that can make new crossings).
void Resolve(Paths contours, int depth, bool strictDone, std::vector<Path>& simple,
             std::vector<Path>& tangled) {
    std::vector<Path> loops;
    for (Path& contour : contours) {
        if (contour.size() >= 3) SplitAtTouches(std::move(contour), loops);
    }
    if (loops.empty()) return;
    Box all = Bounds(loops[0]);
    std::vector<Box> holes;
    for (const Path& loop : loops) {
        const Box b = Bounds(loop);
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
        if (SignedAreaOf(loop) < 0.0) holes.push_back(b);
    }
    bool cutInX = false;
    cInt cut = 0, spanLo = 0, spanHi = 0;
    bool found = false;
    if (!holes.empty() && depth < kMaxHoleCutDepth) {
        const bool widerInX = all.maxX - all.minX >= all.maxY - all.minY;
        for (int attempt = 0; attempt < 2 && !found; ++attempt) {
            cutInX = attempt == 0 ? widerInX : !widerInX;
            std::vector<std::pair<cInt, cInt>> spans;  // hole extents along the cut axis
            for (const Box& hb : holes) {
                const cInt lo = cutInX ? hb.minX : hb.minY;
                const cInt hi = cutInX ? hb.maxX : hb.maxY;
                if (hi - lo >= 2) spans.emplace_back(lo, hi);
            }
            if (spans.empty()) continue;
            // The median hole keeps the halves balanced when there are many holes.
            const auto mid = spans.begin() + static_cast<std::ptrdiff_t>(spans.size() / 2);
            std::nth_element(spans.begin(), mid, spans.end(), [](const auto& a, const auto& b) {
                return a.first + a.second < b.first + b.second;
            });
            cut = mid->first + (mid->second - mid->first) / 2;
            spanLo = mid->first;
            spanHi = mid->second;
            found = true;
        }
    }
    if (!found) {
        // No holes left, or only ones under two grid units (20 um) across, which nothing
        // could enter. Counter-clockwise loops of a region do not overlap.
        for (Path& loop : loops) {
            if (SignedAreaOf(loop) <= 0.0) continue;
            if (IsSimpleRing(loop)) {
                simple.push_back(std::move(loop));
            } else if (depth < kMaxHoleCutDepth && AddTouchPoints(loop)) {
                Resolve({std::move(loop)}, depth + 1, strictDone, simple, tangled);
            } else if (strictDone) {
                tangled.push_back(std::move(loop));
            } else {
                Paths strict;
                if (RunClipper(ClipperLib::ctUnion, {loop}, {}, true, strict)) {
                    Resolve(std::move(strict), depth + 1, true, simple, tangled);
                }
            }
        }
        return;
    }
    // Our own cut needs a line that no corner lies on, and one far from corners keeps the
    // new corners it makes apart from the old: the middle of the widest gap between corners
    // in the middle half of the hole.
    const cInt lo = spanLo + (spanHi - spanLo) / 4, hi = spanHi - (spanHi - spanLo) / 4;
    std::vector<cInt> taken{lo, hi};
    for (const Path& loop : loops) {
        for (const IntPoint& p : loop) {
            const cInt at = cutInX ? p.X : p.Y;
            if (at > lo && at < hi) taken.push_back(at);
        }
    }
    std::sort(taken.begin(), taken.end());
    cInt gap = 0;
    for (size_t k = 1; k < taken.size(); ++k) {
        if (taken[k] - taken[k - 1] > gap) {
            gap = taken[k] - taken[k - 1];
            cut = taken[k - 1] + gap / 2;
        }
    }
    if (gap >= 2) {
        Paths halves[2];
        if (CutAlongLine(loops, cutInX, cut, halves)) {
            for (Paths& half : halves)
                Resolve(std::move(half), depth + 1, strictDone, simple, tangled);
            return;
        }
    }
    const cInt x0 = all.minX - 1, y0 = all.minY - 1, x1 = all.maxX + 1, y1 = all.maxY + 1;
    const Paths halves[2] = {
        cutInX ? Paths{{{x0, y0}, {cut, y0}, {cut, y1}, {x0, y1}}}
               : Paths{{{x0, y0}, {x1, y0}, {x1, cut}, {x0, cut}}},
        cutInX ? Paths{{{cut, y0}, {x1, y0}, {x1, y1}, {cut, y1}}}
               : Paths{{{x0, cut}, {x1, cut}, {x1, y1}, {x0, y1}}},
    };
    const Paths subject(loops.begin(), loops.end());
    for (const Paths& half : halves) {
        Paths part;
        if (RunClipper(ClipperLib::ctIntersection, subject, half, strictDone, part)) {
            Resolve(std::move(part), depth + 1, strictDone, simple, tangled);
        }
    }
}

struct Triangle {
    int v[3];
};

// A diagonal shared by two triangles: `later` holds the edge u -> v, `earlier` holds v -> u.
struct Diagonal {
    int earlier, later, u, v;
};

// Ear clipping of one simple counter-clockwise polygon. Only vertices that started reflex
// (or straight) can block an ear, and clipping never makes a vertex reflex, so those are
// kept in a uniform grid and the ear test only visits the cells under the ear.
class EarClipper {
  public:
    EarClipper(const Path& pts, std::vector<Triangle>& tris, std::vector<Diagonal>& diagonals)
        : pts_(pts), tris_(tris), diagonals_(diagonals) {}

    void Run() {
        const int n = static_cast<int>(pts_.size());
        prev_.resize(n);
        next_.resize(n);
        edgeTri_.assign(n, -1);
        alive_.assign(n, 1);
        inGrid_.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            prev_[i] = i == 0 ? n - 1 : i - 1;
            next_[i] = i == n - 1 ? 0 : i + 1;
        }
        remaining_ = n;
        int cur = 0;
        for (int i = 0; i < n; ++i) {
            if (alive_[i]) cur = Settle(i);
        }
        if (remaining_ < 3) return;
        BuildGrid();

        int stall = 0;
        bool preferPrev = true;
        while (remaining_ > 3) {
            const int a = prev_[cur];
            const int c = next_[cur];
            if (Cross(pts_[a], pts_[cur], pts_[c]) > 0 && IsEar(cur)) {
                Clip(cur);
                stall = 0;
                // Alternating sides cuts a strip into a zigzag, whose triangle pairs merge
                // into convex quads and beyond.
                const int first = preferPrev ? a : c;
                const int second = preferPrev ? c : a;
                preferPrev = !preferPrev;
                const int kept = Settle(second);
                cur = alive_[first] ? Settle(first) : kept;
                continue;
            }
            cur = c;
            if (++stall > remaining_) {
                // No ear in a whole turn, which a simple polygon cannot have: clip a convex
                // corner anyway, so that a mistake upstream can never hang the game.
                int convex = -1;
                for (int i = 0, v = cur; i < remaining_; ++i, v = next_[v]) {
                    if (Cross(pts_[prev_[v]], pts_[v], pts_[next_[v]]) > 0) {
                        convex = v;
                        break;
                    }
                }
                if (convex < 0) return;
                const int a2 = prev_[convex];
                const int c2 = next_[convex];
                Clip(convex);
                stall = 0;
                Settle(c2);
                cur = Settle(a2);
            }
            if (remaining_ < 3) return;
        }
        if (remaining_ == 3 && Cross(pts_[prev_[cur]], pts_[cur], pts_[next_[cur]]) > 0) {
            Clip(cur);
        }
    }

  private:
    void BuildGrid() {
        const int n = static_cast<int>(pts_.size());
        std::vector<int> reflex;
        for (int i = 0; i < n; ++i) {
            if (alive_[i] && Cross(pts_[prev_[i]], pts_[i], pts_[next_[i]]) <= 0) {
                reflex.push_back(i);
                inGrid_[i] = 1;
            }
        }
        // About one reflex vertex per cell of the polygon's own area, so that a thin
        // stroke with a large bounding box still gets cells the size of its ears.
        const double area = std::abs(SignedAreaOf(pts_));
        const double wanted = std::sqrt(area / std::max<double>(1.0, reflex.size()));
        grid_ = CellGrid(Bounds(pts_), wanted, 4.0 * n + 64.0);
        cellStart_.assign(static_cast<size_t>(grid_.Cells()) + 1, 0);
        for (const int i : reflex)
            ++cellStart_[CellOf(pts_[i]) + 1];
        for (size_t k = 1; k < cellStart_.size(); ++k)
            cellStart_[k] += cellStart_[k - 1];
        cellItems_.resize(reflex.size());
        cellPts_.resize(reflex.size());
        std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (const int i : reflex) {
            const int k = fill[CellOf(pts_[i])]++;
            cellItems_[k] = i;
            cellPts_[k] = pts_[i];
        }
    }

    int CellOf(const IntPoint& p) const { return grid_.Row(p.Y) * grid_.cols + grid_.Col(p.X); }

    // An ear when no remaining reflex or straight vertex lies inside or on the triangle.
    bool IsEar(int b) const {
        const int a = prev_[b];
        const int c = next_[b];
        const IntPoint& pa = pts_[a];
        const IntPoint& pb = pts_[b];
        const IntPoint& pc = pts_[c];
        const cInt x0 = std::min({pa.X, pb.X, pc.X}), x1 = std::max({pa.X, pb.X, pc.X});
        const cInt y0 = std::min({pa.Y, pb.Y, pc.Y}), y1 = std::max({pa.Y, pb.Y, pc.Y});
        const int c0 = grid_.Col(x0), c1 = grid_.Col(x1), r1 = grid_.Row(y1);
        for (int r = grid_.Row(y0); r <= r1; ++r) {
            // The cells of one row under the ear are contiguous in the item list.
            const int end = cellStart_[r * grid_.cols + c1 + 1];
            for (int k = cellStart_[r * grid_.cols + c0]; k < end; ++k) {
                const IntPoint& pp = cellPts_[k];
                if (pp.X < x0 || pp.X > x1 || pp.Y < y0 || pp.Y > y1) continue;
                if (Blocks(cellItems_[k], a, b, c)) return false;
            }
        }
        for (const int p : extras_) {
            if (Blocks(p, a, b, c)) return false;
        }
        return true;
    }

    // Whether corner p keeps a -> b -> c from being an ear.
    bool Blocks(int p, int a, int b, int c) const {
        if (!alive_[p] || p == a || p == b || p == c) return false;
        const IntPoint& pp = pts_[p];
        if (Cross(pts_[prev_[p]], pp, pts_[next_[p]]) > 0) return false;
        return Cross(pts_[a], pts_[b], pp) >= 0 && Cross(pts_[b], pts_[c], pp) >= 0 &&
               Cross(pts_[c], pts_[a], pp) >= 0;
    }

    void Clip(int b) {
        const int a = prev_[b];
        const int c = next_[b];
        const int t = static_cast<int>(tris_.size());
        tris_.push_back({{a, b, c}});
        if (edgeTri_[a] >= 0) diagonals_.push_back({edgeTri_[a], t, a, b});
        if (edgeTri_[b] >= 0) diagonals_.push_back({edgeTri_[b], t, b, c});
        edgeTri_[a] = t;
        Unlink(b);
        --remaining_;
    }

    // Corners without area: repeated points, zero-width spikes and straight corners.
    bool Degenerate(int v) const { return Cross(pts_[prev_[v]], pts_[v], pts_[next_[v]]) == 0; }

    // Removes degenerate corners starting at v and wherever removing one makes another;
    // returns a corner that is still there. A spike left in place could pass for an ear.
    int Settle(int v) {
        if (!Degenerate(v)) return v;
        int kept = v;
        stack_.clear();
        stack_.push_back(v);
        while (!stack_.empty() && remaining_ >= 3) {
            const int u = stack_.back();
            stack_.pop_back();
            if (!alive_[u]) continue;
            kept = u;
            if (!Degenerate(u)) continue;
            const int a = prev_[u];
            const int c = next_[u];
            // The joined edge only partly matches the triangles beside it: no merge across it.
            edgeTri_[a] = -1;
            Unlink(u);
            --remaining_;
            kept = a;
            // A spike's removal turns the edge at c around: c may have become reflex.
            if (!inGrid_[c] && Cross(pts_[prev_[c]], pts_[c], pts_[next_[c]]) <= 0) {
                inGrid_[c] = 1;
                extras_.push_back(c);
            }
            stack_.push_back(c);
            stack_.push_back(a);
        }
        // A removed corner's next was alive when it went, so this walk ends on one alive.
        while (!alive_[kept])
            kept = next_[kept];
        return kept;
    }

    void Unlink(int b) {
        next_[prev_[b]] = next_[b];
        prev_[next_[b]] = prev_[b];
        alive_[b] = 0;
    }

    const Path& pts_;
    std::vector<Triangle>& tris_;
    std::vector<Diagonal>& diagonals_;
    std::vector<int> prev_, next_, edgeTri_;
    std::vector<char> alive_, inGrid_;
    std::vector<int> extras_;  // corners turned reflex after the grid was built
    std::vector<int> stack_;
    int remaining_ = 0;
    CellGrid grid_;
    std::vector<int> cellStart_, cellItems_;
    Path cellPts_;  // copies of the items' points, read first by the ear test
};

struct Piece {
    int n = 0;
    std::array<int, kMaxVertices> v{};
};

// Hertel-Mehlhorn: drops a diagonal whenever the two pieces beside it stay convex together
// and fit in Box2D's vertex limit. Straight corners that appear are removed.
bool TryMerge(const Path& pts, const Piece& p, const Piece& q, int u, int v, Piece& merged) {
    int iu = -1, jv = -1;
    for (int i = 0; i < p.n; ++i) {
        if (p.v[i] == u && p.v[i + 1 < p.n ? i + 1 : 0] == v) iu = i;
    }
    for (int j = 0; j < q.n; ++j) {
        if (q.v[j] == v && q.v[j + 1 < q.n ? j + 1 : 0] == u) jv = j;
    }
    if (iu < 0 || jv < 0) return false;
    // Merged ring: p from v round to u, then q after u round to just before v.
    std::array<int, 2 * kMaxVertices> m{};
    int total = 0;
    for (int k = 1; k <= p.n; ++k) {
        const int i = iu + k;
        m[total++] = p.v[i < p.n ? i : i - p.n];
    }
    for (int k = 2; k < q.n; ++k) {
        const int j = jv + k;
        m[total++] = q.v[j < q.n ? j : j - q.n];
    }
    const int at[2] = {p.n - 1, 0};  // where u and v sit in m
    bool drop[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        const int i = at[s];
        const IntPoint& a = pts[m[i == 0 ? total - 1 : i - 1]];
        const IntPoint& b = pts[m[i]];
        const IntPoint& c = pts[m[i + 1 < total ? i + 1 : 0]];
        const int64_t turn = Cross(a, b, c);
        if (turn < 0) return false;
        if (turn == 0) {
            if (Dot(a, b, c) <= 0) return false;
            drop[s] = true;
        }
    }
    if (total - drop[0] - drop[1] > kMaxVertices) return false;
    merged.n = 0;
    for (int k = 0; k < total; ++k) {
        if ((k == at[0] && drop[0]) || (k == at[1] && drop[1])) continue;
        merged.v[merged.n++] = m[k];
    }
    return true;
}

int FindRoot(std::vector<int>& parent, int i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

double SignedArea(const std::vector<Vec2>& poly) {
    double a = 0.0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        a +=
            static_cast<double>(poly[j].x) * poly[i].y - static_cast<double>(poly[i].x) * poly[j].y;
    }
    return 0.5 * a;
}

// What b2PolygonShape::Set makes of the points: the welded points in input order and the
// hull it wraps around them.
struct SetOutcome {
    int welded = 0;
    Vec2 weldedPoints[kMaxVertices];
    int count = 0;
    Vec2 hull[kMaxVertices];
};

// False where Set would assert.
bool SimulateSet(const std::vector<Vec2>& points, SetOutcome& outcome) {
    const int count = static_cast<int>(points.size());
    if (count < 3 || count > kMaxVertices) return false;
    for (const Vec2 p : points) {
        if (!Finite(p)) return false;
    }

    // The steps of b2PolygonShape::Set, in float and in the same order, so that rounding
    // decides exactly as it does there. Weld first.
    const float weld = 0.5f * kLinearSlop;
    Vec2* ps = outcome.weldedPoints;
    int n = 0;
    for (const Vec2 v : points) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            const Vec2 d = v - ps[j];
            if (d.x * d.x + d.y * d.y < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = v;
    }
    outcome.welded = n;
    if (n < 3) return false;

    // Gift wrapping from the right-most (then lowest) point.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[kMaxVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= kMaxVertices) return false;  // Set asserts here
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const Vec2 r = ps[ie] - ps[hull[m]];
            const Vec2 v = ps[j] - ps[hull[m]];
            const float c = r.x * v.y - r.y * v.x;
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;

    Vec2* vs = outcome.hull;
    outcome.count = m;
    for (int i = 0; i < m; ++i)
        vs[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        const Vec2 e = vs[i + 1 < m ? i + 1 : 0] - vs[i];
        if (!(e.x * e.x + e.y * e.y > FLT_EPSILON * FLT_EPSILON)) return false;
    }
    // Centroid area as Set computes it, relative to the first hull point.
    const Vec2 s = vs[0];
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        const Vec2 e1 = vs[i] - s;
        const Vec2 e2 = (i + 1 < m ? vs[i + 1] : vs[0]) - s;
        area += 0.5f * (e1.x * e2.y - e1.y * e2.x);
    }
    if (!(area > FLT_EPSILON) || !std::isfinite(area)) return false;
    return true;
}

bool PassesPolygonSet(const std::vector<Vec2>& points) {
    SetOutcome outcome;
    return SimulateSet(points, outcome);
}

double SignedArea(const Vec2* poly, int n) {
    double a = 0.0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        a +=
            static_cast<double>(poly[j].x) * poly[i].y - static_cast<double>(poly[i].x) * poly[j].y;
    }
    return 0.5 * a;
}

// Drops the corner that bends least if it is straight up to float rounding.
bool DropNearlyStraightCorner(std::vector<Vec2>& piece) {
    const int n = static_cast<int>(piece.size());
    int best = -1;
    double bestSine = 1e-5;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = piece[i == 0 ? n - 1 : i - 1], b = piece[i],
                   c = piece[i + 1 < n ? i + 1 : 0];
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
        const double vx = double(c.x) - b.x, vy = double(c.y) - b.y;
        const double lengths = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
        const double sine = lengths > 0.0 ? std::abs(ux * vy - uy * vx) / lengths : 0.0;
        if (sine <= bestSine) {
            bestSine = sine;
            best = i;
        }
    }
    if (best < 0 || n <= 3) return false;
    piece.erase(piece.begin() + best);
    return true;
}

// Box2D welds corners closer than 2.5 mm, keeping whichever came first, and the physics
// layer refuses pieces that close outright. Here the corner whose loss costs less area goes
// instead, until all are a margin apart; so do corners that float rounding made straight
// or bent the wrong way. Dropping corners of a convex piece only shrinks it, so neighbours
// never overlap. False when fewer than three corners are left.
bool TidyCorners(std::vector<Vec2>& piece) {
    constexpr double kApart = 1.25 * 0.5 * kLinearSlop;
    for (;;) {
        const int n = static_cast<int>(piece.size());
        if (n < 3) return false;
        int bi = -1, bj = -1;
        double best = kApart * kApart;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                const double dx = double(piece[i].x) - piece[j].x,
                             dy = double(piece[i].y) - piece[j].y;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (bi < 0) break;
        const auto cost = [&](int k) {
            const Vec2 a = piece[k == 0 ? n - 1 : k - 1], b = piece[k],
                       c = piece[k + 1 < n ? k + 1 : 0];
            return std::abs((double(b.x) - a.x) * (double(c.y) - a.y) -
                            (double(b.y) - a.y) * (double(c.x) - a.x));
        };
        piece.erase(piece.begin() + (cost(bi) <= cost(bj) ? bi : bj));
    }
    for (bool dropped = true; dropped && piece.size() >= 3;) {
        dropped = false;
        const int n = static_cast<int>(piece.size());
        for (int k = 0; k < n && !dropped; ++k) {
            const Vec2 a = piece[k == 0 ? n - 1 : k - 1], b = piece[k];
            const Vec2 c = piece[k + 1 < n ? k + 1 : 0];
            if (Vec2::Cross(b - a, c - b) <= 0.0f) {  // in float, as Box2D will see it
                piece.erase(piece.begin() + k);
                dropped = true;
            }
        }
    }
    return piece.size() >= 3;
}

// Keeps a piece in the form Box2D keeps as it is. Our pieces are convex on the integer
// grid; only a sliver thinner than float rounding can come out of the conversion turned
// around. Set's gift wrapping leaves out corners that float rounding made straight, and
// can then skip a real corner too, which would cut a wedge off the piece: such a
// near-straight corner is dropped first.
bool Emit(std::vector<Vec2> piece, PolygonDecomposition& out) {
    for (int round = 0; round < kMaxVertices; ++round) {
        if (!TidyCorners(piece)) return false;
        const double area = SignedArea(piece);
        SetOutcome set;
        if (!(area > 0.0) || !SimulateSet(piece, set)) return false;
        if (set.count == static_cast<int>(piece.size())) {
            out.area += static_cast<float>(area);
            out.pieces.push_back(std::move(piece));
            return true;
        }
        if (SignedArea(set.hull, set.count) >= area * (1.0 - 1e-6)) {
            // Only corners straight to float rounding were left off: take Set's own hull.
            piece.assign(set.hull, set.hull + set.count);
        } else if (!DropNearlyStraightCorner(piece)) {
            return false;
        }
    }
    return false;
}

// Beyond what Set checks: the points must already be the convex counter-clockwise polygon
// that Set will make of them, or it would quietly fill it out to its hull. "Convex" allows
// each point to be off by a few float steps of the largest coordinate: a short edge next
// to a long one turns that into a visible bend, which is still only rounding.
bool IsConvexCounterClockwise(const std::vector<Vec2>& points) {
    const int count = static_cast<int>(points.size());
    double extent = 0.0;
    for (const Vec2 p : points) {
        extent = std::max({extent, std::abs(double(p.x)), std::abs(double(p.y))});
    }
    const double slack = 1e-7 + 4.0 * FLT_EPSILON * extent;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[i + 1 < count ? i + 1 : 0];
        const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
        const double len = std::sqrt(ex * ex + ey * ey);
        if (len == 0.0) continue;
        for (const Vec2 p : points) {
            const double px = double(p.x) - a.x, py = double(p.y) - a.y;
            // Moving a, b and p by `slack` changes this cross product by at most the bound.
            const double side = ex * py - ey * px;
            if (side < -2.0 * slack * (len + std::sqrt(px * px + py * py))) return false;
        }
    }
    return SignedArea(points) > 0.0;
}

// Triangulates one simple polygon, merges the triangles and keeps the pieces Box2D takes.
// A merged piece that fails falls back to its own triangles, each checked again.
void DecomposeSimple(Path pts, const Frame& frame, PolygonDecomposition& out) {
    if (pts.size() < 3) return;
    if (SignedAreaOf(pts) < 0.0) std::reverse(pts.begin(), pts.end());
    std::vector<Triangle> tris;
    std::vector<Diagonal> diagonals;
    tris.reserve(pts.size());
    diagonals.reserve(pts.size());
    EarClipper(pts, tris, diagonals).Run();
    if (tris.empty()) return;

    const int count = static_cast<int>(tris.size());
    std::vector<Piece> pieces(count);
    std::vector<int> parent(count), lastMember(count), nextMember(count, -1);
    for (int t = 0; t < count; ++t) {
        pieces[t].n = 3;
        std::copy(tris[t].v, tris[t].v + 3, pieces[t].v.begin());
        parent[t] = t;
        lastMember[t] = t;
    }
    for (const Diagonal& d : diagonals) {
        const int p = FindRoot(parent, d.later);
        const int q = FindRoot(parent, d.earlier);
        if (p == q) continue;
        Piece merged;
        if (!TryMerge(pts, pieces[p], pieces[q], d.u, d.v, merged)) continue;
        pieces[p] = merged;
        parent[q] = p;
        nextMember[lastMember[p]] = q;
        lastMember[p] = lastMember[q];
    }

    out.pieces.reserve(out.pieces.size() + static_cast<size_t>(count));
    std::vector<Vec2> poly;
    for (int t = 0; t < count; ++t) {
        if (parent[t] != t) continue;
        poly.clear();
        for (int k = 0; k < pieces[t].n; ++k)
            poly.push_back(frame.ToWorld(pts[pieces[t].v[k]]));
        if (Emit(poly, out)) continue;
        if (pieces[t].n == 3) continue;
        for (int m = t; m >= 0; m = nextMember[m]) {
            poly.clear();
            for (const int v : tris[m].v)
                poly.push_back(frame.ToWorld(pts[v]));
            Emit(poly, out);
        }
    }
}

// Winding number of the closed path around p, which must not lie on the path.
int WindingAround(const Path& path, const IntPoint& p) {
    int winding = 0;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[i + 1 < n ? i + 1 : 0];
        if (a.Y <= p.Y) {
            if (b.Y > p.Y && Cross(a, b, p) > 0) ++winding;
        } else if (b.Y <= p.Y && Cross(a, b, p) < 0) {
            --winding;
        }
    }
    return winding;
}

// More contacts than this are not worth the search for a short stretch holding them all.
constexpr size_t kMaxLocalContacts = 64;
// A stretch longer than this part of the ring saves too little of the union to look for.
constexpr int kMaxStretchPart = 3;

// A ring whose crossings all lie on one short stretch (a stroke being drawn crosses itself
// at its tip) is cut along a chord from the vertex before the stretch to the one after it:
// `crossed` is the stretch closed by the chord, `rest` the remainder closed by it. The
// windings of the two add up to the ring's. `rest` is kept only where it is simple and
// the stretch lies outside it without winding around it, so that the filled region is the
// inside of `rest` plus, beside it, the nonzero fill of `crossed`. `touched` holds the
// segments found in contact (segment i runs from point i to point i + 1). False when no
// chord passes these checks; the ring then goes through the union whole.
bool SplitOffCrossings(const Path& path, std::vector<int> touched, Path& crossed, Path& rest) {
    const int n = static_cast<int>(path.size());
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    const int count = static_cast<int>(touched.size());
    if (count < 2) return false;
    // The stretch is what the widest run of untouched segments leaves.
    int widest = 0, gap = -1;
    for (int k = 0; k < count; ++k) {
        const int len = (touched[(k + 1) % count] - touched[k] - 1 + n) % n;
        if (len > gap) {
            gap = len;
            widest = k;
        }
    }
    const int first = touched[(widest + 1) % count], last = touched[widest];
    const int core = n - gap;
    if (core > n / kMaxStretchPart) return false;
    // A few segments of margin keep the chord away from the crossings; a wider margin
    // helps where the outline bends near them.
    for (const int margin : {2, 6, 16}) {
        const int length = core + 2 * margin;  // segments in the stretch
        if (n - length < 2) return false;
        const int s = (first - margin + n) % n;
        const int e = (last + margin) % n;
        const int t = (e + 1) % n;
        const IntPoint& ps = path[s];
        const IntPoint& pt = path[t];
        if (ps == pt) continue;
        bool clear = true;
        for (int i = 0; i < n && clear; ++i) {
            const int i1 = i + 1 < n ? i + 1 : 0;
            const IntPoint& a = path[i];
            const IntPoint& b = path[i1];
            // The four segments ending on the chord may only meet it there, without folding
            // back along it.
            const bool atS = i == s || i1 == s, atT = i == t || i1 == t;
            if (atS || atT) {
                const IntPoint& shared = atS ? ps : pt;
                const IntPoint& other = i == (atS ? s : t) ? b : a;
                const IntPoint& far = atS ? pt : ps;
                clear = Cross(other, shared, far) != 0 || Dot(other, shared, far) >= 0;
            } else {
                clear = !SegmentsTouch(a, b, ps, pt);
            }
        }
        if (!clear) continue;
        rest.clear();
        crossed.clear();
        for (int k = t;; k = (k + 1) % n) {
            rest.push_back(path[k]);
            if (k == s) break;
        }
        for (int k = s;; k = (k + 1) % n) {
            crossed.push_back(path[k]);
            if (k == t) break;
        }
        // Neither point lies on the other part's boundary: each ends two untouched segments
        // that meet the chord at most at its ends.
        if (WindingAround(rest, path[(s + 1) % n]) != 0) continue;
        if (WindingAround(crossed, path[(t + 1) % n]) != 0) continue;
        return true;
    }
    return false;
}

double NonZeroAreaOf(const std::vector<std::vector<Vec2>>& rings) {
    Frame frame;
    if (!MakeFrame(rings, 0.0, kMaxReferenceCoord, frame)) return 0.0;
    Paths out;
    if (!RunClipper(ClipperLib::ctUnion, ToPaths(rings, frame), {}, false, out)) return 0.0;
    double area = 0.0;
    for (const Path& path : out)
        area += ClipperLib::Area(path);  // holes count negative
    return area / (frame.scale * frame.scale);
}

// Trapezoids of what a crossing loop fills under the nonzero rule, for the rare loops the
// ear clipper cannot take. Between two neighbouring corner heights every edge runs from
// bottom to top; where two of them cross the slab is split at the crossing, so that inside
// a slab the edges keep their order and the filled stretches between them are trapezoids.
class SlabDecomposer {
  public:
    SlabDecomposer(const Path& loop, const Frame& frame, PolygonDecomposition& out)
        : frame_(frame), out_(out) {
        const size_t n = loop.size();
        std::vector<double> heights;
        for (size_t i = 0; i < n; ++i) {
            const IntPoint& a = loop[i];
            const IntPoint& b = loop[i + 1 < n ? i + 1 : 0];
            heights.push_back(static_cast<double>(a.Y));
            if (a.Y == b.Y) continue;
            const bool up = a.Y < b.Y;
            const IntPoint& lo = up ? a : b;
            const IntPoint& hi = up ? b : a;
            edges_.push_back({double(lo.X), double(lo.Y), double(hi.X), double(hi.Y), up ? 1 : -1});
        }
        std::sort(heights.begin(), heights.end());
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        for (size_t k = 1; k < heights.size(); ++k)
            Slab(heights[k - 1], heights[k], 0);
    }

  private:
    struct Edge {
        double x0, y0, x1, y1;
        int winding;
        double XAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
    };
    struct Span {
        double bottom, top;
        int winding;
    };

    void Slab(double y0, double y1, int depth) {
        std::vector<Span> spans;
        for (const Edge& e : edges_) {
            if (e.y0 <= y0 && e.y1 >= y1) spans.push_back({e.XAt(y0), e.XAt(y1), e.winding});
        }
        // Ordered at mid-height, where edges meeting at a corner on the slab's edge are
        // already apart.
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.bottom + a.top < b.bottom + b.top; });
        // Neighbours out of that order at the bottom or the top cross inside the slab.
        double split = y1;
        for (size_t i = 1; i < spans.size(); ++i) {
            const Span& a = spans[i - 1];
            const Span& b = spans[i];
            if (a.bottom <= b.bottom && a.top <= b.top) continue;
            const double slopes = (a.top - a.bottom) - (b.top - b.bottom);
            if (slopes == 0.0) continue;
            const double t = (b.bottom - a.bottom) / slopes;
            const double y = y0 + (y1 - y0) * std::clamp(t, 0.0, 1.0);
            if (y - y0 > 0.5 && y1 - y > 0.5) split = std::min(split, y);
        }
        // Crossings within half a grid unit of the slab's edge are rounding: no split.
        if (split < y1 && depth < 64) {
            Slab(y0, split, depth + 1);
            Slab(split, y1, depth + 1);
            return;
        }
        int winding = 0;
        size_t start = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            const int before = winding;
            winding += spans[i].winding;
            if (before == 0 && winding != 0) start = i;
            if (before != 0 && winding == 0) Trapezoid(spans[start], spans[i], y0, y1);
        }
    }

    void Trapezoid(const Span& left, const Span& right, double y0, double y1) {
        const auto world = [&](double x, double y) {
            return Vec2{static_cast<float>(frame_.cx + x / frame_.scale),
                        static_cast<float>(frame_.cy + y / frame_.scale)};
        };
        std::vector<Vec2> piece{world(left.bottom, y0)};
        if (right.bottom > left.bottom) piece.push_back(world(right.bottom, y0));
        piece.push_back(world(right.top, y1));
        if (left.top < right.top) piece.push_back(world(left.top, y1));
        if (piece.size() >= 3) Emit(std::move(piece), out_);
    }

    const Frame& frame_;
    PolygonDecomposition& out_;
    std::vector<Edge> edges_;
};

// From this many points on, the union of a region wider than tall is taken turned a
// quarter. Clipper sweeps scan lines along x, and each scan beam passes every edge that
// spans it: turned, the lines run across the region's short side and pass far fewer edges
// (a row of loops drawn across the screen: a third less time). Shorter rings are never
// turned: Clipper would give their contours back in another order, and so other pieces,
// and every line as short as the levels' reference lines keeps its pieces as they were.
constexpr size_t kTurnedUnionPoints = 600;

// The nonzero union of the paths (see RunClipper), turned as above where that pays. The
// quarter turn (x, y) -> (-y, x) and back is exact on the grid.
bool UnionOf(const Paths& subject, Paths& contours) {
    size_t points = 0;
    cInt minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Path& path : subject) {
        for (const IntPoint& p : path) {
            if (points++ == 0) {
                minX = maxX = p.X;
                minY = maxY = p.Y;
            }
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    }
    if (points < kTurnedUnionPoints || maxX - minX <= maxY - minY)
        return RunClipper(ClipperLib::ctUnion, subject, {}, false, contours);
    Paths turned = subject;
    for (Path& path : turned) {
        for (IntPoint& p : path)
            p = IntPoint(-p.Y, p.X);
    }
    if (!RunClipper(ClipperLib::ctUnion, turned, {}, false, contours)) return false;
    for (Path& path : contours) {
        for (IntPoint& p : path)
            p = IntPoint(p.Y, -p.X);
    }
    return true;
}

}  // namespace

PolygonDecomposition PolygonDecomposer::Decompose(const std::vector<Vec2>& ring) {
    return Decompose(std::vector<std::vector<Vec2>>{ring});
}

PolygonDecomposition PolygonDecomposer::Decompose(const std::vector<std::vector<Vec2>>& rings) {
    PolygonDecomposition out;
    Frame frame;
    if (!MakeFrame(rings, kGridPerMetre, kMaxGridCoord, frame)) return out;
    const Paths paths = ToPaths(rings, frame);
    if (paths.empty()) return out;
    const Paths* subject = &paths;
    Paths crossedOnly;
    if (paths.size() == 1) {
        // Contacts far apart along the ring cannot lie on one short stretch: the search
        // stops at the first such, as it would at any contact without the stretch to find.
        const int n = static_cast<int>(paths[0].size());
        std::vector<int> touched;
        bool local = true;
        const Contacts found = FindContacts(paths[0], [&](int i, int j) {
            local = local && std::min(j - i, n - (j - i)) <= n / kMaxStretchPart &&
                    touched.size() < 2 * kMaxLocalContacts;
            touched.push_back(i);
            touched.push_back(j);
            return local;
        });
        if (found == Contacts::kNone) {
            DecomposeSimple(paths[0], frame, out);
            return out;
        }
        Path crossed, rest;
        if (found == Contacts::kSome && local &&
            SplitOffCrossings(paths[0], std::move(touched), crossed, rest)) {
            DecomposeSimple(std::move(rest), frame, out);
            crossedOnly.push_back(std::move(crossed));
            subject = &crossedOnly;
        }
    }
    Paths contours;
    if (!UnionOf(*subject, contours)) return out;
    std::vector<Path> simple, tangled;
    Resolve(std::move(contours), 0, false, simple, tangled);
    for (Path& polygon : simple)
        DecomposeSimple(std::move(polygon), frame, out);
    for (const Path& polygon : tangled)
        SlabDecomposer{polygon, frame, out};
    return out;
}

float PolygonDecomposer::NonZeroArea(const std::vector<Vec2>& ring) {
    return static_cast<float>(NonZeroAreaOf({ring}));
}

float PolygonDecomposer::NonZeroArea(const std::vector<std::vector<Vec2>>& rings) {
    return static_cast<float>(NonZeroAreaOf(rings));
}

bool PolygonDecomposer::IsValidBox2DPolygon(const std::vector<Vec2>& points) {
    return PassesPolygonSet(points) && IsConvexCounterClockwise(points);
}

}  // namespace qb
