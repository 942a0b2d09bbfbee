#include "core/Sodium.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>

namespace kestrove {

void EnsureSodium() {
  // A function-local static is initialised exactly once, even with several threads.
  static const bool started = [] {
    if (sodium_init() < 0) {
      std::fputs("libsodium could not be initialised\n", stderr);
      std::abort();
    }
    return true;
  }();
  (void)started;
}

}  // namespace kestrove
