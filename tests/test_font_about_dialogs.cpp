// The font dialog with colour, the font command on the two text areas, and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/AboutText.h"
#include "forms/commands/AboutCommand.h"
#include "forms/commands/FontCommand.h"
#include "textview/widget/TextView.h"
#include "platform/AboutBox.h"
#include "platform/AppIcon.h"
#include "support/FakePlatform.h"
#include "platform/FontDialog.h"
#include "platform/QtPlatform.h"
#include "platform/ReadableColors.h"
#include "platform/TextFont.h"
#include "support/ThemePalette.h"

using namespace kestrove;
using namespace kestrove::test;

namespace kestrove {
bool operator==(const FontChoice& a, const FontChoice& b) {
  return a.bold == b.bold && a.italic == b.italic && a.name == b.name && a.size == b.size &&
         a.underline == b.underline && a.strikethrough == b.strikethrough && a.color == b.color;
}
void PrintTo(const FontChoice& c, std::ostream* os) {
  *os << "{bold " << c.bold << ", italic " << c.italic << ", \"" << c.name.toStdString()
      << "\", " << c.size << " pt, underline " << c.underline << ", strike " << c.strikethrough
      << ", colour " << std::hex << c.color << std::dec << "}";
}
}  // namespace kestrove

namespace {

// Two families the test machine has (fonts-dejavu-core), as the font list spells them.
QString Family(const char* name) {
  for (const QString& family : QFontDatabase::families())
    if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return family;
  return {};
}

FontChoice SomeChoice() {
  FontChoice c;
  c.bold = true;
  c.italic = false;
  c.name = Family("DejaVu Sans Mono");
  c.size = 10.5f;
  c.underline = true;
  c.strikethrough = false;
  c.color = 0x123456;  // a colour none of the listed ones
  return c;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QPushButton* Button(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// A check box takes the space bar wherever its label ends, unlike a click in its middle.
void Toggle(QCheckBox* box) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace

class FontDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Family("DejaVu Sans Mono").isEmpty() || Family("DejaVu Serif").isEmpty())
      GTEST_SKIP() << "needs the DejaVu fonts (fonts-dejavu-core)";
  }
};

TEST_F(FontDialogTest, StartsFromTheSevenValuesAndGivesThemBackUntouched) {
  const FontChoice start = SomeChoice();
  FontDialog dialog(start);
  EXPECT_EQ(dialog.Choice(), start);
  // ...and shows them.
  EXPECT_EQ(Child<QLineEdit>(dialog, "face")->text(), start.name);
  EXPECT_EQ(Child<QListWidget>(dialog, "faceList")->currentItem()->text(), start.name);
  EXPECT_EQ(Child<QLineEdit>(dialog, "size")->text(), QLocale().toString(10.5));
  EXPECT_TRUE(Child<QCheckBox>(dialog, "bold")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "italic")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "underline")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "strikethrough")->isChecked());
  EXPECT_EQ(Child<QComboBox>(dialog, "color")->currentData().toInt(), 0x123456);
  // The font list is the desktop's.
  EXPECT_EQ(Child<QListWidget>(dialog, "faceList")->count(), QFontDatabase::families().size());
}

TEST_F(FontDialogTest, OkReturnsWhatTheUserLeftInIt) {
  FontDialog dialog(SomeChoice());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  Retype(Child<QLineEdit>(dialog, "face"), QStringLiteral("dejavu serif"));
  Retype(Child<QLineEdit>(dialog, "size"), QLocale().toString(13.25));
  Toggle(Child<QCheckBox>(dialog, "bold"));
  Toggle(Child<QCheckBox>(dialog, "italic"));
  Toggle(Child<QCheckBox>(dialog, "underline"));
  Toggle(Child<QCheckBox>(dialog, "strikethrough"));
  QComboBox* color = Child<QComboBox>(dialog, "color");
  color->setFocus();
  color->setCurrentIndex(color->findData(0x0000FF));  // red
  QTest::keyClick(color, Qt::Key_Down);                // one further: lime
  QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  FontChoice expected;
  expected.bold = false;
  expected.italic = true;
  expected.name = Family("DejaVu Serif");  // the list's own spelling
  expected.size = 13.25f;
  expected.underline = false;
  expected.strikethrough = true;
  expected.color = 0x00FF00;
  EXPECT_EQ(dialog.Choice(), expected);
}

