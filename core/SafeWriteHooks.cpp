/*
 * Holds the process's single SafeWriteHooks in a function-local static built on first use; setting
 * replaces it whole.
 */
#include "core/SafeWriteHooks.h"

#include <utility>

namespace kestrove {

namespace {

SafeWriteHooks& Hooks() {
  static SafeWriteHooks hooks;
  return hooks;
}

}  // namespace

void SetSafeWriteHooks(SafeWriteHooks hooks) { Hooks() = std::move(hooks); }

const SafeWriteHooks& CurrentSafeWriteHooks() { return Hooks(); }

}  // namespace kestrove
