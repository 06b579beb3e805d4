// POSIX shared-memory blocks between the engine and its helper executables.
//
// The engine creates each block under a fresh name "share-<pid>-<n>"; a helper
// opens an existing block by name and checks that it is ours and of the size
// it expects before trusting any field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace share {

struct Block {
  void* data = nullptr;
  size_t size = 0;
  char name[64] = {};  // without the leading '/'

  explicit operator bool() const { return data != nullptr; }
};

// Creates a zero-filled block of `size` bytes, named "share-<pid>-<n>" where
// n is the next value of `counter` (atomically incremented; a name already in
// use takes the following number). Fails (empty Block, errno set) when the
// block cannot be created, sized or mapped; never raises SIGBUS later, since
// the memory is reserved up front. With `reserveBytes` below `size`, only
// that many leading bytes are reserved: the rest must stay untouched (a frame
// ring whose writer uses fewer slots than the block holds).
Block CreateBlock(size_t size, int32_t& counter, size_t reserveBytes = SIZE_MAX);

// Opens an existing block for reading and writing. Fails (empty Block) unless
// the block belongs to this user and is exactly `expectedSize` bytes long.
// The first `populateBytes` are mapped at once (all by default); the rest is
// mapped page by page when first touched.
Block OpenBlock(const char* name, size_t expectedSize, size_t populateBytes = SIZE_MAX);

// Unmaps the block; the name stays.
void UnmapBlock(Block& block);

// Unmaps the block and removes its name.
void ReleaseBlock(Block& block);

// Removes the block's name and keeps it mapped (ReleaseBlock then only
// unmaps it).
void RemoveBlockName(Block& block);

// True while the block's name still exists (the engine removes it when done).
bool BlockNameExists(const char* name);

// Removes the blocks "share-<pid>-<n>" of this user whose process no longer
// runs (left by a process that was killed, including one that is still
// ending or that its parent has not collected yet). Blocks of a running
// process, of another user or of another form are kept. Returns how many
// went. The first CreateBlock of a process runs it, and arranges for the
// process's own blocks to be removed at its normal exit and at std::quick_exit.
int RemoveBlocksOfEndedProcesses();
// Removes the blocks of this process.
void RemoveOwnBlocks();

}  // namespace share
