// Leaks on purpose: the native suite counts on LeakSanitizer, and this proves
// that the sanitized build runs with it on (a sandbox or ASAN_OPTIONS with
// detect_leaks=0 would let every leak of the suite pass unseen).
#include <cstdio>

namespace {
int* volatile gLost = nullptr;
}  // namespace

int main() {
  gLost = new int[4]{1, 2, 3, 4};
  std::printf("%d\n", gLost[3]);
  gLost = nullptr;  // the only pointer to the block is gone
  return 0;
}
