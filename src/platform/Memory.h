#pragma once

namespace engine {

// The process's heap as the system sees it.
class Memory {
public:
    // Makes every thread allocate from the one main heap. A heap of a
    // worker's own (the C library's default for threads) keeps its freed top
    // resident after the worker has ended: only the main heap's top is ever
    // returned. Call before the first thread starts.
    static void ShareOneHeap();
    // Returns the free pages of every heap (the main one and the threads')
    // to the system. The C library keeps freed memory for later use and
    // gives back only what lies at the top of a heap; after a large
    // temporary buffer (a decoded picture) the rest would stay resident.
    // Any thread; a few milliseconds at most.
    static void GiveBackFreed();
};

}  // namespace engine
