#pragma once
#include <QMimeData>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

class TextDocument;

// The X11 primary selection as a view offers it: a range of its text, read only when a program
// asks for it (a middle click elsewhere), so that selecting costs nothing however much is
// selected. The formats are those of ViewClipboard::MimeFor.
//
// The offer follows the text it was made for: before the text changes, a small offer keeps a
// copy of its bytes and stays, a large one is withdrawn (rather than copying megabytes on a
// keystroke). Nothing is offered while `allowed` says no (an encrypted document), whatever was
// selected before.
class PrimaryOffer : public QMimeData {
  Q_OBJECT
 public:
  // The largest offer that outlives a change of its text, as a copy.
  static constexpr std::int64_t kKeptLimit = 1 << 20;

  PrimaryOffer(const TextDocument& doc, std::function<bool()> allowed);

  // How the offered bytes read as text for other programs (Windows-1253 unless told).
  void SetEncoding(kestrove::TextEncoding encoding) { encoding_ = encoding; }
  // Offers [from, to) of the text as it is now.
  void Offer(std::int64_t from, std::int64_t to);
  // The text is about to change (or its view to go away); false when nothing stays offered.
  bool TextChanging();
  // The view goes away: what stays offered no longer depends on it.
  void Detach();

  QStringList formats() const override;
  bool hasFormat(const QString& format) const override;

 protected:
  QVariant retrieveData(const QString& format, QMetaType type) const override;

 private:
  bool Allowed() const { return !allowed_ || allowed_(); }
  // The offered bytes; nothing when the offer was withdrawn or is not allowed.
  std::optional<Bytes> Offered() const;

  const TextDocument* doc_;
  std::function<bool()> allowed_;
  std::int64_t from_ = 0;
  std::int64_t to_ = 0;
  std::optional<Bytes> kept_;  // the copy that outlived a change of the text
  bool withdrawn_ = true;
  kestrove::TextEncoding encoding_ = kestrove::TextEncoding::Windows1253;
};

}  // namespace kestrove
