#pragma once

namespace kestrove {

// Keeps decrypted texts and passwords out of core dumps and away from other processes of the
// same user: the process is made not dumpable (no core file, no ptrace attach by non-root,
// /proc/PID/mem and friends closed) and the core-file size limit is set to 0 for good measure.
// True when both took effect.
bool KeepSecretsOutOfDumps();

}  // namespace kestrove
