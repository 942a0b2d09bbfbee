#pragma once

namespace kestrove {

// Initialises libsodium once per process (its random source and its choice of fast code for the
// processor). Every function of ours that uses libsodium calls this first; later calls cost an
// atomic load. A libsodium that cannot start leaves nothing safe to do: the process aborts.
void EnsureSodium();

}  // namespace kestrove