TEST_F(FontDialogTest, OtherColourOpensThePickerAndCancellingItKeepsTheColour) {
  FontDialog dialog(SomeChoice());
  QComboBox* color = Child<QComboBox>(dialog, "color");
  const int other = color->count() - 1;
  const auto pickOther = [&](bool accept) {
    QTimer::singleShot(0, [accept] {
      auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(picker, nullptr);
      picker->setCurrentColor(QColor(1, 2, 3));
      accept ? picker->accept() : picker->reject();
    });
    color->setCurrentIndex(other);
    emit color->activated(other);
  };
  pickOther(false);
  EXPECT_EQ(dialog.Choice().color, 0x123456);
  EXPECT_EQ(color->currentData().toInt(), 0x123456);
  pickOther(true);
  EXPECT_EQ(dialog.Choice().color, 0x030201);
  EXPECT_EQ(color->currentData().toInt(), 0x030201);
}

TEST_F(FontDialogTest, PickingFromTheListsFillsTheBoxes) {
  FontDialog dialog(SomeChoice());
  QListWidget* faces = Child<QListWidget>(dialog, "faceList");
  faces->setCurrentItem(faces->findItems(Family("DejaVu Serif"), Qt::MatchExactly).front());
  QListWidget* sizes = Child<QListWidget>(dialog, "sizeList");
  sizes->setCurrentItem(sizes->findItems(QStringLiteral("14"), Qt::MatchExactly).front());
  EXPECT_EQ(Child<QLineEdit>(dialog, "face")->text(), Family("DejaVu Serif"));
  EXPECT_EQ(dialog.Choice().size, 14.0f);
}

TEST_F(FontDialogTest, OkWaitsForAFontThatExistsAndASizeItCanHave) {
  FontDialog dialog(SomeChoice());
  QPushButton* ok = Button(dialog, QDialogButtonBox::Ok);
  QLineEdit* face = Child<QLineEdit>(dialog, "face");
  QLineEdit* size = Child<QLineEdit>(dialog, "size");
  for (const char* bad : {"0", "-3", "abc", "", "5000", "1", "5.9", "1638.5"}) {
    size->setText(QString::fromLatin1(bad));
    EXPECT_FALSE(ok->isEnabled()) << "size " << bad;
  }
  size->setText(QStringLiteral("12"));
  EXPECT_TRUE(ok->isEnabled());
  face->setText(QStringLiteral("No Such Font Anywhere"));
  EXPECT_FALSE(ok->isEnabled());
  face->setText(Family("DejaVu Serif"));
  EXPECT_TRUE(ok->isEnabled());
}

TEST_F(FontDialogTest, CancelAndEscapeReportCancel) {
  FontDialog dialog(SomeChoice());
  dialog.show();
  QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  FontDialog second(SomeChoice());
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  QTest::keyClick(&second, Qt::Key_Escape);
  EXPECT_EQ(second.result(), QDialog::Rejected);
}

TEST_F(FontDialogTest, TheRealPlatformShowsItAndReportsOkOrCancel) {
  QtPlatform platform;
  FontChoice choice = SomeChoice();
  // Answer the modal dialog from inside its own event loop.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>(QStringLiteral("italic"))->setChecked(true);
    dialog->reject();
  });
  EXPECT_FALSE(platform.ShowFont(nullptr, choice));
  EXPECT_EQ(choice, SomeChoice());

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>(QStringLiteral("italic"))->setChecked(true);
    dialog->accept();
  });
  EXPECT_TRUE(platform.ShowFont(nullptr, choice));
  FontChoice expected = SomeChoice();
  expected.italic = true;
  EXPECT_EQ(choice, expected);
}

TEST(TextFont, ColourValuesHaveRedInTheLowByte) {
  EXPECT_EQ(ColorValue(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(ColorFromValue(0x563412), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(ColorFromValue(0xFFFFFF), QColor(Qt::white));
  EXPECT_FALSE(ColorFromValue(-1).has_value());
  EXPECT_FALSE(ColorFromValue(0x1000000).has_value());
}

TEST(TextFont, TheSameFaceKeepsItsFallbackFacesAndANewOneReplacesThem) {
  TextView area;
  QFont font;
  font.setFamilies({QStringLiteral("Face Nobody Has"), QStringLiteral("DejaVu Sans Mono")});
  font.setPointSizeF(10);
  area.setFont(font);
  FontChoice same = ReadFontChoice(area);
  same.bold = true;
  ApplyFontChoice(area, same);
  EXPECT_EQ(area.font().families(), font.families());
  EXPECT_TRUE(area.font().bold());
  FontChoice other = same;
  other.name = QStringLiteral("DejaVu Serif");
  ApplyFontChoice(area, other);
  EXPECT_EQ(area.font().families(), QStringList{QStringLiteral("DejaVu Serif")});
}

TEST(ReadableColors, ContrastIsMeasuredAsTheGuidelinesDo) {
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x3D, 0x3D, 0x3D), QColor(0x3D, 0x3D, 0x3D)), 1.0);
  // Black text on qt6ct's "darker" background, as it was shown before a colour followed the theme.
  EXPECT_NEAR(ContrastRatio(Qt::black, QColor(0x3D, 0x3D, 0x3D)), 1.9, 0.05);
}

