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
  # The document still holds the edit and the window is still there.
  wait_window '^ro\.txt - Kestrove$' >/dev/null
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

# An age file started without a password: the password dialog comes at once; a wrong password
# is said so and the dialog comes back with it selected, so the right one typed replaces it.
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
  keys ctrl+End
  type_text " and more"
  save_and_wait "$win" "$WORK/notes.age"
  head -c 21 "$WORK/notes.age" | grep -q '^age-encryption\.org/v1' || fail "notes.age is not age"
  local text
  text=$("$KESTROVE_CRYPT" decrypt --passphrase-file "$WORK/pw" "$WORK/notes.age" -) ||
    fail "the saved file does not open with its password"
  [ "$text" = "secret text and more" ] || fail "notes.age holds '$text'"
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
  [ "$(xdotool getwindowname "$win")" = "notes.age - Kestrove" ] || fail "the caption changed"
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
  keys ctrl+End
  type_text " and more"
  save_and_wait "$win" "$WORK/notes.age"
  local text
  text=$("$KESTROVE_CRYPT" decrypt --passphrase-file "$WORK/pw" "$WORK/notes.age" -) ||
    fail "the saved file does not open with its password"
  [ "$text" = "secret text typed and more" ] || fail "notes.age holds '$text'"
}
