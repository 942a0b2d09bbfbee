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
// is set back even when the program is interrupted at the prompt.
bool FromTerminal(bool confirm, Secret& passphrase, std::string& error);

// The passphrase in the editor's code page, as ".encr" files use it. False when it is not UTF-8.
bool ToCodePage(const Secret& utf8, Secret& codePage);

}  // namespace Passphrase
}  // namespace kestrove
