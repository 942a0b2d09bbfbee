# The real-window test cases, one function each. Each starts the editor, drives it like a user
# and checks what reached the disk and the window titles.

case_missing_file_message() {
  start_editor "$WORK/no such file.encr"
  local box
  box=$(wait_window '^File not found$')
  focus "$box"
  keys Return
  wait_window_gone '^File not found$'
  wait_window '^Untitled - Kestrove$' >/dev/null
}

case_greek_untitled_caption() {
  mkdir -p "$XDG_CONFIG_HOME/Sorrelwick"
  printf '[Settings]\nLanguage=1\n' >"$XDG_CONFIG_HOME/Sorrelwick/Sorrelwick.ini"
  start_editor
  wait_window '^Ανώνυμο - Kestrove$' >/dev/null
}

# A file of the Greek test vector: `greek_data encr` is the ".encr" file, `greek_data key` its
# password in the code page.
greek_data() { echo "$(dirname "$KESTROVE_E2E_DIR")/data/greek.$1"; }

# Puts a copy of the Greek ".encr" test file at $WORK/doc.encr; prints its password in UTF-8.
copy_greek_encr() {
  cp "$(greek_data encr)" "$WORK/doc.encr"
  iconv -f CP1253 -t UTF-8 "$(greek_data key)"
}

# Ctrl+S in the editor's window on doc.encr writes back the Greek test file byte for byte.
expect_greek_encr_saved_unchanged() {
  local win; win=$(wait_window '^doc\.encr - Kestrove$')
  save_and_wait "$win" "$WORK/doc.encr"
  cmp "$(greek_data encr)" "$WORK/doc.encr" || fail "the saved file differs from the original"
}

# An ".encr" file started with its password and saved again is byte for byte the same file.
# The password is Greek: it goes through the command line in UTF-8 and the cipher in the code
# page.
case_encrypted_start_and_save() {
  local password; password=$(copy_greek_encr)
  start_editor "$WORK/doc.encr" "password=$password"
  expect_greek_encr_saved_unchanged
}

# Typing into a new document and pressing Ctrl+S walks through the Save As dialog.
case_new_document_save_as() {
  start_editor
  local win; win=$(wait_window '^Untitled - Kestrove$')
  focus "$win"
  type_text "hello world"
  keys ctrl+s
  local dialog; dialog=$(wait_window '^Save file as\.\.\.$')
  focus "$dialog"
  type_text "$WORK/new.txt"
  keys Return
  wait_file_exists "$WORK/new.txt"
  [ "$(cat "$WORK/new.txt")" = "hello world" ] || fail "new.txt holds '$(cat "$WORK/new.txt")'"
  wait_window '^new\.txt - Kestrove$' >/dev/null
}

# Saving over a read-only file shows the Retry/Cancel message; Cancel (the default button)
# leaves the file as it was.
case_readonly_target_cancel() {
  printf 'original' >"$WORK/ro.txt"
  chmod 0444 "$WORK/ro.txt"
  start_editor "$WORK/ro.txt"
  local win; win=$(wait_window '^ro\.txt - Kestrove$')
  focus "$win"
  type_text "x"
  keys ctrl+s
  local box; box=$(wait_window '^Kestrove$')
  focus "$box"
  keys Return
  wait_window_gone '^Kestrove$'
  [ "$(cat "$WORK/ro.txt")" = "original" ] || fail "ro.txt changed to '$(cat "$WORK/ro.txt")'"
  [ "$(stat -c %a "$WORK/ro.txt")" = "444" ] || fail "ro.txt mode is now $(stat -c %a "$WORK/ro.txt")"
  # The document still holds the edit, marked as not saved, and the window is still there.
  wait_window '^\*ro\.txt - Kestrove$' >/dev/null
}

# The path and the password in one argument, as a launcher may pass them: the whole path opens
# and the file decrypts, so saving writes back the same bytes.
case_path_and_password_in_one_argument() {
  local password; password=$(copy_greek_encr)
  start_editor "$WORK/doc.encr password=$password"
  expect_greek_encr_saved_unchanged
}

