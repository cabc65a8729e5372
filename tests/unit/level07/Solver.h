#pragma once
// A solver for the trolley puzzle: backtracking over vertex-disjoint simple paths of grid
// neighbours, each from a trolley's start to its stand, avoiding every other trolley's start and
// stand. Used to prove each layout solvable and to play the solutions.
#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "levels/ground_service/TrolleyLayouts.h"

namespace solver {

// The layout's cells adjacent on its grid, by cell number (index 0 empty).
inline std::vector<std::vector<int>> neighbours(const trolley::Layout& layout) {
    std::map<std::pair<int, int>, int> at;
    for (int c = 1; c <= layout.cellCount; ++c) at[{layout.cells[c].column, layout.cells[c].row}] = c;
    std::vector<std::vector<int>> out(static_cast<size_t>(layout.cellCount) + 1);
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int c = 1; c <= layout.cellCount; ++c)
        for (const auto& s : steps) {
            auto it = at.find({layout.cells[c].column + s[0], layout.cells[c].row + s[1]});
            if (it != at.end()) out[static_cast<size_t>(c)].push_back(it->second);
        }
    return out;
}

class Solver {
public:
    explicit Solver(const trolley::Layout& layout)
        : layout_(layout),
          next_(neighbours(layout)),
          used_(static_cast<size_t>(layout.cellCount) + 1, false) {}

    // Paths by trolley (index 0 empty), each from start to stand; empty when there is none.
    std::vector<std::vector<int>> solve() {
        paths_.assign(static_cast<size_t>(layout_.trolleyCount) + 1, {});
        if (!place(1)) return {};
        return paths_;
    }

private:
    bool isEndOfOther(int c, int t) const {
        for (int u = 1; u <= layout_.trolleyCount; ++u)
            if (u != t && (layout_.trolleys[u].start == c || layout_.trolleys[u].stand == c)) return true;
        return false;
    }
    bool open(int c, int t) const { return !used_[static_cast<size_t>(c)] && !isEndOfOther(c, t); }

    // Steps from `from` to trolley t's stand over open cells; -1 when it cannot be reached.
    int distance(int from, int t) const {
        const int goal = layout_.trolleys[t].stand;
        std::vector<int> d(used_.size(), -1);
        std::deque<int> queue{from};
        d[static_cast<size_t>(from)] = 0;
        while (!queue.empty()) {
            const int c = queue.front();
            queue.pop_front();
            if (c == goal) return d[static_cast<size_t>(c)];
            for (int n : next_[static_cast<size_t>(c)])
                if (d[static_cast<size_t>(n)] < 0 && open(n, t)) {
                    d[static_cast<size_t>(n)] = d[static_cast<size_t>(c)] + 1;
                    queue.push_back(n);
                }
        }
        return -1;
    }

    // Every trolley after t can still reach its stand.
    bool othersReachable(int t) const {
        for (int u = t + 1; u <= layout_.trolleyCount; ++u)
            if (distance(layout_.trolleys[u].start, u) < 0) return false;
        return true;
    }

    bool place(int t) {
        if (t > layout_.trolleyCount) return true;
        const int start = layout_.trolleys[t].start;
        used_[static_cast<size_t>(start)] = true;
        paths_[static_cast<size_t>(t)] = {start};
        if (extend(t, start)) return true;
        used_[static_cast<size_t>(start)] = false;
        paths_[static_cast<size_t>(t)].clear();
        return false;
    }

    bool extend(int t, int head) {
        if (head == layout_.trolleys[t].stand) return othersReachable(t) && place(t + 1);
        std::vector<std::pair<int, int>> options;  // (distance to the stand, cell)
        for (int n : next_[static_cast<size_t>(head)]) {
            if (!open(n, t)) continue;
            const int d = distance(n, t);
            if (d >= 0) options.push_back({d, n});
        }
        std::sort(options.begin(), options.end());
        auto& path = paths_[static_cast<size_t>(t)];
        for (const auto& option : options) {
            const int n = option.second;
            used_[static_cast<size_t>(n)] = true;
            path.push_back(n);
            if (othersReachable(t) && extend(t, n)) return true;
            path.pop_back();
            used_[static_cast<size_t>(n)] = false;
        }
        return false;
    }

    const trolley::Layout& layout_;
    std::vector<std::vector<int>> next_;
    std::vector<bool> used_;
    std::vector<std::vector<int>> paths_;
};

inline std::vector<std::vector<int>> solve(const trolley::Layout& layout) { return Solver(layout).solve(); }

}  // namespace solver
