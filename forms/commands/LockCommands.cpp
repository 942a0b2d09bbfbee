#include "forms/commands/LockCommands.h"

#include "textview/widget/TextView.h"

namespace kestrove {

LockCommands::LockCommands(EditorState& state, SearchTerms& terms, Platform& platform,
                           TextView& view)
    : state_(state), terms_(terms), view_(view), job_(platform) {}

bool LockCommands::CanLock() const {
  return !lock_.IsLocked() && DocumentLock::CanLock(state_.document);
}

std::optional<WrapKey> LockCommands::Derive(const Secret& password) {
  std::optional<WrapKey> key;
  const auto salt = lock_.Salt();
  const int workFactor = workFactor_;
  if (!job_.Run([&] { key = WrapKey::Derive(password, salt, workFactor); })) return std::nullopt;
  return key;
}

bool LockCommands::Lock() {
  if (!CanLock() || job_.Running()) return false;
  const std::optional<WrapKey> key = Derive(DocumentLock::PasswordOf(state_.document));
  // The job's wait let timers run: the document may have been locked or replaced meanwhile.
  if (!key || !CanLock()) return false;
  const TextView::Place place = view_.ExchangeDocument(lock_.Held(), {});
  // The view is what says whether the text differs from the file: the empty text it shows
  // meanwhile carries the mark of the text locked away, so that a close still asks.
  view_.SetModified(lock_.Held().IsModified());
  lock_.Lock(*key, state_.document, {&terms_.findWhat, &terms_.replaceWith}, place);
  return true;
}

bool LockCommands::Unlock(const Secret& password) {
  if (!lock_.IsLocked() || job_.Running()) return false;
  const std::optional<WrapKey> key = Derive(password);
  if (!key || !lock_.Unlock(*key, state_.document, {&terms_.findWhat, &terms_.replaceWith}))
    return false;
  view_.ExchangeDocument(lock_.Held(), lock_.Place());
  return true;
}

}  // namespace kestrove
