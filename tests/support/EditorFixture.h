#pragma once
// A real main window on a scripted platform, for driving the file commands the way a user does
// and checking the messages shown and the bytes on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/EditorState.h"
#include "core/Paths.h"
#include "forms/commands/FileCommands.h"
#include "support/WindowActions.h"
#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/SearchCommands.h"
#include "support/FakePlatform.h"
#include "prefs/SettingsStore.h"
#include "support/FileFixtures.h"
#include "support/DocumentPasswords.h"

// Settings that are never stored: every read gives the default.
class NoSettings : public kestrove::SettingsStore {
 public:
  QString ReadSetting(const QString&, const QString&, const QString&,
                      const QString& defaultValue) const override {
    return defaultValue;
  }
  bool WriteSetting(const QString&, const QString&, const QString&, const QString&) override {
    return true;
  }
};

// A FakePlatform that can also act while a message box is up, as a user fixing a file's mode
// before pressing Retry would.
class ScriptedPlatform : public kestrove::FakePlatform {
 public:
  std::function<void(int call)> duringMsgBox;
  kestrove::MsgBoxAnswer MsgBox(QWidget* owner, const QString& prompt,
                                kestrove::MsgBoxStyle style, const QString& title) override {
    if (duringMsgBox) duringMsgBox(int(msgBoxes.size()));
    return FakePlatform::MsgBox(owner, prompt, style, title);
  }
};

struct ExpectedMessage {
  QString prompt;
  kestrove::MsgBoxStyle style;
  QString title;
};

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override { MakeWindow(); }

  void MakeWindow(int language = 0) {
    window.reset();
    state = std::make_unique<kestrove::EditorState>();
    window = std::make_unique<kestrove::MainWindow>(*state, platform, settings);
    window->Load(QString());
    if (language != 0) window->SelectLanguage(language);
  }

  QString Path(const QString& name) const { return dir.path() + u'/' + name; }
  kestrove::TextView* Active() { return window->textView(); }
  // The search texts and options of the window's search commands.
  kestrove::SearchTerms& Terms() { return window->Search().Terms(); }
  kestrove::Document& Doc() { return state->document; }
  // The caption before " - Kestrove", without the mark of a modified text (ShownCaption has it).
  QString Title() const {
    QString caption = window->windowTitle();
    caption.remove(QStringLiteral("[*]"));
    return caption.chopped(int(std::size(" - Kestrove")) - 1);
  }
  // A menu item of the window, by object name.
  void Trigger(const char* name) { ::Trigger(*window, name); }
  // Typing: replaces the visible text, which counts as an edit.
  void Type(const kestrove::Bytes& text) { Active()->SetText(text); }

  static kestrove::FileDialogResult Chosen(const QString& path) {
    return {path, kestrove::GetFileName(path)};
  }
  // What Edit > Password... does with `key` typed into the decryption box of a loaded ".encr"
  // file: the text as loaded, decrypted, which is no edit.
  void DecryptWith(const kestrove::Bytes& key) {
    ASSERT_TRUE(window->Files().DecryptShownText(kestrove::Secret(key)));
  }
  // A file dragged from a file manager and dropped on the window.
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
  }
  // File > Open of `path`, with no unsaved changes to ask about.
  void Open(const QString& path) {
    platform.openAnswers.push_back(Chosen(path));
    Trigger("mnuFileOpen");
  }

  void ExpectMessages(const std::vector<ExpectedMessage>& expected) {
    ASSERT_EQ(platform.msgBoxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(platform.msgBoxes[i].prompt, expected[i].prompt) << "message " << i;
      EXPECT_EQ(platform.msgBoxes[i].style, expected[i].style) << "message " << i;
      EXPECT_EQ(platform.msgBoxes[i].title, expected[i].title) << "message " << i;
    }
  }

  QTemporaryDir dir;
  ScriptedPlatform platform;
  NoSettings settings;
  std::unique_ptr<kestrove::EditorState> state;
  std::unique_ptr<kestrove::MainWindow> window;
};
