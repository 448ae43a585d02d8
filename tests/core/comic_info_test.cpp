/*
 * Checks ParseComicInfo on raw XML bytes: which fields it keeps, how the Manga value sets the
 * book's direction through BookRightToLeft, and which documents it refuses and with what status.
 * It also checks the caps on size, nesting depth and text length, and how IsComicInfoName picks
 * the archive entry to read.
 */
#include "core/sources/comic_info.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Quarlo::View {
namespace {

// ParseComicInfo takes bytes, so the string's characters are viewed as uint8_t without a copy.
ComicInfoRead Parse(std::string_view xml) {
  return ParseComicInfo(std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
}

// Values are trimmed and &amp; is decoded. A Page is kept only if it has an Image index and a
// FrontCover or DoublePage mark: of the five, images 0, 7 and 9 stay, image 1 is only Story, and
// the last has no Image. Type may list several words, and DoublePage accepts "true" or "1".
TEST(ComicInfo, ReadsTheFieldsTheViewerUses) {
  const ComicInfoRead read = Parse(R"(<?xml version="1.0" encoding="utf-8"?>
<ComicInfo xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Title> The Long Night </Title>
  <Series>Moon &amp; Sun</Series>
  <Number>12.5</Number>
  <Summary><![CDATA[<b>not markup</b>]]></Summary>
  <Manga>YesAndRightToLeft</Manga>
  <Pages>
    <Page Image="0" Type="FrontCover" ImageWidth="1200" />
    <Page Image="1" Type="Story" />
    <Page Image="7" DoublePage="true" />
    <Page Image="9" Type="Story FrontCover" DoublePage="1" />
    <Page Type="FrontCover" />
  </Pages>
</ComicInfo>)");
  ASSERT_EQ(read.status, ComicInfoStatus::Ok);
  const ComicInfo& info = read.info;
  EXPECT_EQ(info.title, "The Long Night");
  EXPECT_EQ(info.series, "Moon & Sun");
  EXPECT_EQ(info.number, "12.5");
  EXPECT_EQ(info.manga, MangaValue::YesAndRightToLeft);
  EXPECT_EQ(BookRightToLeft(info), true);
  ASSERT_EQ(info.pages.size(), 3u) << "only marked pages with an index are kept";
  const ComicPage cover = PageMarks(info, 0), wide = PageMarks(info, 7), both = PageMarks(info, 9);
  EXPECT_TRUE(cover.frontCover && !cover.doublePage);
  EXPECT_TRUE(!wide.frontCover && wide.doublePage);
  EXPECT_TRUE(both.frontCover && both.doublePage);
  // A page with no kept entry yields a ComicPage with both marks false.
  const ComicPage plain = PageMarks(info, 1);
  EXPECT_FALSE(plain.frontCover || plain.doublePage);
}

// Only the exact YesAndRightToLeft gives a direction; Yes and No leave it nullopt, and the match
// is case-sensitive, so the lower-case spelling reads as Unknown.
TEST(ComicInfo, MangaValuesAndTheBooksDirection) {
  struct Case {
    const char* manga;
    MangaValue value;
    std::optional<bool> rightToLeft;
  };
  const Case cases[] = {
      {"YesAndRightToLeft", MangaValue::YesAndRightToLeft, true},
      {"Yes", MangaValue::Yes, std::nullopt},
      {"No", MangaValue::No, std::nullopt},
      {"Unknown", MangaValue::Unknown, std::nullopt},
      {"yesandrighttoleft", MangaValue::Unknown, std::nullopt},
  };
  for (const Case& c : cases) {
    const ComicInfoRead read = Parse(std::string("<ComicInfo><Manga>") + c.manga + "</Manga></ComicInfo>");
    ASSERT_EQ(read.status, ComicInfoStatus::Ok) << c.manga;
    EXPECT_EQ(read.info.manga, c.value) << c.manga;
    EXPECT_EQ(BookRightToLeft(read.info), c.rightToLeft) << c.manga;
  }
}

// Every failure leaves info.title empty, so no partial result escapes. Entity declarations in a
// DOCTYPE are Refused whether internal or external, an undeclared entity is only Malformed,
// another root gives NotComicInfo, and a title of kComicInfoMaxBytes characters gives TooLarge.
TEST(ComicInfo, HostileOrBrokenDocumentsAreRefused) {
  struct Case {
    const char* what;
    std::string xml;
    ComicInfoStatus status;
  };
  const Case cases[] = {
      {"entity expansion",
       R"(<!DOCTYPE ComicInfo [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;&a;">]><ComicInfo><Title>&b;</Title></ComicInfo>)",
       ComicInfoStatus::Refused},
      {"external entity",
       R"(<!DOCTYPE ComicInfo [<!ENTITY x SYSTEM "file:///etc/passwd">]><ComicInfo><Title>&x;</Title></ComicInfo>)",
       ComicInfoStatus::Refused},
      {"undeclared entity", "<ComicInfo><Title>&x;</Title></ComicInfo>", ComicInfoStatus::Malformed},
      {"unclosed", "<ComicInfo><Title>x</ComicInfo>", ComicInfoStatus::Malformed},
      {"empty", "", ComicInfoStatus::Malformed},
      {"another root", "<ComicBook><Title>x</Title></ComicBook>", ComicInfoStatus::NotComicInfo},
      {"nested deeper than the cap",
       [] {
         // A hundred nested elements inside the root, deeper than the parser's depth cap allows.
         std::string deep;
         for (int i = 0; i < 100; ++i) deep += "<a>";
         for (int i = 0; i < 100; ++i) deep += "</a>";
         return "<ComicInfo>" + deep + "</ComicInfo>";
       }(),
       ComicInfoStatus::Refused},
      {"above the size cap",
       "<ComicInfo><Title>" + std::string(kComicInfoMaxBytes, 'x') + "</Title></ComicInfo>",
       ComicInfoStatus::TooLarge},
  };
  for (const Case& c : cases) {
    const ComicInfoRead read = Parse(c.xml);
    EXPECT_EQ(read.status, c.status) << c.what;
    EXPECT_TRUE(read.info.title.empty()) << c.what;
  }
}

// Over-long text is cut rather than refused: 5000 't' characters come back as kComicInfoMaxText of
// them, and the status stays Ok.
TEST(ComicInfo, LongValuesAreCut) {
  const ComicInfoRead read = Parse("<ComicInfo><Title>" + std::string(5000, 't') + "</Title></ComicInfo>");
  ASSERT_EQ(read.status, ComicInfoStatus::Ok);
  EXPECT_EQ(read.info.title, std::string(kComicInfoMaxText, 't'));
}

// Only an entry at the archive root matches, with the name compared regardless of case; a folder
// prefix or an extra suffix does not match.
TEST(ComicInfo, TheFileIsFoundAtTheArchiveRootInAnyCase) {
  EXPECT_TRUE(IsComicInfoName("ComicInfo.xml"));
  EXPECT_TRUE(IsComicInfoName("comicinfo.XML"));
  EXPECT_FALSE(IsComicInfoName("extras/ComicInfo.xml"));
  EXPECT_FALSE(IsComicInfoName("ComicInfo.xml.bak"));
}

}  // namespace
}  // namespace Quarlo::View
