// While a document is locked, its process holds nothing readable of it: a child process opens an
// age file, types into it, copies a part and locks it; this test then reads every writable
// mapping of the child (/proc/PID/mem, as root) and looks for the text as opened, the typed
// edits, the password and the search text, in code-page bytes and in UTF-16, and for the shape
// of the text: its table of line starts. A document that is closed (File > New) leaves nothing
// either: every buffer of its text and its undo steps is wiped as it is freed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/AgeFormat.h"
#include "core/EditorState.h"
#include "core/Secret.h"
#include "core/WipingAllocator.h"
#include "forms/commands/AgeFiles.h"
#include "textview/widget/TextView.h"
#include "forms/windows/LockPanel.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/WindowLock.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"

using namespace kestrove;

namespace {

// In read-only data only: a std::string or QString made from them at start-up would itself lie
// in writable memory.
constexpr char kFileText[] = "Orchard gate code 7731\r\nMeet by the quarry wall at noon\r\n";
constexpr char kTyped[] = "TYPED tulip words";
constexpr char kPassword[] = "bramble-quince-42";
constexpr char kSearch[] = "searched-for-plums";
// Kept on purpose in the child's heap: the scan must find it, or it finds nothing at all.
constexpr char kCanary[] = "CANARY-lock-memory-scan";
constexpr char kChildVariable[] = "KESTROVE_LOCK_MEMORY_CHILD";

// A text of many lines, each of a length of its own, whose line starts make a table nothing else
// in the process would hold. Made by each process where it is needed (none of it is static
// data), in storage that is wiped as it grows and goes.
WipedBytes ManyLines() {
  WipedBytes text;
  for (int line = 0; line < 400; ++line) {
    text += "Orchard row ";
    text.append(std::size_t(line * 37 % 61 + 1), char('a' + line % 26));
    text += line % 5 == 0 ? "\n" : "\r\n";
  }
  return text;
}

struct Needle {
  std::string name;
  std::string bytes;
};

std::string Utf16(const char* ascii) {
  std::string out;
  for (const char* c = ascii; *c; ++c) {
    out += *c;
    out += '\0';
  }
  return out;
}

// Runs of eight consecutive line starts of ManyLines(), as the line index may hold them: 32 or 64
// bits, from the text's start or (behind the index's gap) from its end, `length` being the
// text's length then.
std::vector<Needle> LineStartNeedles(std::int64_t length) {
  const WipedBytes text = ManyLines();
  std::vector<std::int64_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(std::int64_t(i + 1));
  std::vector<Needle> needles;
  const auto add = [&](const char* name, auto sample) {
    for (std::size_t first = 0; first + 8 <= starts.size(); first += 50) {
      std::string bytes;
      for (std::size_t i = first; i < first + 8; ++i) {
        const auto value = decltype(sample)(std::string_view(name).find("end") != std::string_view::npos
                                                ? length - starts[i]
                                                : starts[i]);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
      }
      needles.push_back({std::string("line starts, ") + name, bytes});
    }
  };
  add("32 bits", std::uint32_t{});
  add("64 bits", std::int64_t{});
  add("32 bits from the end", std::uint32_t{});
  add("64 bits from the end", std::int64_t{});
  return needles;
}

std::vector<Needle> Needles() {
  std::vector<Needle> needles;
  for (const auto& [name, text] : {std::pair{"text as opened", "Orchard gate code 7731"},
                                   std::pair{"text as opened", "by the quarry wall"},
                                   std::pair{"typed edit", kTyped},
                                   std::pair{"password", kPassword},
                                   std::pair{"search text", kSearch}}) {
    needles.push_back({std::string(name) + " (bytes)", text});
    needles.push_back({std::string(name) + " (UTF-16)", Utf16(text)});
  }
  return needles;
}

constexpr std::uint64_t kLargestScanned = 1ull << 30;

// "needle at address in mapping" for every needle found in a writable mapping of `pid`.
std::vector<std::string> ScanWritableMemory(pid_t pid, const std::vector<Needle>& needles) {
  std::vector<std::string> found;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  if (mem < 0) return {"cannot open /proc/PID/mem"};
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields, path);
    if (perms.size() < 2 || perms[1] != 'w' || path.find("[vvar") != std::string::npos) continue;
    const std::size_t dash = range.find('-');
    const std::uint64_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uint64_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    // Larger mappings are address-space reservations (a sanitizer's shadow), not data.
    if (end - start > kLargestScanned) continue;
    std::string bytes(end - start, '\0');
    const ssize_t got = ::pread(mem, bytes.data(), bytes.size(), off_t(start));
    if (got <= 0) continue;
    bytes.resize(std::size_t(got));
    for (const Needle& needle : needles) {
      for (std::size_t at = bytes.find(needle.bytes); at != std::string::npos;
           at = bytes.find(needle.bytes, at + 1)) {
        std::ostringstream where;
        where << needle.name << " at 0x" << std::hex << (start + at) << " in" << path;
        found.push_back(where.str());
      }
    }
  }
  ::close(mem);
  return found;
}

}  // namespace

