#pragma once

namespace kestrove {

// The buttons a message box offers, in the order it shows them.
enum class MsgBoxButtons { kOK, kOKCancel, kAbortRetryIgnore, kYesNoCancel, kYesNo, kRetryCancel };

// The icon beside the message: kCritical for an error, kExclamation for a warning.
enum class MsgBoxIcon { kNone, kCritical, kQuestion, kExclamation, kInformation };

// The button Enter presses, counted along the buttons as shown (a count past the last button
// means the last).
enum class MsgBoxDefault { kFirst, kSecond, kThird };

// How a message box looks: its buttons, its icon and its default button. Each part has a type of
// its own, so a style is spelled out where a box is asked for and no stray number can stand for
// one.
struct MsgBoxStyle {
  constexpr MsgBoxStyle(MsgBoxButtons buttonsShown, MsgBoxIcon iconShown = MsgBoxIcon::kNone,
                        MsgBoxDefault defaultShown = MsgBoxDefault::kFirst)
      : buttons(buttonsShown), icon(iconShown), defaultButton(defaultShown) {}

  MsgBoxButtons buttons;
  MsgBoxIcon icon;
  MsgBoxDefault defaultButton;

  friend constexpr bool operator==(const MsgBoxStyle&, const MsgBoxStyle&) = default;
};

// The button a message box was answered with (the close box and Esc answer Cancel where there is
// one).
enum class MsgBoxAnswer { kOK = 1, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };

}  // namespace kestrove
