/*
 * Reads the editor's stored preferences at start-up and writes them back at close, all through a
 * SettingsStore under one application name. StoredPreferences reads one key at a time, parsing the
 * text with PrefsText and the locale given at construction. When the text does not parse or is out
 * of range, it answers std::nullopt, so the caller keeps its own value; FontOver does this for
 * every font field. At close, PositionRule picks the Left and Top texts, PreferenceWrites lists
 * the fourteen section, key and text entries, and WritePreferences hands that list to the store in
 * one WriteSettings call. The store is held by reference and must outlive the reader.
 */
#include "prefs/StoredPreferences.h"

#include "prefs/PrefsText.h"

namespace kestrove {

namespace {
// Application name passed to the store by Read and by WritePreferences; the section names below
// group keys within it.
const QString kApp = QStringLiteral("Sorrelwick");
const QString kPositionSection = QStringLiteral("Position & Size");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kFontSection = QStringLiteral("Font settings");
}  // namespace

StoredPreferences::StoredPreferences(const SettingsStore& store, QLocale locale)
    : store_(store), locale_(std::move(locale)) {}

// Every read except FontColor goes through here, so the application name is fixed in one place.
QString StoredPreferences::Read(const QString& section, const QString& key,
                                const QString& defaultValue) const {
  return store_.ReadSetting(kApp, section, key, defaultValue);
}

std::optional<bool> StoredPreferences::ReadFlag(const QString& key) const {
  // The default is the text "False", so a missing flag goes through the same parser as a stored
  // one.
  return PrefsText::ParseFlag(Read(kFontSection, key, QStringLiteral("False")));
}

std::optional<std::int16_t> StoredPreferences::Language() const {
  const auto value = PrefsText::ParseInt32(Read(kSettingsSection, QStringLiteral("Language"),
                                                QStringLiteral("0")));
  // A parsed 2, for example, gives nothing rather than being clamped; the check also keeps the
  // cast below to int16 within 0..1.
  if (!value || (*value != 0 && *value != 1)) return std::nullopt;
  return std::int16_t(*value);
}

std::optional<BoundsTwips> StoredPreferences::Bounds() const {
  // The keys are read in the letter case the reader has always used; the store matches them
  // with the writer's "Top", "Width" and "Height".
  const auto number = [this](const QString& key, double byDefault) {
    // The default goes through the same locale parse as stored text. kDefaultBounds holds whole
    // numbers, so the default text has no decimal separator: left 512 becomes "512" and parses
    // back to 512.
    return PrefsText::ParseNumber(Read(kPositionSection, key, QString::number(byDefault)),
                                  locale_);
  };
  const auto left = number(QStringLiteral("Left"), kDefaultBounds.left);
  const auto top = number(QStringLiteral("top"), kDefaultBounds.top);
  const auto width = number(QStringLiteral("width"), kDefaultBounds.width);
  const auto height = number(QStringLiteral("height"), kDefaultBounds.height);
  // A stored width of "0" gives nothing even when the other three are valid, so the caller keeps
  // all of its own bounds.
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return BoundsTwips{*left, *top, *width, *height};
}

std::optional<QString> StoredPreferences::FontName() const {
  // The text is trimmed, so a name of only spaces becomes empty and is rejected like a missing
  // one.
  const QString name =
      Read(kFontSection, QStringLiteral("Name"), FontChoice{}.name).trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::optional<bool> StoredPreferences::FontBold() const { return ReadFlag(QStringLiteral("bold")); }

std::optional<bool> StoredPreferences::FontItalic() const {
  return ReadFlag(QStringLiteral("italic"));
}

std::optional<double> StoredPreferences::FontSize() const {
  return PrefsText::ParseFontSize(Read(kFontSection, QStringLiteral("size"), QString::number(kDefaultFontSize)),
                                  locale_);
}

std::optional<bool> StoredPreferences::FontUnderline() const {
  return ReadFlag(QStringLiteral("underline"));
}

std::optional<bool> StoredPreferences::FontStrikethrough() const {
  return ReadFlag(QStringLiteral("strikethrough"));
}

std::optional<std::int32_t> StoredPreferences::FontColor() const {
  // Read as it always has been: application and section in lower case. A file without the key
  // was written before any colour was chosen: the text follows the theme.
  return PrefsText::ParseInt32(store_.ReadSetting(
      QStringLiteral("sorrelwick"), QStringLiteral("font settings"), QStringLiteral("color"),
      PrefsText::FormatInt(kThemeTextColor)));
}

FontChoice StoredPreferences::FontOver(FontChoice current) const {
  // Each getter reads the store on its own, so one unreadable field leaves only that field as it
  // was: if FontSize gives nothing, current.size stands while the other six are replaced.
  current.name = FontName().value_or(current.name);
  current.bold = FontBold().value_or(current.bold);
  current.italic = FontItalic().value_or(current.italic);
  current.size = FontSize().value_or(current.size);
  current.underline = FontUnderline().value_or(current.underline);
  current.strikethrough = FontStrikethrough().value_or(current.strikethrough);
  current.color = FontColor().value_or(current.color);
  return current;
}

std::optional<bool> StoredPreferences::Wrap() const {
  return PrefsText::ParseFlag(Read(kSettingsSection, QStringLiteral("Wrap"), QStringLiteral("False")));
}

std::int32_t StoredPreferences::HidePass() const {
  // Typed passwords are hidden unless the user chose to see them: a missing or unreadable
  // value must not put a password on screen in the clear.
  const auto value = PrefsText::ParseInt32(
      Read(kSettingsSection, QStringLiteral("HidePass"), QStringLiteral("1")));
  // Only a parsed 0 shows passwords: "0" gives 0, while "2", an empty text or "abc" all give 1.
  return (value && *value == 0) ? 0 : 1;
}

PositionTexts PositionRule(float currentLeft, float currentTop, bool normalState,
                           std::int16_t normalLeft, std::int16_t normalTop,
                           const QLocale& locale) {
  // A maximised window, or one at left 0 or above the screen, stores its last normal-state
  // position, e.g. 300 as "300". A normal window at 512.5 stores its current position in
  // single-precision text.
  if (!normalState || currentLeft <= 0 || currentTop <= 0)
    return {PrefsText::FormatInt(normalLeft), PrefsText::FormatInt(normalTop)};
  return {PrefsText::FormatSingle(currentLeft, locale), PrefsText::FormatSingle(currentTop, locale)};
}

std::vector<SettingWrite> PreferenceWrites(const PreferencesAtClose& p, const QLocale& locale) {
  using PrefsText::FormatFlag;
  using PrefsText::FormatInt;
  // Left and Top are already texts from PositionRule; the other values are formatted here, in the
  // order the header promises.
  return {
      {kPositionSection, QStringLiteral("Left"), p.left},
      {kPositionSection, QStringLiteral("Top"), p.top},
      {kPositionSection, QStringLiteral("Width"), FormatInt(p.width)},
      {kPositionSection, QStringLiteral("Height"), FormatInt(p.height)},
      {kSettingsSection, QStringLiteral("Wrap"), FormatFlag(p.wrap)},
      {kFontSection, QStringLiteral("Name"), p.font.name},
      {kFontSection, QStringLiteral("Bold"), FormatFlag(p.font.bold)},
      {kFontSection, QStringLiteral("Italic"), FormatFlag(p.font.italic)},
      {kFontSection, QStringLiteral("Size"), PrefsText::FormatFontSize(p.font.size, locale)},
      {kFontSection, QStringLiteral("Underline"), FormatFlag(p.font.underline)},
      {kFontSection, QStringLiteral("Strikethrough"), FormatFlag(p.font.strikethrough)},
      {kFontSection, QStringLiteral("Color"), FormatInt(p.font.color)},
      {kSettingsSection, QStringLiteral("Language"), FormatInt(p.language)},
      {kSettingsSection, QStringLiteral("HidePass"), FormatInt(p.hidePass)},
  };
}

bool WritePreferences(SettingsStore& store, const PreferencesAtClose& prefs,
                      const QLocale& locale) {
  // The store's own success or failure is returned unchanged.
  return store.WriteSettings(kApp, PreferenceWrites(prefs, locale));
}

}  // namespace kestrove
