/*
 * Parses INI text into sections of key/value entries, held in vectors in the order first seen, and
 * writes them back in that order. Every lookup scans linearly and compares without regard to case.
 * A header seen again therefore continues the first section of that name, and a key seen again
 * overwrites the earlier value in place instead of adding a line.
 */
#include "prefs/IniDocument.h"

#include <QList>

namespace kestrove {

namespace {
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

IniDocument IniDocument::Parse(const QByteArray& utf8) {
  IniDocument doc;
  Section* current = nullptr;
  QString text = QString::fromUtf8(utf8);
  // Editors on other systems start a UTF-8 file with a byte-order mark; it is not part of the
  // first line, which would otherwise not read as a section header.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // A CRLF file still splits cleanly, because trimmed() drops the '\r' left on each line.
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      const QString name = line.mid(1, line.size() - 2).trimmed().toString();
      current = doc.FindSection(name);
      if (!current) {
        doc.sections_.push_back({name, {}});
        current = &doc.sections_.back();
      }
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // Skipped: lines before any header, lines with no '=', and lines starting with '=' (an empty
    // key). "a==b" gives key "a" and value "=b".
    if (!current || eq <= 0) continue;
    doc.SetValue(current->name, line.left(eq).trimmed().toString(),
                 line.mid(eq + 1).trimmed().toString());
  }
  return doc;
}

QByteArray IniDocument::Serialize() const {
  QString out;
  for (const Section& s : sections_) {
    // A blank line goes between sections, never before the first.
    if (!out.isEmpty()) out += u'\n';
    out += QStringLiteral("[") + s.name + QStringLiteral("]\n");
    for (const Entry& e : s.entries) out += e.key + u'=' + e.value + u'\n';
  }
  return out.toUtf8();
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  for (const Entry& e : s->entries)
    if (SameName(e.key, key)) return e.value;
  return std::nullopt;
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  Section* s = FindSection(section);
  if (!s) {
    // Adding a section may move the vector's storage, so a Section pointer from FindSection stays
    // good only until the next new section.
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (Entry& e : s->entries) {
    if (SameName(e.key, key)) {
      e.value = value;
      return;
    }
  }
  s->entries.push_back({key, value});
}

IniDocument::Section* IniDocument::FindSection(const QString& name) {
  for (Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const IniDocument::Section* IniDocument::FindSection(const QString& name) const {
  for (const Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

}  // namespace kestrove
