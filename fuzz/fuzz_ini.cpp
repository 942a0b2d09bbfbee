// The settings-file reader on any bytes: reading what it wrote gives the same document back, and
// a value the editor stores reads back as it was written.
#include "fuzz/FuzzSupport.h"
#include "prefs/IniDocument.h"

using namespace kestrove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  IniDocument doc = IniDocument::Parse(file);
  const QByteArray written = doc.Serialize();
  FUZZ_CHECK(IniDocument::Parse(written).Serialize() == written);

  // A value as the editor writes one (a number, a flag, a font name: one line, no blanks at its
  // ends) under one of its own keys, into whatever the file held.
  const QString value = QString::fromUtf8(file.left(64));
  if (value == value.trimmed() && !value.contains(u'\n')) {
    doc.SetValue(QStringLiteral("Font settings"), QStringLiteral("Name"), value);
    const IniDocument reread = IniDocument::Parse(doc.Serialize());
    FUZZ_CHECK(reread.Value(QStringLiteral("font settings"), QStringLiteral("name")) == value);
  }
  return 0;
}
