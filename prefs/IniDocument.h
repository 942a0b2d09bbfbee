#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kestrove {

// An INI text of [section] headers and key=value lines, kept in the order read or written.
// Section and key names are compared without regard to letter case; a name keeps the spelling
// it was first written with. Lines that are neither (comments, blanks, junk) are passed over.
class IniDocument {
 public:
  static IniDocument Parse(const QByteArray& utf8);
  QByteArray Serialize() const;

  std::optional<QString> Value(const QString& section, const QString& key) const;
  void SetValue(const QString& section, const QString& key, const QString& value);

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
  };
  Section* FindSection(const QString& name);
  const Section* FindSection(const QString& name) const;

  std::vector<Section> sections_;
};

}  // namespace kestrove
