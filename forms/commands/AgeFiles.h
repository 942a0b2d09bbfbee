#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/AgeFormat.h"
#include "core/Bytes.h"
#include "core/EditorState.h"
#include "core/Secret.h"
#include "forms/commands/BackgroundJob.h"
#include "forms/commands/JobOwner.h"
#include "forms/commands/PasswordAsker.h"
#include "lang/LangText.h"
#include "platform/Platform.h"

class QWidget;

namespace kestrove {

// The age side of opening and saving: the password dialog, scrypt on a worker thread while the
// window keeps painting, and the messages for a wrong password and a damaged file. Passwords
// come and go in UTF-8, as every age program has them.
class AgeFiles {
 public:
  // An age file opened: its text, the password that opened it and the form to write it back in.
  struct Opened {
    Bytes text;  // wiped with the result: swap it out
    Secret password;
    bool armored = false;
    int workFactor = 0;  // scrypt's, that guards the password in the file
    Opened() = default;
    Opened(Opened&&) = default;
    Opened& operator=(Opened&&) = default;
    ~Opened() { WipeBytes(text); }
  };

  // `state` gives the language of the messages; `asker` the passwords.
  AgeFiles(EditorState& state, Platform& platform, PasswordAsker& asker);

  // Decrypts the age file `file` read from `path`. A file whose password needs more than 4 GB of
  // memory is asked about first. With `given` (the command line's password) that is tried
  // first, else the password is asked for at once. A wrong password is said so and the dialog
  // comes again with it selected; a damaged, cut or unsupported file is said so and ends the
  // attempt. scrypt runs off the interface thread with the view read-only, and offers Cancel
  // once it takes a while. Nothing when the user cancelled (at any step) or the file cannot be
  // opened: the caller leaves its document as it was.
  std::optional<Opened> Open(QWidget* owner, const QString& path, std::string_view file,
                             const Secret& given = {});

  // A new password for an age file, typed twice. Nothing on Cancel.
  std::optional<Secret> AskNewPassword(QWidget* owner);

  // `out` := `text` as an age file under `password` (UTF-8, not empty), armored or
  // binary. The window stays usable meanwhile, so `text` must be the caller's own copy, not the
  // view's bytes; the status handler shows "Encrypting…" for the time. False, `out` untouched,
  // when the password is empty or the job could not run (another one is running).
  bool Encrypt(std::string_view text, const Secret& password, bool armored, Bytes& out);

  // Whether a job runs: input may reach the window during a save, so commands ask.
  bool Busy() const { return job_.Running(); }

  // Told a line to show while a job goes on without holding the window ("Encrypting…"), and
  // an empty text when it ends.
  void SetStatusHandler(std::function<void(const QString&)> handler) {
    status_ = std::move(handler);
  }

  // The job runner, shared with the window's other slow jobs (a large save or search) so that
  // one runs at a time; tests shorten its progress delay.
  BackgroundJob& Job() { return job_; }

  // The window's jobs: its runner reports its workers there, and an opening gives up when the
  // lock has closed its dialogs (JobOwner::Interrupt).
  void ReportTo(JobOwner& jobs) {
    jobs_ = &jobs;
    job_.ReportTo(&jobs);
  }

  // log2 of scrypt's N for the files written; AgeFormat::kDefaultWorkFactor unless a test
  // lowers it to keep itself quick.
  void SetWorkFactor(int workFactor) { workFactor_ = workFactor; }
  int WorkFactor() const { return workFactor_; }

 private:
  void ShowMessage(QWidget* owner, const QString& path, TextRow row, MsgBoxIcon icon);
  // Asks before a file whose scrypt needs more than 4 GB of memory is opened; true to go on.
  bool MayUseMuchMemory(QWidget* owner, const QString& path, std::string_view file);
  // Runs scrypt and the decryption with Cancel offered; nothing when cancelled.
  std::optional<AgeDecryption> Decrypt(QWidget* owner, std::shared_ptr<const Bytes> file,
                                       const Secret& passwordUtf8);
  void ShowStatus(const QString& text);

  EditorState& state_;
  Platform& platform_;
  PasswordAsker& asker_;
  BackgroundJob job_;
  JobOwner* jobs_ = nullptr;
  int workFactor_ = AgeFormat::kDefaultWorkFactor;
  std::function<void(const QString&)> status_;
};

}  // namespace kestrove
