#pragma once

#include <vector>

// The one rule for blocks of TCP points that two table rows both claim. The table analysis names
// the overlaps from it; the commissioning check plans its one-point reads from it, so the two
// cannot disagree.
namespace zz {

// The points [first, last] that a table row claims for one data type and Slave ID TCP.
struct ClaimedBlock {
    int row = 0; // 1-based, as the grid numbers it
    int type = 0;
    int unit = 0;
    int first = 0;
    int last = 0;
};

// Points [first, last] of the later row's block that the earlier row claims first: a request
// for one of them goes to the earlier row, the first in table order that holds it.
struct BlockOverlap {
    int earlierRow = 0;
    int laterRow = 0;
    int type = 0;
    int unit = 0;
    int first = 0;
    int last = 0;

    bool operator==(const BlockOverlap&) const = default;
};

// For every block, each run of its points that an earlier row holds first, named with that
// row; ordered by (type, unit, later row, first point). A pair of rows that share points is
// named only where neither is shadowed by a row earlier still, so 2000 rows of one block give
// 1999 overlaps, not two million: there is at most one per point of the table.
std::vector<BlockOverlap> findBlockOverlaps(std::vector<ClaimedBlock> blocks);

// A run of a block's points that a one-point request reads from the same row.
struct ServedSegment {
    int first = 0;
    int last = 0;
    int servedBy = 0; // the row that holds these points first: the block's own row or an earlier one

    bool operator==(const ServedSegment&) const = default;
};

// The block cut where the row that serves a point alone changes, in address order. `overlaps`
// are findBlockOverlaps' and may hold those of other blocks too; only the ones whose later row
// is `block.row` count.
std::vector<ServedSegment> servedSegments(const ClaimedBlock& block,
                                          const std::vector<BlockOverlap>& overlaps);

} // namespace zz
