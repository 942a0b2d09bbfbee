/*
 * Builds the Line Ends submenu: one checkable action per line-break kind, in a group that allows
 * none to be checked, plus a disabled note shown only for mixed text. Refresh rereads the document
 * each time the menu opens. Choose rewrites the breaks inside a JobOwner scope when the job may
 * begin, and beeps otherwise.
 */
#include "forms/windows/LineEndsMenu.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include "forms/commands/JobOwner.h"
#include "lang/LangText.h"
#include "textview/widget/TextView.h"

namespace kestrove {

namespace {

// The three tables go together: entry i of kKinds, kNames and kRows describes the same item,
// kinds_[i].
constexpr std::array<LineBreak, 3> kKinds{LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr};
constexpr std::array<const char*, 3> kNames{"mnuFormatLineEndsCrLf", "mnuFormatLineEndsLf",
                                            "mnuFormatLineEndsCr"};
constexpr std::array<TextRow, 3> kRows{TextRow::kLineEndCrLf, TextRow::kLineEndLf,
                                       TextRow::kLineEndCr};

}  // namespace

LineEndsMenu::LineEndsMenu(QMenu* parent, TextView& view, JobOwner& jobs)
    : QObject(parent), view_(view), jobs_(jobs), menu_(parent->addMenu(QStringLiteral("&Line Ends"))) {
  menu_->setObjectName(QStringLiteral("mnuFormatLineEnds"));
  auto* group = new QActionGroup(this);
  // Exclusive only while one is checked: a mixed text shows none.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (size_t i = 0; i < kKinds.size(); ++i) {
    QAction* item = menu_->addAction(LangText(kRows[i], kEnglish));
    item->setObjectName(QLatin1String(kNames[i]));
    item->setCheckable(true);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, kind = kKinds[i]] { Choose(kind); });
    kinds_[i] = item;
  }
  mixed_ = menu_->addAction(LangText(TextRow::kLineEndsMixed, kEnglish));
  mixed_->setObjectName(QStringLiteral("mnuFormatLineEndsMixed"));
  mixed_->setEnabled(false);
  connect(menu_, &QMenu::aboutToShow, this, &LineEndsMenu::Refresh);
  Refresh();
}

void LineEndsMenu::ApplyLanguage(int language) {
  menu_->setTitle(LangText(TextRow::kMenuLineEnds, language));
  for (size_t i = 0; i < kKinds.size(); ++i) kinds_[i]->setText(LangText(kRows[i], language));
  mixed_->setText(LangText(TextRow::kLineEndsMixed, language));
}

void LineEndsMenu::Refresh() {
  const TextDocument& text = view_.Document();
  const bool mixed = text.LineBreaks().Mixed();
  const LineBreak used = text.NewLineBreak();
  // With mixed breaks every item is unchecked, which ExclusiveOptional permits; otherwise only the
  // kind NewLineBreak returns is checked.
  for (size_t i = 0; i < kKinds.size(); ++i) kinds_[i]->setChecked(!mixed && kKinds[i] == used);
  mixed_->setVisible(mixed);
}

void LineEndsMenu::Choose(LineBreak kind) {
  if (jobs_.MayBegin(LongJob::kLineEnds)) {
    // The scope object lives until the block closes, so it spans the whole SetLineBreaks call.
    const JobOwner::Scope job = jobs_.Begin(LongJob::kLineEnds);
    view_.SetLineBreaks(kind);
  } else {
    QApplication::beep();
  }
  // Runs on both paths, so a refused choice, which the checkable action already toggled on the
  // click, is put back to the text's real state.
  Refresh();
}

}  // namespace kestrove