// Every colour the list offers, the theme's, one of the user's own and the grey that reads
// worst on both white and black, under a light and two dark themes: the text is that colour
// (the theme's when none is chosen) on a background it reads on, and the theme's background
// stays wherever the colour reads on it.
TEST(ReadableColors, EveryColourReadsUnderLightAndDarkThemes) {
  std::vector<std::int32_t> values{kThemeTextColor, 0x123456, 0x767676, -5};
  for (const auto& [name, value] : FontDialog::StandardColors()) values.push_back(value);
  for (const QPalette& theme : {LightPalette(), DarkerPalette(), AdwaitaDarkPalette()}) {
    const QColor themeBase = theme.color(QPalette::Base);
    for (const std::int32_t value : values) {
      SCOPED_TRACE(testing::Message() << "value " << std::hex << value << " on "
                                      << themeBase.name().toStdString());
      const TextColors colors = ReadableTextColors(theme, value);
      EXPECT_GE(ContrastRatio(colors.text, colors.background), kReadableContrast);
      if (!IsChosenColor(value)) {
        EXPECT_EQ(colors.text, theme.color(QPalette::Text));
        EXPECT_EQ(colors.background, themeBase);
        continue;
      }
      EXPECT_EQ(colors.text, *ColorFromValue(value));
      if (ContrastRatio(colors.text, themeBase) >= kReadableContrast) {
        EXPECT_EQ(colors.background, themeBase);
      }
    }
  }
  // Black chosen under a dark theme gets white behind it; white keeps the dark background.
  EXPECT_EQ(ReadableTextColors(DarkerPalette(), 0x000000).background, QColor(Qt::white));
  EXPECT_EQ(ReadableTextColors(DarkerPalette(), 0xFFFFFF).background, QColor(0x3D, 0x3D, 0x3D));
  EXPECT_EQ(ReadableTextColors(LightPalette(), 0xFFFF00).background, QColor(Qt::black));
}

// A text area follows the theme, light or dark, until a colour is chosen for it; a chosen
// colour keeps a background it reads on as the theme changes under it.
TEST(TextColorRule, TheAreaFollowsTheThemeAndAChosenColourStaysReadable) {
  const auto shown = [](const TextView& area) {
    return std::pair(area.palette().color(QPalette::Text), area.palette().color(QPalette::Base));
  };
  // Inside a window on screen, as in the editor: that is where a theme's palette reaches.
  QWidget window;
  TextView& area = *new TextView(&window);
  window.show();
  ScopedAppPalette theme(LightPalette());
  ApplyFontChoice(area, FontChoice{});
  EXPECT_EQ(ReadFontChoice(area).color, kThemeTextColor);

  SwitchTheme(DarkerPalette());
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::white), QColor(0x3D, 0x3D, 0x3D)));
  EXPECT_EQ(ReadFontChoice(area).color, kThemeTextColor);

  SetTextColor(area, 0x000000);  // black, chosen
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::black), QColor(Qt::white)));
  EXPECT_EQ(ReadFontChoice(area).color, 0x000000);
  SwitchTheme(LightPalette());
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::black), QColor(Qt::white)));
  SwitchTheme(AdwaitaDarkPalette());
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::black), QColor(Qt::white)));

  SetTextColor(area, 0xFFFFFF);  // white, chosen: the dark theme's own background does
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::white), QColor(0x24, 0x24, 0x24)));

  SetTextColor(area, kThemeTextColor);
  EXPECT_EQ(shown(area), std::pair(QColor(0xF0, 0xF0, 0xF0), QColor(0x24, 0x24, 0x24)));
  SwitchTheme(LightPalette());
  EXPECT_EQ(shown(area), std::pair(QColor(Qt::black), QColor(Qt::white)));
  // The selection keeps showing while another window has the focus, as the view set it up.
  EXPECT_EQ(area.palette().color(QPalette::Inactive, QPalette::Highlight),
            area.palette().color(QPalette::Active, QPalette::Highlight));
}

