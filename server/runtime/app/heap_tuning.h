// How the server process's allocator handles small freed blocks.
#pragma once

namespace nx::app {

// Small blocks are merged with their free neighbours as they are freed instead of being kept
// apart for reuse until a larger request merges them all at once. A large project's load
// frees a million small blocks (its XML document, the load's temporaries): kept apart, the
// first large allocation after the load spends a tenth of a second merging them, and the
// load itself runs slower over the scattered blocks. The allocator's per-thread caches still
// serve the small blocks that come and go on the hot paths.
void MergeSmallBlocksWhenFreed();

}  // namespace nx::app
