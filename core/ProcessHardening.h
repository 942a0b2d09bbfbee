#pragma once
#include <cstddef>

namespace kestrove {

// Keeps decrypted texts and passwords out of core dumps and away from other processes of the
// same user: the process is made not dumpable (no core file, no ptrace attach by non-root,
// /proc/PID/mem and friends closed) and the core-file size limit is set to 0 for good measure.
// True when both took effect.
bool KeepSecretsOutOfDumps();

// Marks the pages that hold [data, data + size) so that no core dump includes them, even one
// taken by a debugger as root or after the limits above were lifted (MADV_DONTDUMP). The pages
// at either end are marked whole: a neighbour sharing them is left out of a dump too, which
// costs nothing but a debugging aid. True when the kernel accepted it.
bool KeepOutOfDumps(const void* data, std::size_t size);

}  // namespace kestrove
