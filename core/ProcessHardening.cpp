/*
 * Limits what core dumps can hold of this process, as a whole and per memory range.
 */
#include "core/ProcessHardening.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

namespace kestrove {

bool KeepSecretsOutOfDumps() {
  // Both settings are tried even when the first fails, and the result is true only if both took
  // effect.
  const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  const rlimit noCore{0, 0};
  const bool noCoreFile = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
  return notDumpable && noCoreFile;
}

bool KeepOutOfDumps(const void* data, std::size_t size) {
  if (!data || size == 0) return true;
  static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = std::uintptr_t(data) & ~(page - 1);
  // Rounds outwards to page boundaries: with 4096-byte pages, 0x1010 and size 0x20 give 0x1000 to
  // 0x2000.
  const std::uintptr_t end = (std::uintptr_t(data) + size + page - 1) & ~(page - 1);
  return ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTDUMP) == 0;
}

}  // namespace kestrove