# A file whose name is not UTF-8 opens, and Ctrl+S writes it under the same name.
case_latin1_name_start_and_save() {
  local name="$WORK/caf"$'\xe9'".txt"
  printf 'old' >"$name"
  start_editor "$name"
  local win; win=$(wait_window '^caf.*\.txt - Kestrove$')
  focus "$win"
  keys ctrl+End
  type_text " new"
  save_and_wait "$win" "$name"
  [ "$(cat "$name")" = "old new" ] || fail "the file holds '$(cat "$name")'"
  local files; files=$(find "$WORK" -maxdepth 1 -type f -name 'caf*' | wc -l)
  [ "$files" -eq 1 ] || fail "$files files named caf* after the save"
}

# Types " and more" at the end of notes.age's text, saves it with Ctrl+S and checks that the
# file decrypts, with the password in $WORK/pw, to the text $2 ($1: the window).
append_save_and_expect() {
  keys ctrl+End
  type_text " and more"
  save_and_wait "$1" "$WORK/notes.age"
  local text
  text=$("$KESTROVE_CRYPT" decrypt --passphrase-file "$WORK/pw" "$WORK/notes.age" -) ||
    fail "the saved file does not open with its password"
  [ "$text" = "$2" ] || fail "notes.age holds '$text'"
}

# An age file started without a password: the password dialog comes at once; a wrong password
# is said so and the dialog comes back with an empty box (the refused password is not shown
# again), where the right one is typed.
# The text shows, and Ctrl+S (scrypt on a worker thread) writes it back as age with the same
# password.
case_age_wrong_then_right_password_and_save() {
  printf 'open sesame' >"$WORK/pw"
  printf 'secret text' >"$WORK/plain"
  "$KESTROVE_CRYPT" encrypt --passphrase-file "$WORK/pw" "$WORK/plain" "$WORK/notes.age" ||
    fail "kestrove-crypt could not make the age file"
  start_editor "$WORK/notes.age"
  local dialog; dialog=$(wait_window '^Set Password$')
  focus "$dialog"
  type_text "wrong"
  keys Return
  local box; box=$(wait_window '^Kestrove$')
  focus "$box"
  keys Return
  wait_window_gone '^Kestrove$'
  dialog=$(wait_window '^Set Password$')
  focus "$dialog"
  type_text "open sesame"
  keys Return
  local win; win=$(wait_window '^notes\.age - Kestrove$')
  focus "$win"
  append_save_and_expect "$win" "secret text and more"
  head -c 21 "$WORK/notes.age" | grep -q '^age-encryption\.org/v1' || fail "notes.age is not age"
}

# Waits for the editor started last to end by itself.
wait_editor_ended() {
  local i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    kill -0 "$EDITOR_PID" 2>/dev/null || { wait "$EDITOR_PID" 2>/dev/null || true; EDITOR_PID=""; return 0; }
    sleep 0.1
  done
  fail "the editor is still running"
}

# From the text, Alt+F opens the File menu and X ends an unchanged document; with a Greek
# keyboard group active the same key (phi) still opens it. In the Greek interface Alt+Α opens
# Αρχείο from the Greek group and Alt+A from the Latin one, where J (the key of Ξ) then picks
# Έξοδος; F10 opens it too. The file is never touched.
case_menus_from_the_text_by_keyboard() {
  printf 'some text\r\n' >"$WORK/doc.txt"
  local before; before=$(stat -c '%i:%Y.%y' "$WORK/doc.txt")
  start_editor "$WORK/doc.txt"
  local win; win=$(wait_window '^doc\.txt - Kestrove$')
  focus "$win"
  keys alt+f
  keys x
  wait_editor_ended

  setxkbmap -layout gr,us
  sleep 0.5  # the server's new keymap reaches the editor as it starts
  start_editor "$WORK/doc.txt"
  win=$(wait_window '^doc\.txt - Kestrove$')
  focus "$win"
  keys alt+Greek_phi
  sleep 0.3  # the menu pops up
  keys Up Return  # the last item: Exit
  wait_editor_ended

  mkdir -p "$XDG_CONFIG_HOME/Sorrelwick"
  printf '[Settings]\nLanguage=1\n' >"$XDG_CONFIG_HOME/Sorrelwick/Sorrelwick.ini"
  local menu
  for menu in "alt+Greek_alpha Greek_xi" "alt+a j" "F10 Up Return"; do
    start_editor "$WORK/doc.txt"
    win=$(wait_window '^doc\.txt - Kestrove$')
    focus "$win"
    keys $menu
    wait_editor_ended
  done
  setxkbmap -layout us
  [ "$(stat -c '%i:%Y.%y' "$WORK/doc.txt")" = "$before" ] || fail "doc.txt was written"
  [ "$(cat "$WORK/doc.txt")" = $'some text\r' ] || fail "doc.txt holds '$(cat "$WORK/doc.txt")'"
}

