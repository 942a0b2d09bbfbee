#pragma once
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/FontChoice.h"
#include "prefs/SettingsStore.h"

namespace kestrove {

// A window's left, top, width and height in twips.
struct BoundsTwips {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const BoundsTwips&) const = default;
};

// Where the main window opens when nothing usable is stored.
inline constexpr BoundsTwips kDefaultBounds{512, 512, 7455, 5745};

// Everything the close stores.
struct PreferencesAtClose {
  QString left;  // "Left" and "Top" as the position rule gives them
  QString top;
  std::int16_t width = 0;  // from the window's last normal-state bounds
  std::int16_t height = 0;
  bool wrap = false;
  FontChoice font;
  std::int16_t language = 0;
  std::int32_t hidePass = 1;
};

// The stored preferences as start-up reads them, one value at a time. Each answers nothing when
// its stored text is not a valid form, so the caller passes that one value over; a missing key
// reads as its default.
class StoredPreferences {
 public:
  explicit StoredPreferences(const SettingsStore& store, QLocale locale = QLocale());

  std::optional<std::int16_t> Language() const;  // 0 or 1
  // All four bounds or nothing: one bad bound spoils the set. Width and height must be above 0.
  std::optional<BoundsTwips> Bounds() const;
  std::optional<QString> FontName() const;  // never empty
  std::optional<bool> FontBold() const;
  std::optional<bool> FontItalic() const;
  std::optional<double> FontSize() const;
  std::optional<bool> FontUnderline() const;
  std::optional<bool> FontStrikethrough() const;
  // A chosen colour (0..0xFFFFFF, so a 0 an older version wrote stays black), or any other
  // number for the theme's colours (written as kThemeTextColor; a missing key reads as it).
  std::optional<std::int32_t> FontColor() const;
  // `current` with every font value that is stored in a valid form put in its place.
  FontChoice FontOver(FontChoice current) const;
  std::optional<bool> Wrap() const;
  // 0 (shown) or 1 (hidden). Hidden is the default, and what any other stored text gives.
  std::int32_t HidePass() const;

 private:
  QString Read(const QString& section, const QString& key, const QString& defaultValue) const;
  std::optional<bool> ReadFlag(const QString& key) const;

  const SettingsStore& store_;
  QLocale locale_;
};

// The position rule of the close: a window that is not in the normal state, or whose left or
// top edge is at 0 or beyond, stores the position of its last normal-state resize as whole
// numbers; otherwise its current position as single-precision numbers.
struct PositionTexts {
  QString left;
  QString top;
};
PositionTexts PositionRule(float currentLeft, float currentTop, bool normalState,
                           std::int16_t normalLeft, std::int16_t normalTop, const QLocale& locale);

// The fourteen values of a close, in the order they are written.
std::vector<SettingWrite> PreferenceWrites(const PreferencesAtClose& prefs, const QLocale& locale);
// Stores them all under the editor's application name; false when the store refused.
bool WritePreferences(SettingsStore& store, const PreferencesAtClose& prefs,
                      const QLocale& locale = QLocale());

}  // namespace kestrove
