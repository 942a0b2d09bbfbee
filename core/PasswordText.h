#pragma once
#include <QStringView>
#include <optional>

#include "core/Bytes.h"
#include "core/FileFormat.h"
#include "core/Secret.h"

namespace kestrove {

// The bytes a password is held in, by the format it opens. An age password is UTF-8, as every
// age program turns a passphrase into bytes, and may hold any character. An ".encr" password
// (and one given to a plain document, to be saved as ".encr") is in the code page: the cipher's
// bytes depend on it, so it holds only what the code page can.
namespace PasswordText {

bool IsUtf8(FileFormat format);

// Whether `typed` can be a password of `format`.
bool Fits(QStringView typed, FileFormat format);

// `typed` as `format` holds it; the caller has checked Fits.
Bytes FromTyped(QStringView typed, FileFormat format);

// A password held for `from`, as `to` holds it; nothing when the code page cannot hold it.
std::optional<Secret> Convert(const Secret& password, FileFormat from, FileFormat to);

}  // namespace PasswordText
}  // namespace kestrove
