// SPDX-License-Identifier: GPL-3.0-or-later
// The program's memory: the heap on large pages, since a first touch of each small page is what most
// of a short run, and of the window's start, costs.
#pragma once

namespace kavro {

// Reserves room at the heap's top for every allocation of a run, marks it for the kernel's transparent
// large pages, and keeps allocations from mappings of their own and freed memory in the heap for
// reuse. Does nothing where the heap cannot grow in place (another allocator, a tight limit).
void putHeapOnLargePages();

} // namespace kavro