# The password through a descriptor (--password-fd): the age file opens without a dialog, the
# password is nowhere in the process list, and Ctrl+S writes it back with that password.
case_age_password_from_descriptor() {
  printf 'open sesame\n' >"$WORK/pw"
  printf 'secret text' >"$WORK/plain"
  "$KESTROVE_CRYPT" encrypt --passphrase-file "$WORK/pw" "$WORK/plain" "$WORK/notes.age" ||
    fail "kestrove-crypt could not make the age file"
  start_editor --password-fd 3 "$WORK/notes.age" 3<"$WORK/pw"
  local win; win=$(wait_window '^notes\.age - Kestrove$')
  if tr '\0' ' ' <"/proc/$EDITOR_PID/cmdline" | grep -q 'sesame'; then
    fail "the process list shows the password"
  fi
  focus "$win"
  append_save_and_expect "$win" "secret text and more"
}

# The editing items of the Edit menu, Replace, the View menu and File > Recent, each reached by
# its access key, in English and then in Greek. Their effects show in the file saved, the
# windows that open, the window's picture and the preferences the close stores.
notepad_ini() { echo "$XDG_CONFIG_HOME/Sorrelwick/Sorrelwick.ini"; }

expect_saved() {  # $1 window, $2 file, $3 the text it must hold
  save_and_wait "$1" "$2"
  [ "$(cat "$2")" = "$3" ] || fail "$2 holds '$(cat "$2")', not '$3'"
}

picture() { import -window "$1" "$2" 2>/dev/null || fail "no picture of the window"; }

# Replace "b" with "X" in the open replace dialog ($1 its title), by keyboard: Replace All by
# its access key ($2).
replace_all_b_with_x() {
  local dialog; dialog=$(wait_window "$1")
  focus "$dialog"
  type_text "b"
  keys Tab
  type_text "X"
  keys "$2"
  keys Escape
  wait_window_gone "$1"
}

# $1 must differ from $2 (the item changed the window's picture), or, with $3 "same", be the
# same but for the blinking caret (a few dozen pixels).
compare_pictures() {
  local differing; differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  differing=${differing%% *}
  if [ "${3:-}" = same ]; then
    [ "${differing%.*}" -le 64 ] || fail "$4 ($differing pixels differ)"
  else
    [ "${differing%.*}" -gt 64 ] || fail "$4 (only $differing pixels differ)"
  fi
}

# Zoom In changes the window's picture and Restore Default Zoom brings it back; $1 window, $2
# the keys of Zoom In, $3 those of Restore Default Zoom.
expect_zoom_and_back() {
  picture "$1" "$WORK/before.png"
  keys $2
  picture "$1" "$WORK/zoomed.png"
  keys $3
  picture "$1" "$WORK/restored.png"
  compare_pictures "$WORK/before.png" "$WORK/zoomed.png" differ "zoom in changed nothing"
  compare_pictures "$WORK/before.png" "$WORK/restored.png" same "the zoom did not come back"
}

ini_has() { grep -qx "$1" "$(notepad_ini)" || fail "no '$1' among the stored preferences: $(cat "$(notepad_ini)")"; }

