#pragma once
// What the window no longer shows, given back on a thread of its own: a million
// rows' blocks and records take the window's thread tens of milliseconds to
// free, a stall the user feels when new figures replace old.

#include <memory>

namespace curveui {

// Drops `what` on the freeing thread (at once if that thread cannot be had).
void freeElsewhere(std::shared_ptr<const void> what);

} // namespace curveui
