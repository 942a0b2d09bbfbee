#pragma once
#include <QString>

#include "core/Language.h"

namespace kestrove {

// Number of rows in the string table: the interface's 60 rows (0 to 59) and, after them, the
// rows added since (60 and 61: the warning before an ".encr" name is saved without a password;
// 62 and 63: the warning before a document with a password is saved under another name; 64: a
// folder named on the command line; 65 to 70: age files, their messages, the confirmation of a
// new password and what it may hold; 71 and 72: age files no password opens, or in settings
// this program does not support; 73 to 75: a file another program changed while it was open;
// 76 to 80: Save As with the type's extension, an ".encr" file that would give away an age
// file's password, a password box left empty, and what any password typed for a file may hold;
// 81 to 88: the Edit menu's editing commands and Replace...; 89 to 95: the replace dialog, Wrap
// around and Replace All's count and progress; 96 to 101: the View menu (zoom, status bar); 102
// to 105: File > Recent; 106 to 111: the status bar; 112 to 114: the notices while an age file is
// encrypted or decrypted, and the question before one that needs more than 4 GB of memory is
// opened; 115: the name screen readers give the text area; 116 to 126: locking a document, the
// lock panel, and the times after which a document locks and the clipboard is cleared; 127 to
// 135: Format > Encoding, its messages and the offer to switch a document to UTF-8; 136 to 140:
// Format > Line Ends, its three kinds and the note for a text that mixes them; 141: the progress
// of a large file read after its first screen shows; 142 and 143: the progress windows of a save
// and a search that take a while; 144 to 147: a lock that cannot complete, and an unlock that
// finds the locked memory damaged or no memory to check the password; 148: the keys of the
// encoding bar, as screen readers read it; 149 to 152: the status bar's brief forms and its
// overwrite field; 153: the Open dialog's type that lists every file).
inline constexpr int kLangRowCount = 154;

// The rows of the string table by name, in table order.
enum class TextRow : int {
  kUntitled = 0,
  kMenuFile,
  kMenuNew,
  kMenuOpen,
  kMenuSave,
  kMenuSaveAs,
  kMenuExit,
  kMenuEdit,
  kMenuPassword,
  kMenuFind,
  kMenuGoTo,
  kMenuTimeDate,
  kMenuFormat,
  kMenuWordWrap,
  kMenuFont,
  kMenuHelp,
  kMenuAbout,
  kMenuLanguageSelect,
  kMenuEnglish,
  kMenuGreek,
  kFindCaption,
  kFindWhatLabel,
  kMatchCase,
  kDirectionFrame,
  kDirectionUp,
  kDirectionDown,
  kPasswordCaption,
  kPasswordIntro,
  kPasswordWrongNote,
  kDecryptionPassword,
  kEncryptionPassword,
  kHidePasswordText,
  kPasswordShortcutHint,
  kPasswordShortcutHintTop,     // unused: was the height of the hint, now in PasswordDialog
  kPasswordShortcutExample,
  kPasswordShortcutExampleTop,  // unused: was the top of the example, now in PasswordDialog
  kPasswordShortcutRisk,
  kPasswordShortcutRiskTop,     // unused: was the dialog's outer height, now in PasswordDialog
  kGoToCaption,
  kLineNumberLabel,
  kCounting,
  kCannotFind,
  kLineOutOfRange,
  kSaveChangesBefore,
  kSaveChangesAfter,
  kSaveChangesQuestion,
  kNothingToSave,
  kReadOnlyFile,
  kFileNotFoundBefore,
  kFileNotFoundAfter,
  kFileNotFoundTitle,
  kUnacceptableCharacter,
  kOnlyNumbers,
  kOK,
  kCancel,
  kFindNext,
  kOpenFileTitle,
  kSaveFileAsTitle,
  kTextFilesFilter,
  kEncryptedFilesFilter,
  kNoEncryptionPassword,
  kSaveUnencryptedQuestion,
  kPasswordButPlainName,
  kSavePlainForgetPasswordQuestion,
  kIsFolderNotFile,
  kWrongPassword,
  kDamagedAgeFile,
  kAgeFilesFilter,
  kConfirmPassword,
  kPasswordsDoNotMatch,
  kAgePasswordCharacters,  // unused: an age password may hold any character
  kAgeFileNotForPassword,
  kAgeFileUnsupported,
  kFileChangedOnDisk,
  kReloadChangedFileQuestion,
  kOverwriteChangedFileQuestion,
  kReplaceExistingFileQuestion,
  kEncrRevealsAgePassword,
  kNewEncrPasswordQuestion,
  kPasswordUnchanged,
  kPasswordCharacters,
  kMenuUndo,
  kMenuRedo,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuDelete,
  kMenuSelectAll,
  kMenuReplace,
  kReplaceCaption,
  kReplaceWithLabel,
  kReplaceButton,
  kReplaceAllButton,
  kWrapAround,
  kReplacedCount,
  kReplacing,
  kMenuView,
  kMenuZoom,
  kMenuZoomIn,
  kMenuZoomOut,
  kMenuZoomReset,
  kMenuStatusBar,
  kMenuRecent,
  kMenuRecentClear,
  kMenuRememberEncrypted,
  kRecentEmpty,
  kStatusLineColumn,
  kStatusSelected,
  kStatusPlainText,
  kStatusArmored,
  kStatusEncrypted,
  kStatusNotEncrypted,
  kEncrypting,
  kDecrypting,
  kAgeNeedsMuchMemory,
  kTextAreaName,
  kMenuLock,
  kLocked,
  kUnlock,
  kUnlockPasswordLabel,
  kUnlockToSave,
  kMenuLockAfter,
  kNever,
  kOneMinute,
  kMinutes,
  kMenuClearClipboardAfter,
  kSeconds,
  kMenuEncoding,
  kMenuReopenAs,
  kMenuConvertTo,
  kMenuNewDocuments,
  kReopenChangedQuestion,
  kCannotConvert,
  kCannotHoldOffer,
  kSwitchToUtf8,
  kKeepEncoding,
  kMenuLineEnds,
  kLineEndCrLf,
  kLineEndLf,
  kLineEndCr,
  kLineEndsMixed,
  kLoading,
  kSaving,
  kFinding,
  kLockFailed,
  kLockFailedChoice,
  kUnlockDamaged,
  kUnlockFailed,
  kEncodingOfferKeys,
  kStatusSelectedBrief,
  kLineEndsMixedBrief,
  kStatusOverwrite,
  kStatusOverwriteName,
  kAllFilesFilter,
};
static_assert(static_cast<int>(TextRow::kAllFilesFilter) + 1 == kLangRowCount);

// Row `row` of the string table in `language` (kEnglish or kGreek). Any other language reads
// as English.
const QString& LangText(int row, int language);
inline const QString& LangText(TextRow row, int language) {
  return LangText(static_cast<int>(row), language);
}

}  // namespace kestrove