case_notepad_items_by_access_keys() {
  command -v import >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
  printf 'abc' >"$WORK/a.txt"
  printf 'recent' >"$WORK/r.txt"
  mkdir -p "$XDG_CONFIG_HOME/Sorrelwick"
  printf '[Recent files]\nFile1=%s\n' "$WORK/r.txt" >"$(notepad_ini)"

  # English: Alt+E opens the Edit menu, the letter picks the item.
  start_editor "$WORK/a.txt"
  local win; win=$(wait_window '^a\.txt - Kestrove$')
  focus "$win"
  keys alt+e a alt+e c alt+e l          # Select All, Copy, Delete
  keys alt+e s alt+e s                  # Paste twice
  keys alt+e u alt+e e                  # Undo, Redo
  expect_saved "$win" "$WORK/a.txt" "abcabc"
  keys alt+e a alt+e t alt+e s          # Select All, Cut, Paste
  wait_window '^\*a\.txt - Kestrove$' >/dev/null  # edited: marked
  keys alt+e r
  replace_all_b_with_x '^Replace$' alt+a
  focus "$win"
  expect_saved "$win" "$WORK/a.txt" "aXcaXc"
  wait_window '^a\.txt - Kestrove$' >/dev/null    # saved: no mark
  expect_zoom_and_back "$win" "alt+v z i" "alt+v z r"
  picture "$win" "$WORK/before.png"
  keys alt+v s                          # Status Bar
  picture "$win" "$WORK/after.png"
  compare_pictures "$WORK/before.png" "$WORK/after.png" differ "Status Bar showed nothing"
  keys alt+f r e                        # Remember encrypted files in Recent
  keys alt+f r 2                        # the second recent file (a.txt is the first now)
  win=$(wait_window '^r\.txt - Kestrove$')
  focus "$win"
  keys alt+h l g                        # Greek
  win=$(wait_window '^r\.txt - Kestrove$')
  focus "$win"
  keys alt+Greek_alpha Greek_xi         # Έξοδος
  wait_window_gone 'Kestrove$'
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
  ini_has 'StatusBar=True'
  ini_has 'RememberEncryptedInRecent=True'
  ini_has "File1=$WORK/r.txt"
  ini_has "File2=$WORK/a.txt"

  # Greek: Alt+Α opens Αρχείο, Alt+Ε Επεξεργασία.
  start_editor
  win=$(wait_window '^Ανώνυμο - Kestrove$')
  focus "$win"
  local file="alt+Greek_alpha" edit="alt+Greek_epsilon"
  keys $file Greek_pi 1                                        # Πρόσφατα, the first
  win=$(wait_window '^r\.txt - Kestrove$')
  focus "$win"
  keys $edit Greek_epsilon $edit Greek_nu $edit Greek_delta   # Επιλογή όλων, Αντιγραφή, Διαγραφή
  keys $edit Greek_lamda $edit Greek_lamda                     # Επικόλληση twice
  keys $edit Greek_alpha $edit Greek_pi                        # Αναίρεση, Επανάληψη
  expect_saved "$win" "$WORK/r.txt" "recentrecent"
  keys $edit Greek_epsilon $edit Greek_kappa                   # Επιλογή όλων, Αποκοπή
  type_text "abc"
  wait_window '^\*r\.txt - Kestrove$' >/dev/null
  keys $edit Greek_tau                                         # Αντικατάσταση...
  replace_all_b_with_x '^Αντικατάσταση$' alt+Greek_omega
  focus "$win"
  expect_saved "$win" "$WORK/r.txt" "aXc"
  expect_zoom_and_back "$win" "alt+Greek_pi Greek_zeta Greek_mu" "alt+Greek_pi Greek_zeta Greek_epsilon"
  picture "$win" "$WORK/before.png"
  keys alt+Greek_pi Greek_gamma                                # Γραμμή κατάστασης: off
  picture "$win" "$WORK/after.png"
  compare_pictures "$WORK/before.png" "$WORK/after.png" differ "Γραμμή κατάστασης hid nothing"
  keys $file Greek_pi Greek_alpha                              # Απομνημόνευση...: off
  keys $file Greek_pi Greek_kappa                              # Καθαρισμός
  keys $file Greek_xi                                          # Έξοδος
  wait_window_gone 'Kestrove$'
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
  ini_has 'StatusBar=False'
  ini_has 'RememberEncryptedInRecent=False'
  ini_has 'File1='
}

