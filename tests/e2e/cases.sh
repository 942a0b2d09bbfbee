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

# An ".encr" file started with its password and saved again is byte for byte the same file.
# The password is Greek: it goes through the command line in UTF-8 and the cipher in the code
# page.
case_encrypted_start_and_save() {
  local data; data="$(dirname "$KESTROVE_E2E_DIR")/data"
  cp "$data/greek.encr" "$WORK/doc.encr"
  local password; password=$(iconv -f CP1253 -t UTF-8 "$data/greek.key")
  start_editor "$WORK/doc.encr" "password=$password"
  local win; win=$(wait_window '^doc\.encr - Kestrove$')
  local before; before=$(stat -c '%i:%Y.%y' "$WORK/doc.encr")
  focus "$win"
  keys ctrl+s
  wait_file_replaced "$WORK/doc.encr" "$before"
  cmp "$data/greek.encr" "$WORK/doc.encr" || fail "the saved file differs from the original"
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
  local data; data="$(dirname "$KESTROVE_E2E_DIR")/data"
  cp "$data/greek.encr" "$WORK/doc.encr"
  local password; password=$(iconv -f CP1253 -t UTF-8 "$data/greek.key")
  start_editor "$WORK/doc.encr password=$password"
  local win; win=$(wait_window '^doc\.encr - Kestrove$')
  local before; before=$(stat -c '%i:%Y.%y' "$WORK/doc.encr")
  focus "$win"
  keys ctrl+s
  wait_file_replaced "$WORK/doc.encr" "$before"
  cmp "$data/greek.encr" "$WORK/doc.encr" || fail "the saved file differs from the original"
}

# A file whose name is not UTF-8 opens, and Ctrl+S writes it under the same name.
case_latin1_name_start_and_save() {
  local name="$WORK/caf"$'\xe9'".txt"
  printf 'old' >"$name"
  start_editor "$name"
  local win; win=$(wait_window '^caf.*\.txt - Kestrove$')
  local before; before=$(stat -c '%i:%Y.%y' "$name")
  focus "$win"
  keys ctrl+End
  type_text " new"
  keys ctrl+s
  wait_file_replaced "$name" "$before"
  [ "$(cat "$name")" = "old new" ] || fail "the file holds '$(cat "$name")'"
  local files; files=$(find "$WORK" -maxdepth 1 -type f -name 'caf*' | wc -l)
  [ "$files" -eq 1 ] || fail "$files files named caf* after the save"
}
