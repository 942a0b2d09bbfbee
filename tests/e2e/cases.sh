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
