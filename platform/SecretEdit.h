#pragma once

class QLineEdit;

namespace kestrove {

// Empties a text box that held a password and overwrites the characters it held. Qt keeps the
// box's text in one shared buffer; once the box lets go of it, ours is the only reference and
// can be wiped. True when it was. What Qt keeps elsewhere (the box's undo history of typed
// characters, input-method buffers) is out of reach; emptying the box with setText also drops
// that history.
bool WipeLineEdit(QLineEdit& edit);

}  // namespace kestrove
