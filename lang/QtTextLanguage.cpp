/*
 * Switches the texts Qt draws itself between English and Greek. It installs or removes one Greek
 * catalogue, loaded on first use, and a flag records which state holds.
 */
#include "lang/QtTextLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include "lang/LangText.h"

namespace kestrove {

namespace {

// One catalogue for the whole program; it lives until the end of the process.
QTranslator& GreekCatalogue() {
  static QTranslator* catalogue = [] {
    auto* translator = new QTranslator(QCoreApplication::instance());
    const bool loaded = translator->load(QStringLiteral(":/translations/qt_el.qm"));
    Q_ASSERT(loaded);
    Q_UNUSED(loaded);
    return translator;
  }();
  return *catalogue;
}

bool installed = false;

}  // namespace

void ApplyQtTextLanguage(int language) {
  const bool greek = language == kGreek;
  // Returns early when nothing would change, so the catalogue is never installed twice, or when no
  // application object exists yet.
  if (greek == installed || !QCoreApplication::instance()) return;
  if (greek)
    QCoreApplication::installTranslator(&GreekCatalogue());
  else
    QCoreApplication::removeTranslator(&GreekCatalogue());
  installed = greek;
}

bool QtTextsInGreek() { return installed; }

}  // namespace kestrove
