#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kestrove {

// File names are bytes on Linux, usually but not always UTF-8: a name written by an older
// program or copied from another system may hold "caf\xe9.txt". Qt's own file-name codec turns
// such a byte into U+FFFD and cannot find the file again. These two convert losslessly: every
// byte that is not part of a valid UTF-8 sequence becomes the lone surrogate U+DC80..U+DCFF
// (the byte plus 0xDC00) and is written back as that byte, so
// EncodeFileName(DecodeFileName(bytes)) == bytes for any bytes.

// The file name's text: valid UTF-8 decoded, every other byte kept as an escape.
QString DecodeFileName(QByteArrayView bytes);

// The bytes to hand to the file system: UTF-8, escapes back to their bytes. A lone surrogate
// that is no escape (it cannot come from DecodeFileName) becomes U+FFFD.
QByteArray EncodeFileName(QStringView name);

}  // namespace kestrove
