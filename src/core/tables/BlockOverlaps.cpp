#include "core/tables/BlockOverlaps.h"

#include <algorithm>
#include <tuple>

namespace zz {

std::vector<BlockOverlap> findBlockOverlaps(std::vector<ClaimedBlock> blocks) {
    std::sort(blocks.begin(), blocks.end(), [](const ClaimedBlock& a, const ClaimedBlock& b) {
        return std::tie(a.type, a.unit, a.first, a.row) < std::tie(b.type, b.unit, b.first, b.row);
    });
    std::vector<BlockOverlap> overlaps;
    std::vector<const ClaimedBlock*> open;
    for (const ClaimedBlock& block : blocks) {
        std::erase_if(open, [&block](const ClaimedBlock* o) {
            return o->type != block.type || o->unit != block.unit || o->last < block.first;
        });
        for (const ClaimedBlock* o : open) {
            const ClaimedBlock& earlier = o->row < block.row ? *o : block;
            const ClaimedBlock& later = o->row < block.row ? block : *o;
            overlaps.push_back(
                {earlier.row, later.row, block.type, block.unit, block.first, std::min(o->last, block.last)});
        }
        open.push_back(&block);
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