// The dialog's sample shows the colours the text area will have, under a dark theme too: a
// colour never chosen is listed as "Automatic", not as the black it was once read as.
TEST_F(FontDialogTest, TheSampleShowsTheColoursTheTextAreaWillHave) {
  ScopedAppPalette theme(DarkerPalette());
  for (const std::int32_t value : {kThemeTextColor, 0x000000, 0xFFFFFF, 0x800000}) {
    SCOPED_TRACE(testing::Message() << "value " << std::hex << value);
    FontChoice start = SomeChoice();
    start.color = value;
    FontDialog dialog(start);
    EXPECT_EQ(dialog.Choice().color, value);
    QLabel* sample = Child<QLabel>(dialog, "sample");
    TextView area;
    SetTextColor(area, value);
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), area.palette().color(QPalette::Text));
    EXPECT_EQ(sample->palette().color(QPalette::Window), area.palette().color(QPalette::Base));
    if (value == kThemeTextColor) {
      EXPECT_EQ(Child<QComboBox>(dialog, "color")->currentText(), QStringLiteral("Automatic"));
    }
  }
}

class FontCommandTest : public FontDialogTest {
 protected:
  void SetUp() override {
    FontDialogTest::SetUp();
    view.SetText("some text");
    ApplyFontChoice(view, SomeChoice());
  }
  TextView view;
  FakePlatform platform;
};

TEST_F(FontCommandTest, CancelChangesNothing) {
  platform.fontAnswers.push_back(std::nullopt);
  ChooseFont(platform, nullptr, view);
  ASSERT_EQ(platform.fontRequests.size(), 1u);
  EXPECT_EQ(platform.fontRequests[0], SomeChoice());  // opened on the view's values
  EXPECT_EQ(ReadFontChoice(view), SomeChoice());
}

TEST_F(FontCommandTest, OkGivesTheViewTheChosenFontAndColourAndLeavesTheTextAlone) {
  FontChoice chosen;
  chosen.bold = false;
  chosen.italic = true;
  chosen.name = Family("DejaVu Serif");
  chosen.size = 10.5f;
  chosen.underline = false;
  chosen.strikethrough = true;
  chosen.color = 0x0000FF;
  platform.fontAnswers.push_back(chosen);
  int edits = 0;
  QObject::connect(&view, &TextView::contentChanged, [&edits] { ++edits; });

  ChooseFont(platform, nullptr, view);
  EXPECT_EQ(ReadFontChoice(view), chosen);
  EXPECT_EQ(view.font().pointSizeF(), 10.5);
  EXPECT_EQ(view.palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(view.Text(), "some text");
}

TEST(AboutBox, ShowsTheIconTheNameAndTheVersionText) {
  QWidget owner;
  owner.setWindowIcon(AppIcon());
  FakePlatform fake;
  ShowAboutBox(fake, &owner);
  ASSERT_EQ(fake.aboutCalls.size(), 1u);
  EXPECT_EQ(fake.aboutCalls[0].first, QStringLiteral("Kestrove"));
  EXPECT_EQ(fake.aboutCalls[0].second, AboutText());

  // The real one: our own box, owned by the window and modal.
  QtPlatform platform;
  bool seen = false;
  QTimer::singleShot(0, [&seen, &owner] {
    auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("appName"))->text(),
              QStringLiteral("Kestrove"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("otherText"))->text(), AboutText());
    const QPixmap icon = box->findChild<QLabel*>(QStringLiteral("icon"))->pixmap();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    box->accept();
  });
  platform.ShowAbout(&owner, QStringLiteral("Kestrove"), AboutText());
  EXPECT_TRUE(seen);
}

TEST(AppIcon, HoldsTheDrawnImages) {
  const QIcon icon = AppIcon();
  for (int size : {16, 32, 48, 256}) {
    const QImage image = icon.pixmap(size, size).toImage();
    EXPECT_EQ(image.size(), QSize(size, size));
    // Drawn, not blank: the middle of the page is opaque.
    EXPECT_EQ(qAlpha(image.pixel(size / 3, size / 2)), 255) << size;
  }
}
