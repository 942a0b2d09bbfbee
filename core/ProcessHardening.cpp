#include "core/ProcessHardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace kestrove {

bool KeepSecretsOutOfDumps() {
  const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  const rlimit noCore{0, 0};
  const bool noCoreFile = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
  return notDumpable && noCoreFile;
}

}  // namespace kestrove