// The child's side: run only when the test below starts this program with kChildVariable set.
TEST(LockMemoryChild, OpenTypeCopyLockThenWait) {
  if (qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "started by LockMemory";
  char* canary = new char[sizeof kCanary];
  std::memcpy(canary, kCanary, sizeof kCanary);

  const QString mode = qEnvironmentVariable(kChildVariable);
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/notes.age");
  {
    Bytes file;
    // Made once, in its final form: a buffer it outgrew would be freed unwiped.
    Bytes text;
    if (mode == QLatin1String("relock")) {
      const WipedBytes many = ManyLines();
      text.assign(many.data(), many.size());
    } else {
      text.assign(kFileText);
    }
    ASSERT_TRUE(AgeFormat::Encrypt(text, Secret(kPassword), false, file, 1));
    WipeBytes(text);
    std::ofstream(path.toStdString(), std::ios::binary) << file;
  }
  EditorState state;
  FakePlatform platform;
  NoSettings settings;
  MainWindow window(state, platform, settings);
  window.Files().Age().SetWorkFactor(1);
  window.Load(QString());
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(window.loadFile(path, Secret(kPassword)));
  window.Search().Terms().findWhat = QString::fromLatin1(kSearch);
  TextView& view = *window.textView();
  view.setFocus();
  // Typed at the end, key by key, then a part of the text copied to the clipboard.
  view.SetSelection(view.TextLength(), 0);
  // Key by key: a string of the whole edit would be this test's own copy, freed unwiped.
  for (const char c : std::string_view(kTyped)) QTest::keyClick(&view, c);
  if (mode == QLatin1String("freed")) {
    // An erasing step keeps the removed text in the undo history; File > New (its changes
    // discarded) then frees the text, the history and the passwords.
    view.SetSelection(24, 30);
    QTest::keyClick(&view, Qt::Key_Delete);
    platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
    window.findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
    ASSERT_EQ(view.TextLength(), 0);
    ASSERT_FALSE(view.CanUndo());
    // New forgets the search text; one typed again is the window's, alive in its heap, where
    // the scan must find it (whatever became of the freed one).
    window.Search().Terms().findWhat = QString::fromLatin1(kSearch);
    QCoreApplication::processEvents();
    std::printf("LOCKED\n");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    delete[] canary;
    return;
  }
  if (mode.endsWith(QLatin1String("grown"))) {
    // A paste larger than the room left to type into: the view moves its text to a larger
    // buffer and frees the old one.
    QApplication::clipboard()->setText(QString(8000, u'x'));
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  }
  view.SetSelection(24, 30);  // "Meet by the quarry wall at noo"
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  const bool lock = mode.startsWith(QLatin1String("lock")) || mode == QLatin1String("relock");
  if (lock) QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
  if (mode == QLatin1String("relock")) {
    // Unlocked with the password typed into the panel, then locked again.
    for (const char c : std::string_view(kPassword))
      QTest::keyClick(window.Locking().Panel().PasswordBox(), c);
    ASSERT_TRUE(window.Locking().UnlockFromPanel());
    ASSERT_EQ(view.TextLength(), std::int64_t(ManyLines().size() + sizeof kTyped - 1));
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
  }
  ASSERT_EQ(window.Locking().IsLocked(), lock);
  QCoreApplication::processEvents();
  std::printf("LOCKED\n");
  std::fflush(stdout);
  // Until the scan is done: the test closes our input.
  char c;
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
  EXPECT_NE(canary[0], 0);
  delete[] canary;
}

namespace {

// Everything the scan found in a child that stopped, locked (`lock`) or not, after its edits.
std::vector<std::string> ScanChild(const QString& mode,
                                   const std::vector<Needle>& extraNeedles = {}) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QLatin1String(kChildVariable), mode);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=LockMemoryChild.*")});
  EXPECT_TRUE(child.waitForStarted(10000));
  QByteArray out;
  while (!out.contains("LOCKED\n") && child.state() == QProcess::Running) {
    child.waitForReadyRead(1000);
    out += child.readAllStandardOutput();
  }
  EXPECT_TRUE(out.contains("LOCKED\n")) << out.toStdString();
  std::vector<Needle> needles = Needles();
  needles.push_back({"canary", kCanary});
  needles.insert(needles.end(), extraNeedles.begin(), extraNeedles.end());
  std::vector<std::string> found =
      out.contains("LOCKED\n") ? ScanWritableMemory(pid_t(child.processId()), needles)
                                : std::vector<std::string>{};
  child.closeWriteChannel();
  EXPECT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  return found;
}

