/*
 * Keeps the document's encoding and the view's reading of its bytes as one, since Apply always
 * sets both and then calls `changed`. ReopenAs only relabels the bytes. ConvertTo rewrites every
 * byte as one edit and records the history state on each side of that edit in `sides_`. After an
 * undo or redo, OnContentChanged looks up the current history state there and restores the
 * matching encoding. Follow forgets those records whenever a new text arrives. Both long
 * operations are refused with a beep while JobOwner disallows them.
 */
#include "forms/commands/EncodingCommands.h"

#include <QApplication>
#include <optional>

#include "core/TextRecoding.h"
#include "forms/commands/JobOwner.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"
#include "textview/widget/TextView.h"

namespace kestrove {

namespace {
const QString kProgramTitle = QStringLiteral("Kestrove");
// No is the default: the changes typed would read as other characters.
constexpr MsgBoxStyle kReopenChangedStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                          MsgBoxDefault::kSecond};
}  // namespace

EncodingCommands::EncodingCommands(EditorState& state, Platform& platform, QWidget* owner,
                                   TextView& view, JobOwner& jobs)
    : state_(state), platform_(platform), owner_(owner), view_(view), jobs_(jobs) {}

void EncodingCommands::Follow() {
  sides_.clear();
  view_.SetEncoding(state_.document.Encoding());
  if (changed) changed();
}

void EncodingCommands::Apply(TextEncoding encoding) {
  state_.document.SetEncoding(encoding);
  view_.SetEncoding(encoding);
  if (changed) changed();
}

bool EncodingCommands::ReopenAs(TextEncoding encoding) {
  // Reopening in the current encoding is a no-op: no prompt, no job, and the result is false.
  if (encoding == state_.document.Encoding()) return false;
  if (!jobs_.MayBegin(LongJob::kReopen)) {
    QApplication::beep();
    return false;
  }
  // The scope holds the job until the function returns, including an early return on No.
  const JobOwner::Scope job = jobs_.Begin(LongJob::kReopen);
  if (view_.IsModified()) {
    const QString prompt = LangText(TextRow::kReopenChangedQuestion, state_.ui.language)
                               .arg(TextRecoding::Name(encoding));
    // Any answer other than Yes, No being the default, leaves the bytes, the encoding and the
    // history records untouched.
    if (platform_.MsgBox(owner_, prompt, kReopenChangedStyle, kProgramTitle) != MsgBoxAnswer::kYes)
      return false;
  }
  // Undoing to a text before now reads it as it is read from now on.
  sides_.clear();
  Apply(encoding);
  return true;
}

bool EncodingCommands::ConvertTo(TextEncoding encoding) {
  const TextEncoding from = state_.document.Encoding();
  if (encoding == from) return false;
  if (!jobs_.MayBegin(LongJob::kConvert)) {
    QApplication::beep();
    return false;
  }
  const JobOwner::Scope job = jobs_.Begin(LongJob::kConvert);
  // An empty optional means some character of the text has no form in `encoding`. The text stays
  // as it was.
  std::optional<Bytes> converted = TextRecoding::Recode(view_.Contents(), from, encoding);
  if (!converted) {
    platform_.MsgBox(owner_,
                     LangText(TextRow::kCannotConvert, state_.ui.language)
                         .arg(TextRecoding::Name(encoding)),
                     {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation}, kProgramTitle);
    return false;
  }
  // No edit is made here, so no sides are recorded, and an undo will not switch the encoding back.
  if (view_.IsEmpty()) {  // nothing to write again
    Apply(encoding);
    return true;
  }
  const std::uint64_t before = view_.Document().History().State();
  view_.ReplaceRangeBytes(0, view_.TextLength(), *converted);
  WipeBytes(*converted);  // the text may be a decrypted one
  if (view_.Document().History().State() == before) return false;  // a locked view
  // Say the history state was 7 under the old encoding and 8 after the replace. Returning to state
  // 7 then reapplies `from`, and returning to state 8 reapplies `encoding`.
  sides_.push_back({before, from});
  sides_.push_back({view_.Document().History().State(), encoding});
  Apply(encoding);
  return true;
}

std::int64_t EncodingCommands::ConvertedOffset(std::int64_t pos, TextEncoding from,
                                               TextEncoding to) const {
  Bytes head = view_.Document().Slice(0, pos);
  std::optional<Bytes> converted = TextRecoding::Recode(head, from, to);
  // The offset is the byte length of the recoded head. For example, if each of the first 3 bytes
  // becomes 2 bytes, pos 3 maps to 6. A head that cannot be recoded gives 0.
  const std::int64_t offset = converted ? std::int64_t(converted->size()) : 0;
  WipeBytes(head);
  if (converted) WipeBytes(*converted);
  return offset;
}

bool EncodingCommands::SwitchToUtf8AndInsert(const QString& refused) {
  const std::optional<Bytes> bytes = TextRecoding::Encode(refused, TextEncoding::Utf8);
  const TextEncoding from = state_.document.Encoding();
  const std::int64_t start = view_.SelStart();
  const std::int64_t end = start + view_.SelLength();
  // Both offsets are measured before the conversion, while the view still holds the old bytes that
  // `start` and `end` count.
  const std::int64_t newStart = ConvertedOffset(start, from, TextEncoding::Utf8);
  const std::int64_t newEnd = ConvertedOffset(end, from, TextEncoding::Utf8);
  if (!ConvertTo(TextEncoding::Utf8)) return false;
  // The insertion is a second edit after the conversion. If Encode gave nothing, only the
  // conversion happens, yet the result is still true.
  if (bytes) view_.ReplaceRangeBytes(newStart, newEnd, *bytes);
  return true;
}

void EncodingCommands::OnContentChanged() {
  if (sides_.empty()) return;
  const std::uint64_t now = view_.Document().History().State();
  // The first side matching the current history state decides. If the encoding is already right,
  // Apply is skipped and `changed` stays silent.
  for (const Side& side : sides_) {
    if (side.state != now) continue;
    if (side.encoding != state_.document.Encoding()) Apply(side.encoding);
    return;
  }
}

}  // namespace kestrove
