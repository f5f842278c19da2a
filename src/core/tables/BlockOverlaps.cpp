#include "core/tables/BlockOverlaps.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

namespace zz {

std::vector<BlockOverlap> findBlockOverlaps(std::vector<ClaimedBlock> blocks) {
    std::sort(blocks.begin(), blocks.end(), [](const ClaimedBlock& a, const ClaimedBlock& b) {
        return std::tie(a.type, a.unit, a.row) < std::tie(b.type, b.unit, b.row);
    });
    std::vector<BlockOverlap> overlaps;
    // Of one type and unit, the points held so far as disjoint runs: first point -> (last point,
    // the row that holds them first). A block in row order reads its shadowed runs from here and
    // adds the points nobody held yet, so each block costs the runs it meets.
    std::map<int, std::pair<int, int>> held;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const ClaimedBlock& block = blocks[i];
        if (i > 0 && (blocks[i - 1].type != block.type || blocks[i - 1].unit != block.unit))
            held.clear();
        auto it = held.upper_bound(block.first);
        if (it != held.begin() && std::prev(it)->second.first >= block.first)
            --it;
        std::vector<std::pair<int, int>> gaps;
        int next = block.first; // the first point not yet looked at
        for (; it != held.end() && it->first <= block.last; ++it) {
            const int first = std::max(it->first, block.first);
            const int last = std::min(it->second.first, block.last);
            if (first > next)
                gaps.emplace_back(next, first - 1);
            overlaps.push_back({it->second.second, block.row, block.type, block.unit, first, last});
            next = last + 1;
        }
        if (next <= block.last)
            gaps.emplace_back(next, block.last);
        for (const auto& [first, last] : gaps)
            held.emplace(first, std::make_pair(last, block.row));
    }
    return overlaps;
}

std::vector<ServedSegment> servedSegments(const ClaimedBlock& block,
                                          const std::vector<BlockOverlap>& overlaps) {
    std::vector<const BlockOverlap*> shadows;
    std::vector<int> cuts = {block.first, block.last + 1};
    for (const BlockOverlap& overlap : overlaps) {
        if (overlap.laterRow != block.row || overlap.type != block.type || overlap.unit != block.unit)
            continue;
        shadows.push_back(&overlap);
        cuts.push_back(std::max(overlap.first, block.first));
        cuts.push_back(std::min(overlap.last, block.last) + 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Between two cuts the same rows hold every point; the earliest of them serves it.
    std::vector<ServedSegment> segments;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int first = cuts[i];
        const int last = cuts[i + 1] - 1;
        if (first < block.first || last > block.last)
            continue;
        int servedBy = block.row;
        for (const BlockOverlap* shadow : shadows) {
            if (shadow->first <= first && last <= shadow->last)
                servedBy = std::min(servedBy, shadow->earlierRow);
        }
        if (!segments.empty() && segments.back().servedBy == servedBy && segments.back().last + 1 == first)
            segments.back().last = last;
        else
            segments.push_back({first, last, servedBy});
    }
    return segments;
}

} // namespace zz
