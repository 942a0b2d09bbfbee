#include <gtest/gtest.h>

#include "prefs/IniDocument.h"

using namespace kestrove;

// A settings file as other tools leave it: a byte-order mark, CR LF line ends, other letter
// case, blanks around names and values, comments, and lines that are neither.
TEST(IniReading, ReadsFilesWrittenByOtherTools) {
  const QByteArray file =
      "\xEF\xBB\xBF[settings]\r\n"
      "  LANGUAGE = 1 \r\n"
      "; Wrap=True\r\n"
      "# HidePass=1\r\n"
      "junk without equals\r\n"
      "=no key\r\n"
      "[ Font Settings ]\r\n"
      "name=DejaVu Sans Mono\r\n"
      "Size=10,5\r\n"
      "size=12\r\n"
      "[Settings]\r\n"
      "Wrap=False";
  const IniDocument doc = IniDocument::Parse(file);
  EXPECT_EQ(doc.Value("Settings", "Language"), QStringLiteral("1"));
  EXPECT_EQ(doc.Value("Settings", "Wrap"), QStringLiteral("False"));  // a section seen again
  EXPECT_FALSE(doc.Value("Settings", "HidePass").has_value());
  EXPECT_EQ(doc.Value("font settings", "Name"), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(doc.Value("Font settings", "Size"), QStringLiteral("12"));  // the last one counts
  EXPECT_FALSE(doc.Value("Settings", "").has_value());
}

TEST(IniReading, KeysBeforeAnySectionAreIgnored) {
  const IniDocument doc = IniDocument::Parse("Language=1\n[Settings]\nWrap=True\n");
  EXPECT_FALSE(doc.Value("", "Language").has_value());
  EXPECT_EQ(doc.Value("settings", "wrap"), QStringLiteral("True"));
}

TEST(IniReading, WhatIsWrittenReadsBack) {
  IniDocument doc = IniDocument::Parse("[Settings]\nLanguage=0\n");
  doc.SetValue("SETTINGS", "language", "1");
  doc.SetValue("Font settings", "Name", "Lucida Console");
  doc.SetValue("Position & Size", "Left", "-120");
  const IniDocument back = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(back.Value("Settings", "Language"), QStringLiteral("1"));
  EXPECT_EQ(back.Value("font settings", "name"), QStringLiteral("Lucida Console"));
  EXPECT_EQ(back.Value("position & size", "left"), QStringLiteral("-120"));
  // The first spelling of a name is kept.
  EXPECT_TRUE(doc.Serialize().startsWith("[Settings]\nLanguage=1\n"));
}