# Ctrl+L locks an age document with unsaved edits: the keyboard then reaches only the lock's
# password box (a wrong password is said so), the right one brings the edits back, and Ctrl+S
# saves them.
case_age_lock_unlock_and_save() {
  printf 'open sesame' >"$WORK/pw"
  printf 'secret text' >"$WORK/plain"
  "$KESTROVE_CRYPT" encrypt --passphrase-file "$WORK/pw" "$WORK/plain" "$WORK/notes.age" ||
    fail "kestrove-crypt could not make the age file"
  start_editor "$WORK/notes.age" "password=open sesame"
  local win; win=$(wait_window '^notes\.age - Kestrove$')
  focus "$win"
  keys ctrl+End
  type_text " typed"
  keys ctrl+l
  sleep 2
  [ "$(xdotool getwindowname "$win")" = "*notes.age - Kestrove" ] || fail "the caption changed while locked"
  type_text "wrong"
  keys Return
  local box; box=$(wait_window '^Kestrove$')
  focus "$box"
  keys Return
  wait_window_gone '^Kestrove$'
  focus "$win"
  type_text "open sesame"
  keys Return
  sleep 2
  append_save_and_expect "$win" "secret text typed and more"
}

# An LF file by keyboard: Go To (Ctrl+G) reaches the third line shown, Enter there writes LF, and
# Format > Line Ends > CR LF (Alt+O, L, 1) writes every break as CR LF; Ctrl+Z takes that back.
case_line_ends_by_keyboard() {
  printf 'one\ntwo\nthree\n' >"$WORK/lf.txt"
  start_editor "$WORK/lf.txt"
  local win; win=$(wait_window '^lf\.txt - Kestrove$')
  focus "$win"
  keys ctrl+g
  local dialog; dialog=$(wait_window '^GoTo Line$')
  focus "$dialog"
  type_text 3
  keys Return
  wait_window_gone '^GoTo Line$'
  focus "$win"
  type_text X
  keys Return
  save_and_wait "$win" "$WORK/lf.txt"
  [ "$(od -An -c "$WORK/lf.txt" | tr -s ' ')" = "$(printf 'one\ntwo\nX\nthree\n' | od -An -c | tr -s ' ')" ] ||
    fail "Enter after Go To: lf.txt holds '$(od -An -c "$WORK/lf.txt")'"
  keys alt+o l 1
  save_and_wait "$win" "$WORK/lf.txt"
  [ "$(od -An -c "$WORK/lf.txt" | tr -s ' ')" = "$(printf 'one\r\ntwo\r\nX\r\nthree\r\n' | od -An -c | tr -s ' ')" ] ||
    fail "after Line Ends > CR LF: lf.txt holds '$(od -An -c "$WORK/lf.txt")'"
  keys ctrl+z
  save_and_wait "$win" "$WORK/lf.txt"
  [ "$(od -An -c "$WORK/lf.txt" | tr -s ' ')" = "$(printf 'one\ntwo\nX\nthree\n' | od -An -c | tr -s ' ')" ] ||
    fail "after undo: lf.txt holds '$(od -An -c "$WORK/lf.txt")'"
}

# The find, replace and Go To dialogs by keyboard, with a Latin and a Greek keyboard group. Tab
# goes to Replace All and Enter presses it (not Find Next); in Go To, Tab twice and Enter press
# Cancel, so the caret stays where it was. In the Greek interface the access keys answer from the
# Greek group (Alt+μ: Αντικατάσταση με) and from the Latin one (Alt+V, the key of Ω:
# Αντικατάσταση όλων; Alt+K: Άκυρο). The file saved shows each step.
case_dialogs_by_keyboard_in_both_groups() {
  setxkbmap -layout us,gr
  sleep 0.5
  printf 'abcb\r\nline two\r\n' >"$WORK/d.txt"
  start_editor "$WORK/d.txt"
  local win; win=$(wait_window '^d\.txt - Kestrove$')
  focus "$win"
  keys ctrl+h
  local dialog; dialog=$(wait_window '^Replace$')
  focus "$dialog"
  type_text "b"
  keys Tab
  type_text "X"
  keys Tab Tab Tab Tab Tab Return  # Match case, Wrap around, Find Next, Replace, Replace All
  keys Escape
  wait_window_gone '^Replace$'
  focus "$win"
  keys ctrl+Home ctrl+g
  dialog=$(wait_window '^GoTo Line$')
  focus "$dialog"
  type_text "2"
  keys Tab Tab Return  # OK, Cancel
  wait_window_gone '^GoTo Line$'
  focus "$win"
  type_text "Z"
  expect_saved "$win" "$WORK/d.txt" $'ZaXcX\r\nline two\r'

  keys alt+h l g
  win=$(wait_window '^d\.txt - Kestrove$')
  focus "$win"
  keys ctrl+h
  dialog=$(wait_window '^Αντικατάσταση$')
  focus "$dialog"
  type_text "X"
  keys alt+Greek_mu
  type_text "Y"
  keys alt+v alt+k
  wait_window_gone '^Αντικατάσταση$'
  focus "$win"
  expect_saved "$win" "$WORK/d.txt" $'ZaYcY\r\nline two\r'
  setxkbmap -layout us
}

