#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Bytes.h"
#include "core/Secret.h"
#include "core/TextBox.h"

namespace kestrove {

// The one record of everything more than one handler uses. Created with the program and handed
// to the windows that need it; texts are code-page bytes (CodePage.h).
class EditorState {
 public:
  Secret DecrPass;   // decryption password
  Secret EncrPass;   // encryption password
  Bytes RawText;     // the file as last read or written (cipher text for an ".encr" file)
  Bytes DecrText;    // result of the last DecryptText
  Bytes EncrText;    // result of the last EncryptText; what SaveFile writes
  QString DocTitle;  // caption before " - Kestrove": "Untitled" (row 0) or the file name
  // No file of its own yet (at start, after New, when the file named on the command line is
  // missing or unreadable): Save asks for a name, and the title follows the language. A file
  // that happens to be called "Untitled" is not untitled.
  bool Untitled = true;
  QString FilePath;  // full path of the current file; empty for a new document
  bool Changed = false;
  bool Saved = false;
  bool Closing = false;
  TextBox* ActiveText = nullptr;  // the visible text area, chosen by ApplyWrap

  QString FindWhat;
  std::int16_t FindDir = 1;    // 0 up, 1 down
  std::int16_t MatchCase = 0;  // 0 ignore case, 1 match case

  std::int32_t LineCount = 1;
  std::vector<std::int32_t> LineStarts{0};

  std::int16_t Language = 0;  // 0 English, 1 Greek
  std::int32_t HidePass = 0;

  // CurText is the visible text area's text after every edit. Copying a large document on each
  // keystroke is too slow, so the main window marks it stale on an edit and names where to take
  // it from; it is built the first time it is read after that.
  const Bytes& CurText() const;
  void SetCurText(Bytes text);
  void MarkCurTextStale(std::function<Bytes()> source);

 private:
  mutable Bytes curText_;
  mutable std::function<Bytes()> curTextSource_;
};

}  // namespace kestrove
