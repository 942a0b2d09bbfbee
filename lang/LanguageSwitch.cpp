/*
 * Gives row 0 of the chosen language to a title that is row 0 in either language.
 */
#include "lang/LanguageSwitch.h"

#include "lang/LangText.h"

namespace kestrove {

QString DocTitleForLanguage(const QString& docTitle, int language) {
  if (docTitle == LangText(0, kEnglish) || docTitle == LangText(0, kGreek))
    return LangText(0, language);
  return docTitle;
}

}  // namespace kestrove