// How many finds start with `prefix`.
long Count(const std::vector<std::string>& found, const std::string& prefix) {
  return std::count_if(found.begin(), found.end(),
                       [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
}

std::string List(const std::vector<std::string>& found) {
  std::string list;
  for (const std::string& f : found)
    if (f.rfind("canary", 0) != 0) list += "  " + f + "\n";
  return list;
}

}  // namespace

// Without a lock the scan finds the text, the typed edit, the password and the search text where
// the editor keeps them: the needles are the right ones and the scan reads the child's heap.
TEST(LockMemory, ScanFindsEverythingInAnOpenDocument) {
  if (::geteuid() != 0) GTEST_SKIP() << "reading another process's memory needs root";
  const std::vector<std::string> found = ScanChild(QStringLiteral("open"));
  EXPECT_GT(Count(found, "canary"), 0);
  EXPECT_GT(Count(found, "text as opened (bytes)"), 0) << List(found);
  EXPECT_GT(Count(found, "typed edit (bytes)"), 0) << List(found);
  EXPECT_GT(Count(found, "password (bytes)"), 0) << List(found);
  EXPECT_GT(Count(found, "search text (UTF-16)"), 0) << List(found);
}

TEST(LockMemory, NothingOfTheTextTheEditsOrThePasswordWhileLocked) {
  if (::geteuid() != 0) GTEST_SKIP() << "reading another process's memory needs root";
  const std::vector<std::string> found = ScanChild(QStringLiteral("lock"));
  ASSERT_GT(Count(found, "canary"), 0) << "the scan found not even the canary";
  EXPECT_EQ(long(found.size()) - Count(found, "canary"), 0)
      << "readable copies while locked:\n" << List(found);
}

// The same after the view has moved its text to a larger buffer: the old one must not keep it.
TEST(LockMemory, NothingLeftInBuffersTheViewOutgrew) {
  if (::geteuid() != 0) GTEST_SKIP() << "reading another process's memory needs root";
  const std::vector<std::string> found = ScanChild(QStringLiteral("lock-grown"));
  ASSERT_GT(Count(found, "canary"), 0) << "the scan found not even the canary";
  EXPECT_EQ(long(found.size()) - Count(found, "canary"), 0)
      << "readable copies while locked:\n" << List(found);
}

// A document closed with File > New: its text, the typed edits, the erased part kept by the undo
// history and its password were freed, and every freed buffer was wiped first. (The search text
// is the window's and stays.)
TEST(LockMemory, NothingLeftOfAClosedDocument) {
  if (::geteuid() != 0) GTEST_SKIP() << "reading another process's memory needs root";
  const std::vector<std::string> found = ScanChild(QStringLiteral("freed"));
  ASSERT_GT(Count(found, "canary"), 0) << "the scan found not even the canary";
  EXPECT_GT(Count(found, "search text"), 0) << "the scan reads the child's heap";
  EXPECT_EQ(long(found.size()) - Count(found, "canary") - Count(found, "search text"), 0)
      << "readable copies after the document was closed:\n" << List(found);
}

// Locked, unlocked and locked again, a text of many lines leaves neither its words nor its line
// starts anywhere: the index is dropped (wiped) at each lock and every storage it outgrew was
// wiped as it went.
TEST(LockMemory, NoLineStartsNorTextAfterLockUnlockLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "reading another process's memory needs root";
  const std::int64_t length = std::int64_t(ManyLines().size() + sizeof kTyped - 1);
  std::vector<Needle> needles = LineStartNeedles(length);
  needles.push_back({"text of many lines (bytes)", "Orchard row kkkkkkkkkkkkkkkkkkkkkkkkk"});
  const std::vector<std::string> found = ScanChild(QStringLiteral("relock"), needles);
  ASSERT_GT(Count(found, "canary"), 0) << "the scan found not even the canary";
  EXPECT_EQ(long(found.size()) - Count(found, "canary"), 0)
      << "readable copies while locked again:\n" << List(found);
}
