#pragma once
#include <optional>

#include "core/FileFormat.h"
#include "core/Secret.h"

class QWidget;

namespace kestrove {

// What the file commands need of the user about passwords. The window supplies it (the password
// dialog); the commands see only the passwords it returns.
class PasswordAsker {
 public:
  virtual ~PasswordAsker() = default;
  // The password to open an age file with; `again` after a wrong one (the box starts empty,
  // the refused password is not shown again). Nothing on Cancel; never empty.
  virtual std::optional<Secret> PasswordToOpen(QWidget* owner, bool again) = 0;
  // A new password, typed twice, for a file written in `format` (age or ".encr"). Nothing on
  // Cancel; never empty.
  virtual std::optional<Secret> NewPassword(QWidget* owner, FileFormat format) = 0;
};

// What Edit > Password... returns: the passwords typed, each empty when its box was left empty.
struct PasswordChoice {
  Secret decryption;
  Secret encryption;
};

}  // namespace kestrove
