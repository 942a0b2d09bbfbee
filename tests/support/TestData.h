#pragma once
#include <QFile>
#include <QString>
#include <string>

// Reads a file of tests/data whole, as bytes.
inline std::string ReadTestData(const QString& name) {
  QFile f(QStringLiteral(KESTROVE_TEST_DATA "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}
