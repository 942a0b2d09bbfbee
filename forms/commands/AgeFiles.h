#pragma once
#include <QString>
#include <optional>
#include <string_view>

#include "core/AgeFormat.h"
#include "core/Bytes.h"
#include "core/EditorState.h"
#include "core/Secret.h"
#include "forms/commands/BackgroundJob.h"
#include "lang/LangText.h"
#include "platform/Platform.h"

class QWidget;

namespace kestrove {

// The age side of opening and saving: the password dialog, scrypt on a worker thread while the
// window keeps painting, and the messages for a wrong password and a damaged file. Passwords
// come and go in code-page bytes, as the editor holds them; the age format gets their UTF-8.
class AgeFiles {
 public:
  // An age file opened: its text, the password that opened it and the form to write it back in.
  struct Opened {
    Bytes text;  // wiped with the result: swap it out
    Secret password;
    bool armored = false;
    Opened() = default;
    Opened(Opened&&) = default;
    Opened& operator=(Opened&&) = default;
    ~Opened() { WipeBytes(text); }
  };

  // `state` gives the language and the hide choice of the password dialog.
  AgeFiles(EditorState& state, Platform& platform);

  // Decrypts the age file `file` read from `path`. With `given` (the command line's password)
  // that is tried first, else the password dialog opens at once. A wrong password is said so and
  // the dialog comes again with it selected; a damaged, cut or unsupported file is said so and
  // ends the attempt. Nothing when the user cancelled or the file cannot be opened: the caller
  // leaves its document as it was.
  std::optional<Opened> Open(QWidget* owner, const QString& path, std::string_view file,
                             const Secret& given = {});

  // A new password for an age file, typed twice in the password dialog. Nothing on Cancel.
  std::optional<Secret> AskNewPassword(QWidget* owner);

  // `out` := `text` as an age file under `password` (code-page bytes, not empty), armored or
  // binary. False, `out` untouched, when the password is empty or the job could not run
  // (another one is running).
  bool Encrypt(std::string_view text, const Secret& password, bool armored, Bytes& out);

  // While a job runs the user's input is dropped; this is for callers reached another way.
  bool Busy() const { return job_.Running(); }

  // log2 of scrypt's N for the files written; AgeFormat::kDefaultWorkFactor unless a test
  // lowers it to keep itself quick.
  void SetWorkFactor(int workFactor) { workFactor_ = workFactor; }
  int WorkFactor() const { return workFactor_; }

 private:
  void ShowMessage(QWidget* owner, const QString& path, TextRow row, int icon);

  EditorState& state_;
  Platform& platform_;
  BackgroundJob job_;
  int workFactor_ = AgeFormat::kDefaultWorkFactor;
};

}  // namespace kestrove
