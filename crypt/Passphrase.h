#pragma once
#include <string>

#include "core/Secret.h"

namespace kestrove {

// Where kestrove-crypt gets its passphrase, as the bytes the user gave (UTF-8 text).
namespace Passphrase {

// F's content less one trailing LF or CR LF (only one: a passphrase may end in a line break).
bool FromFile(const std::string& path, Secret& passphrase, std::string& error);

// Asked on the controlling terminal (/dev/tty, so standard input and output stay free for the
// data) with echo off; when `confirm`, asked twice and refused unless both agree. The terminal
// is set back even when the program is interrupted at the prompt, and while it is stopped there
// (Ctrl+Z): echo comes back for the shell, and goes off again when the program is continued.
bool FromTerminal(bool confirm, Secret& passphrase, std::string& error);

// Read from the open descriptor `fd` to its end, less one trailing LF or CR LF; `fd` is closed
// after (unless it is standard input, output or error).
bool FromDescriptor(int fd, Secret& passphrase, std::string& error);

enum class CodePageResult { kOk, kNotUtf8, kOutsideCodePage };
// The passphrase in the editor's code page, as ".encr" files use it. A passphrase that is not
// UTF-8, or holds a character the code page has not (é, an emoji), is refused, as the editor
// refuses it, rather than written with "?" in its place, which any other such character would
// then match too.
CodePageResult ToCodePage(const Secret& utf8, Secret& codePage);

}  // namespace Passphrase
}  // namespace kestrove
