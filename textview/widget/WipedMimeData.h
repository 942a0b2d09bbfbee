#pragma once
#include <QByteArray>
#include <QMimeData>
#include <QString>

namespace kestrove {

// What the view hands to the clipboard or a drag: a plain text and the same text as the view's
// bytes. The text may be a decrypted one, so both are wiped when the clipboard lets go of them
// (the next copy, or the program's end). What Qt makes of them on the way to another program
// (a UTF-8 conversion for an X client) is not in reach.
class WipedMimeData : public QMimeData {
  Q_OBJECT
 public:
  WipedMimeData(QString text, QByteArray bytes, QString bytesFormat);
  ~WipedMimeData() override;

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QString text_;
  QByteArray bytes_;
  QString bytesFormat_;
};

}  // namespace kestrove
