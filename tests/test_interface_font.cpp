// The interface takes the desktop's font: the dialogs, drawn in twips for a classic 8.25 pt face,
// grow with a larger one, and no caption, box or button is clipped at 8, 11 or 20 pt, in either
// language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "core/AboutText.h"
#include "core/EditorState.h"
#include "core/SearchTerms.h"
#include "forms/windows/EncodingOfferBar.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/GoToDialog.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/PasswordDialog.h"
#include "forms/windows/ReplaceDialog.h"
#include "platform/AboutBox.h"
#include "platform/AppIcon.h"
#include "platform/FontDialog.h"
#include "platform/UiFont.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"

using namespace kestrove;

namespace {

// Sets the application font, as the desktop's theme does, until the end of the scope.
class ScopedInterfaceFont {
 public:
  ScopedInterfaceFont(const char* family, double points) : saved_(QApplication::font()) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~ScopedInterfaceFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

QString Caption(QString text) { return text.remove(u'&'); }

// The widest line of `text`.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(u'\n'))
    widest = std::max(widest, metrics.horizontalAdvance(Caption(line)));
  return widest;
}

// Every control that shows in `dialog` has the room its text needs (a caption's width, a line's
// height, a wrapped text's lines) within the part of it that shows inside its parent.
void ExpectNothingClipped(const QWidget& dialog) {
  for (const QWidget* w : dialog.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&dialog)) continue;
    SCOPED_TRACE(QStringLiteral("%1 \"%2\"")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                     .toStdString());
    const QSize shown = w->geometry().intersected(w->parentWidget()->rect()).size();
    const QFontMetrics metrics = w->fontMetrics();
    const int line = metrics.ascent() + metrics.descent();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty()) continue;
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(shown.width()), shown.height())
            << label->text().toStdString();
      } else {
        EXPECT_LE(TextWidth(metrics, label->text()), shown.width()) << label->text().toStdString();
        EXPECT_LE(line * (label->text().count(u'\n') + 1), shown.height());
      }
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      EXPECT_LE(TextWidth(metrics, button->text()), shown.width() - 8)
          << button->text().toStdString();
      EXPECT_LE(line, shown.height() - 4);
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      EXPECT_LE(w->sizeHint().width(), shown.width())
          << static_cast<const QAbstractButton*>(w)->text().toStdString();
      EXPECT_LE(line, shown.height());
    } else if (qobject_cast<const QLineEdit*>(w)) {
      EXPECT_LE(line + 4, shown.height());  // the text inside its frame
    } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
      EXPECT_LE(TextWidth(metrics, box->title()), shown.width());
    }
  }
}

struct Dialogs {
  EditorState state;
  SearchTerms terms;
  FakePlatform platform;
  QWidget owner;

  // Each dialog of the editor, built as the window builds it, by name.
  std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> All(
      Language language) {
    state.ui.language = language;
    return {
        {"Find", [=, this] { return std::make_unique<FindDialog>(terms, language, &owner); }},
        {"Replace", [=, this] { return std::make_unique<ReplaceDialog>(terms, language, &owner); }},
        {"Go To", [this] { return std::make_unique<GoToDialog>(state, platform, &owner); }},
        {"Password", [this] { return std::make_unique<PasswordDialog>(state, &owner); }},
        {"Password, new age file",
         [this] {
           return std::make_unique<PasswordDialog>(state, &owner, PasswordPurpose::kNewAge);
         }},
        {"Font", [] { return std::make_unique<FontDialog>(FontChoice{}); }},
        {"About",
         [language] {
           return std::make_unique<AboutBox>(AppIcon(), QStringLiteral("Kestrove"),
                                             AboutText(language));
         }},
    };
  }
};

}  // namespace

TEST(InterfaceFont, TheInterfaceTakesTheDesktopsFont) {
  ScopedInterfaceFont desktop("DejaVu Serif", 13);
  EXPECT_EQ(WindowFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(WindowFont().pointSizeF(), 13);
  EXPECT_DOUBLE_EQ(InterfaceScale(ClassicWindowFont()), 1.0);
  EXPECT_GT(InterfaceScale(WindowFont()), 13 / 8.25 - 0.01);
}

// At 8, 11 and 20 pt, in a narrow and a wide face, in English and Greek: every dialog's captions
// and boxes have their room, and the dialogs drawn in twips are as much larger as the font.
TEST(InterfaceFont, EveryDialogGrowsWithTheFontAndNothingIsClipped) {
  Dialogs dialogs;
  std::map<std::string, QSize> classic;
  for (const auto& [name, make] : dialogs.All(kEnglish)) {
    const std::unique_ptr<QWidget> dialog = make();
    dialog->adjustSize();
    classic[name] = dialog->size();
  }
  struct Size {
    const char* family;
    double points;
  };
  for (const Size size : {Size{"DejaVu Sans", 8}, Size{"DejaVu Sans", 11},
                          Size{"DejaVu Sans", 20}, Size{"DejaVu Serif", 11}}) {
    ScopedInterfaceFont desktop(size.family, size.points);
    // As much larger as the desktop's font is than the classic one.
    const double scale = InterfaceScale(QApplication::font());
    for (const Language language : {kEnglish, kGreek}) {
      for (const auto& [name, make] : dialogs.All(language)) {
        SCOPED_TRACE(testing::Message() << name << " at " << size.family << " " << size.points
                                        << " pt, language " << int(language));
        const std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        ExpectNothingClipped(*dialog);
        // Those drawn in twips grow by as much as the font; the others lay themselves out.
        if (std::string_view(name) == "Find" || std::string_view(name) == "Go To") {
          EXPECT_NEAR(dialog->width(), classic[name].width() * scale, 2);
          EXPECT_NEAR(dialog->height(), classic[name].height() * scale, 2);
        }
      }
    }
  }
}

// The bar over the text wraps its question at a large font into as many lines as it takes, in a
// window of the default size: a tool bar gives it no more height of itself.
TEST(InterfaceFont, TheEncodingBarsQuestionIsNotClipped) {
  ScopedInterfaceFont desktop("DejaVu Sans", 20);
  EditorState state;
  FakePlatform platform;
  NoSettings settings;
  MainWindow window(state, platform, settings);
  window.Load({});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  emit window.textView()->cannotHold(QStringLiteral("é"));
  QTest::qWait(50);
  ASSERT_TRUE(window.EncodingOffer().isVisible());
  ExpectNothingClipped(window.EncodingOffer());
}