# Seconds from the launch of the editor (with the environment's session bus address $1) until its
# window is visible.
launch_seconds() {
  local start end pid i
  start=$(date +%s%N)
  DBUS_SESSION_BUS_ADDRESS="$1" "$KESTROVE" >>"$WORK/editor.log" 2>&1 &
  pid=$!
  for ((i = 0; i < WAIT_SECONDS * 100; i++)); do
    xdotool search --onlyvisible --pid "$pid" --name . >/dev/null 2>&1 && break
    sleep 0.01
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "scale=3; ($end - $start) / 1000000000" | bc
}

# A session bus that takes connections and never answers (a hung desktop) costs the window no
# time: Qt's accessibility bridge would wait for it without a limit before the first window.
case_window_beside_a_silent_session_bus() {
  /usr/bin/python3 - "$WORK/silent-bus" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(16)
taken = []
while True:
    taken.append(s.accept()[0])  # taken, never answered
PY
  local server=$!
  while [ ! -S "$WORK/silent-bus" ]; do sleep 0.05; done
  local none silent best_none=99 best_silent=99 i
  for i in 1 2 3; do
    none=$(launch_seconds "unix:path=$WORK/no-bus-here")
    silent=$(launch_seconds "unix:path=$WORK/silent-bus")
    echo "window shown after ${none} s without a session bus, ${silent} s beside a silent one"
    best_none=$(echo "if ($none < $best_none) $none else $best_none" | bc)
    best_silent=$(echo "if ($silent < $best_silent) $silent else $best_silent" | bc)
  done
  kill "$server" 2>/dev/null || true
  [ "$(echo "$best_silent < $best_none + 0.5" | bc)" = 1 ] ||
    fail "beside a silent session bus the window took ${best_silent} s (${best_none} s without one)"
  grep -q "the session bus does not answer" "$WORK/editor.log" ||
    fail "the editor did not say that it went on without the session bus"
}

# What a screen reader gets over AT-SPI (the desktop's accessibility bus, in a D-Bus session of
# its own): whole lines run by run of their attributes, the text area's name, the encoding bar,
# Go To's balloon and Replace All's count read out as notifications, the bar's keys at work, and
# the focus at a lock and after the unlock (screen_reader.py says what it checks).
case_screen_reader_hears_lines_and_notices() {
  if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
     ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: needs dbus-run-session, at-spi2-core and python3-pyatspi"; exit 77
  fi
  printf 'First line\nSecond line\nThird line\n' >"$WORK/lines.txt"
  printf 'open sesame' >"$WORK/pw"
  printf 'secret text\n' >"$WORK/plain"
  "$KESTROVE_CRYPT" encrypt --passphrase-file "$WORK/pw" "$WORK/plain" "$WORK/notes.age" ||
    fail "kestrove-crypt could not make the age file"
  dbus-run-session -- /usr/bin/python3 "$KESTROVE_E2E_DIR/screen_reader.py" "$KESTROVE" \
    "$WORK/lines.txt" "$WORK/notes.age" "open sesame" || fail "the screen reader's checks failed"
}

# "kestrove rt/a1.txt" from its folder, View > Status Bar, then a SIGTERM (a session manager's
# logout, no close): the recent file is stored by its absolute path and the choice is kept.
case_recent_and_choices_survive_sigterm() {
  mkdir -p "$WORK/docs/rt"
  printf 'one\r\n' >"$WORK/docs/rt/a1.txt"
  cd "$WORK/docs"
  start_editor rt/a1.txt
  cd - >/dev/null
  local win; win=$(wait_window '^a1\.txt - Kestrove$')
  focus "$win"
  keys alt+v s
  sleep 1.5  # longer than the saver waits after a change
  kill -TERM "$EDITOR_PID"
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
  ini_has "File1=$WORK/docs/rt/a1.txt"
  ini_has "StatusBar=True"
}
