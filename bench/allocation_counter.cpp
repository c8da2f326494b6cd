/*
 * Replaces the C library's allocation functions and every form of operator new. While counting is
 * on, each allocation walks the calling thread's stack and adds one to the count of the part that
 * owns the innermost frame of a part in the code map, then hands the request to the C library's
 * own entry point. startCountingAllocations must run first: it stores the map, the program's load
 * bias and zeroed counts, and only then sets the flag. stopCountingAllocations clears the flag and
 * returns the counts. Frees pass straight through and are never counted.
 */
#include "bench/allocation_counter.h"

#include <link.h>
#include <unwind.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

// The C library's allocator under its own names, which replacing the public
// ones leaves reachable.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace jolvent::bench {

namespace {

// When false, each replacement returns from countAllocation after this one test; it is true only
// between a start and a stop.
bool gCounting = false;
// Borrowed from the caller of startCountingAllocations; each walk reads it, so the map must
// outlive the counting.
const CodeMap* gMap = nullptr;
// Where the program was loaded: the map has its addresses as linked.
std::uint64_t gLoadBias = 0;
// One count per Part, zeroed at each start.
PartCounts gCounts;
// Set while a stack is walked: what the walk itself allocates is not counted.
thread_local bool tWalking = false;

// Carries the map and bias into the unwinder's callback and carries the found part back out; it
// stays shared when no frame belongs to a part.
struct Walk {
  const CodeMap* map;
  std::uint64_t loadBias;
  Part part = Part::shared;
};

// _Unwind_Backtrace calls this once per frame, innermost first. A shared frame (the counter
// itself, libc) answers _URC_NO_REASON so the walk goes on; the first frame of a part stops it, so
// the innermost such frame wins.
_Unwind_Reason_Code visitFrame(_Unwind_Context* context, void* data) {
  auto* walk = static_cast<Walk*>(data);
  const std::uint64_t returnAddress = _Unwind_GetIP(context);
  // A zero return address means there are no more frames, so the walk ends with the part still
  // shared.
  if (returnAddress == 0) return _URC_END_OF_STACK;
  // One byte back is inside the call.
  const Part part = walk->map->partAt(returnAddress - 1 - walk->loadBias);
  if (part == Part::shared) return _URC_NO_REASON;
  walk->part = part;
  return _URC_NORMAL_STOP;
}

// Does nothing when counting is off, or when this thread is already inside a walk, because the
// unwinder may itself call malloc and would otherwise come back here.
void countAllocation() {
  if (!gCounting || tWalking) return;
  // Set before the backtrace, so any allocation the unwinder makes on this thread passes through
  // uncounted.
  tWalking = true;
  // With the program loaded at bias 0x555555554000, a return address of 0x5555555564a1 becomes
  // 0x5555555564a1 - 1 - bias = 0x24a0, the linked address the map holds.
  Walk walk{gMap, gLoadBias};
  _Unwind_Backtrace(visitFrame, &walk);
  ++gCounts[walk.part];
  tWalking = false;
}

// Shared by the plain and nothrow forms of operator new; the throwing forms wrap it in orThrow.
void* allocate(std::size_t size) {
  countAllocation();
  return __libc_malloc(size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  countAllocation();
  return __libc_memalign(static_cast<std::size_t>(alignment), size);
}

// Throwing operator new must not return null, so a null block becomes std::bad_alloc; the nothrow
// forms skip this and return null as is.
template <class Result>
Result orThrow(Result block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// The first object dl_iterate_phdr reports is the program itself.
std::uint64_t programLoadBias() {
  std::uint64_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        *static_cast<std::uint64_t*>(data) = info->dlpi_addr;
        // Returning 1 stops dl_iterate_phdr after the first object; dlpi_addr is that object's
        // load address minus its linked address, and bias stays 0 if the callback never runs.
        return 1;
      },
      &bias);
  return bias;
}

}  // namespace

void startCountingAllocations(const CodeMap& map) {
  gMap = &map;
  // Read again at each start, so the map's linked addresses line up with this run's return
  // addresses.
  gLoadBias = programLoadBias();
  // Zeroed before the flag is set, so a second start does not add to the first run's counts.
  gCounts = {};
  gCounting = true;
}

PartCounts stopCountingAllocations() {
  gCounting = false;
  return gCounts;
}

}  // namespace jolvent::bench

using jolvent::bench::allocate;
using jolvent::bench::allocateAligned;
using jolvent::bench::countAllocation;
using jolvent::bench::orThrow;

extern "C" {

// Each C entry point counts once and forwards. realloc is counted even when it shrinks or frees,
// and calloc is counted once whatever its count.
void* malloc(std::size_t size) noexcept {
  countAllocation();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  countAllocation();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  countAllocation();
  return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  countAllocation();
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  countAllocation();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  countAllocation();
  // The call is counted even when it is rejected. With 8-byte pointers, 24 fails the power-of-two
  // test, 4 fails the multiple test, and 16 passes.
  const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
  if (!powerOfTwo || alignment % sizeof(void*) != 0) return EINVAL;
  void* result = __libc_memalign(alignment, size);
  // On either failure *block is left untouched, and an error number is returned in place of
  // setting errno.
  if (result == nullptr) return ENOMEM;
  *block = result;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  countAllocation();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  countAllocation();
  return __libc_pvalloc(size);
}

}  // extern "C"

void* operator new(std::size_t size) {
  return orThrow(allocate(size));
}
void* operator new[](std::size_t size) {
  return orThrow(allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return orThrow(allocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return orThrow(allocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}

// All twelve delete forms free through the C library without counting; the size and alignment
// arguments are ignored because __libc_free takes only the pointer.
void operator delete(void* block) noexcept {
  __libc_free(block);
}
void operator delete[](void* block) noexcept {
  __libc_free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  __libc_free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  __libc_free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  __libc_free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
