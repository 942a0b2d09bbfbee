#pragma once
#include <string_view>
#include <utility>

#include "core/Bytes.h"
#include "core/TextBox.h"

namespace kestrove {

// A text area that holds its text and its changed mark, as the view does: setting the text is
// an edit until it is marked unmodified.
class ShownText : public TextBox {
 public:
  explicit ShownText(Bytes text = {}) : text_(std::move(text)) {}
  Bytes Text() const override { return text_; }
  std::string_view Contents() override { return text_; }
  void SetText(const Bytes& text) override {
    text_ = text;
    modified_ = true;
  }
  std::int64_t TextLength() const override { return std::int64_t(text_.size()); }
  bool IsModified() const override { return modified_; }
  void SetModified(bool modified) override { modified_ = modified; }
  TextMark Mark() override { return {}; }
  void MarkSaved(const TextMark&) override { modified_ = false; }
  void SetReadOnly(bool) override {}
  Bytes TypedBytes(QStringView) const override { return {}; }  // nothing is typed here
  // The document never asks for lines: the whole text is one.
  std::int64_t LineCount() const override { return 1; }
  std::int64_t LineOf(std::int64_t) const override { return 0; }
  std::int64_t LineStart(std::int64_t) const override { return 0; }
  std::int64_t SelStart() const override { return 0; }
  std::int64_t SelLength() const override { return 0; }
  void SetSelection(std::int64_t, std::int64_t) override {}
  void ReplaceSelectionBytes(std::string_view bytes) override { SetText(Bytes(bytes) + text_); }

 private:
  Bytes text_;
  bool modified_ = false;
};

}  // namespace kestrove
