#pragma once

namespace kestrove {

// Message-box style values and answers, numbered as the classic desktop message box numbers
// them: style = buttons + icon + default button.
namespace MsgBoxStyle {
inline constexpr int kOKOnly = 0;
inline constexpr int kOKCancel = 1;
inline constexpr int kAbortRetryIgnore = 2;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
inline constexpr int kButtonsMask = 7;

inline constexpr int kCritical = 16;     // error icon
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;  // warning icon
inline constexpr int kInformation = 64;
inline constexpr int kIconMask = 112;

inline constexpr int kDefaultButton2 = 256;
inline constexpr int kDefaultButton3 = 512;
inline constexpr int kDefaultMask = 768;
}  // namespace MsgBoxStyle

// The button a message box was answered with (the close box and Esc answer Cancel where there is
// one).
enum class MsgBoxAnswer { kOK = 1, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };

}  // namespace kestrove
