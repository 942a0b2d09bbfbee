#pragma once
#include "core/EditorState.h"
#include "forms/commands/PasswordAsker.h"

namespace kestrove {

// The password dialog as the file commands ask for passwords, in the interface language and
// with the hide choice of `state`.
class DialogPasswordAsker : public PasswordAsker {
 public:
  explicit DialogPasswordAsker(EditorState& state) : state_(state) {}
  std::optional<Secret> PasswordToOpen(QWidget* owner, bool again) override;
  std::optional<Secret> NewPassword(QWidget* owner, FileFormat format) override;

 private:
  EditorState& state_;
};

}  // namespace kestrove
