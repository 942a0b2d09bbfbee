// A slow job off the interface thread: the window keeps painting while the user's input waits
// for nothing (it is dropped), the busy pointer shows for exactly the job's time, and one job
// runs at a time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/JobProgress.h"
#include "forms/commands/BackgroundJob.h"
#include "textview/widget/TextView.h"
#include "support/FakePlatform.h"

using namespace kestrove;

namespace {

class CountingWindow : public QMainWindow {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    QMainWindow::paintEvent(event);
  }
};

// Holds a job until the interface thread lets it go; gives up after a long while so that a
// fault ends in a failed test, not a hung one.
class Gate {
 public:
  void Open() { open_ = true; }
  bool WaitOpen() {
    for (int i = 0; i < 3000 && !open_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return open_;
  }

 private:
  std::atomic<bool> open_{false};
};

class BackgroundJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save = new QAction(&window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(save);
    QObject::connect(save, &QAction::triggered, [this] { ++saves; });
    button = new QPushButton(QStringLiteral("Go"), &window);
    window.setCentralWidget(button);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  FakePlatform platform;
  CountingWindow window;
  QAction* save = nullptr;
  QPushButton* button = nullptr;
  int saves = 0;
  int clicks = 0;
};

}  // namespace

TEST_F(BackgroundJobTest, WindowPaintsAndInputIsDroppedWhileTheJobRuns) {
  // Outside a job the shortcut and the button work: the checks below are not vacuous.
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(saves, 1);
  ASSERT_EQ(clicks, 1);

  BackgroundJob job(platform);
  Gate gate;
  int jobRuns = 0;
  bool secondRan = false;
  bool secondStarted = true;
  int busyDuringJob = -1;
  bool closedDuringJob = true;
  bool tipClosed = false;
  int paintsBefore = 0;

  // Runs inside the job's event loop: the interface thread is free while the job waits.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(job.Running());
    busyDuringJob = platform.busyDepth;
    paintsBefore = window.paints;
    window.repaint();  // a paint handled now, while the job runs
    window.update();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    closedDuringJob = window.close();
    // A tool tip (a balloon on its timer) still closes.
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    tipClosed = tip.close();
    secondStarted = job.Run([&] { secondRan = true; });
    QTimer::singleShot(0, [&] { gate.Open(); });
  });
  EXPECT_TRUE(job.Run([&] {
    ++jobRuns;
    EXPECT_TRUE(gate.WaitOpen()) << "the interface thread was blocked during the job";
  }));

  EXPECT_EQ(jobRuns, 1);
  EXPECT_EQ(busyDuringJob, 1);
  EXPECT_EQ(platform.busyDepth, 0);
  EXPECT_GT(window.paints, paintsBefore);
  EXPECT_FALSE(secondStarted);
  EXPECT_FALSE(secondRan);
  EXPECT_FALSE(closedDuringJob);
  EXPECT_TRUE(tipClosed);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(job.Running());
  // The dropped input is not replayed afterwards either.
  QCoreApplication::processEvents();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(clicks, 1);

  // And input works again once the job is done.
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
}

TEST_F(BackgroundJobTest, AFailingJobThrowsHereAndLeavesNothingBehind) {
  BackgroundJob job(platform);
  EXPECT_THROW(job.Run([] { throw std::runtime_error("out of memory"); }), std::runtime_error);
  EXPECT_FALSE(job.Running());
  EXPECT_EQ(platform.busyDepth, 0);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);  // the input filter went with the job

  bool ran = false;
  EXPECT_TRUE(job.Run([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

// A job may read the view's text in place: nothing edits it meanwhile, not even an accessibility
// client, whose edits are no input events and pass the input filter. Afterwards it edits again.
TEST_F(BackgroundJobTest, TheTextRefusesEveryEditWhileAJobRuns) {
  TextView view;
  view.ReplaceSelectionBytes("abc");  // an undo step to try
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(iface, nullptr);
  QAccessibleEditableTextInterface* edit = iface->editableTextInterface();
  ASSERT_NE(edit, nullptr);

  BackgroundJob job(platform);
  Gate gate;
  Bytes during;
  bool readOnly = false;
  QTimer::singleShot(0, [&] {
    readOnly = view.IsReadOnly();
    edit->insertText(0, QStringLiteral("x"));
    edit->replaceText(0, 3, QStringLiteral("y"));
    edit->deleteText(0, 1);
    view.ReplaceSelection(QStringLiteral("z"));
    view.undo();
    during = view.Text();
    gate.Open();
  });
  EXPECT_TRUE(job.Run([&] { EXPECT_TRUE(gate.WaitOpen()); }, &view));
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(during, "abc");
  EXPECT_FALSE(view.IsReadOnly());
  edit->insertText(0, QStringLiteral("x"));
  EXPECT_EQ(view.Text(), "xabc");
  view.undo();
  view.undo();
  EXPECT_EQ(view.Text(), "");
}

// A job that counts: its progress window shows the share done as a bar, and its Cancel (the
// button, Esc) asks the job to stop and waits for it instead of leaving it behind.
TEST_F(BackgroundJobTest, AJobThatCountsShowsItsShareAndIsAskedToStop) {
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Esc" : "the Cancel button");
    BackgroundJob job(platform);
    job.SetProgressDelay(0);
    TextView view;
    JobProgress progress;
    int barValue = -1, barMaximum = -1;
    QString title;
    bool readOnly = false;
    bool jobReturned = false;
    QTimer::singleShot(0, [&] {
      QProgressDialog* dialog = nullptr;
      QProgressBar* bar = nullptr;
      // The window comes within the delay, and the bar follows the count on its timer.
      const bool shown = QTest::qWaitFor([&] {
        dialog = window.findChild<QProgressDialog*>(QStringLiteral("jobProgress"));
        bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
        return bar && bar->value() > 0;
      });
      if (!shown) return;
      barValue = bar->value();
      barMaximum = bar->maximum();
      title = dialog->windowTitle();
      readOnly = view.IsReadOnly();
      if (byEscape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    const JobEnd end = job.RunWithProgress(
        [&] {
          progress.SetTotal(1000);
          progress.Add(400);
          // Works on until asked to stop (or gives up, which fails the test below).
          for (int i = 0; i < 3000 && !progress.StopAsked(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          jobReturned = true;
        },
        progress, &view, &window, QStringLiteral("Saving…"), QStringLiteral("Cancel"));
    EXPECT_EQ(end, JobEnd::kDone);
    EXPECT_TRUE(progress.StopAsked());
    EXPECT_TRUE(jobReturned);  // waited for, not left behind
    EXPECT_EQ(barMaximum, 1000);
    EXPECT_EQ(barValue, 400);
    EXPECT_EQ(title, QStringLiteral("Saving…"));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(view.IsReadOnly());
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_EQ(window.findChild<QProgressDialog*>(QStringLiteral("jobProgress")), nullptr);
  }
}
