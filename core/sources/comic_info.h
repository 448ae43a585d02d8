#pragma once
// ComicInfo.xml, the metadata file comic archives carry (ComicRack's schema): the book's title, series
// and number, whether it is manga read right to left, and which pages are covers or double pages. Read
// from the archive when it is opened; nothing is ever written back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quarlo::View {

enum class ComicInfoStatus : uint8_t {
  Ok,
  Malformed,     // not well-formed XML
  Refused,       // a document type or entity declaration, or elements nested too deep
  TooLarge,      // above kComicInfoMaxBytes
  NotComicInfo,  // well-formed, but its root element is not ComicInfo
};

// The <Manga> element's values.
enum class MangaValue : uint8_t { Unknown, No, Yes, YesAndRightToLeft };

// A page the book marks: Image is its index among the archive's pictures in name order.
struct ComicPage {
  uint32_t image = 0;
  bool frontCover = false;  // Type lists FrontCover: the page stands alone
  bool doublePage = false;  // DoublePage="true": a wide page shown alone
};

struct ComicInfo {
  std::string title;
  std::string series;
  std::string number;
  MangaValue manga = MangaValue::Unknown;
  std::vector<ComicPage> pages;  // only the pages with a mark, in document order
};

struct ComicInfoRead {
  ComicInfoStatus status = ComicInfoStatus::Malformed;
  ComicInfo info;  // what was read; empty unless Ok
};

// The parser's limits: the file, a text value, and the marked pages kept.
inline constexpr size_t kComicInfoMaxBytes = size_t{1} << 20;
inline constexpr size_t kComicInfoMaxText = 1024;
inline constexpr size_t kComicInfoMaxPages = 100000;

// Called when an archive with a ComicInfo.xml is opened, with that file's bytes.
ComicInfoRead ParseComicInfo(std::span<const uint8_t> bytes);

// Whether an archive entry is the book's ComicInfo.xml: at the archive's root, the name's letter case
// aside (tagging programs differ).
bool IsComicInfoName(std::string_view entryName);

// The book's own reading direction: true (right to left) when it says YesAndRightToLeft; nothing when it
// does not say, and the viewer's setting applies.
std::optional<bool> BookRightToLeft(const ComicInfo& info);

// The marks of the picture at this index of the name-ordered list; a page without marks when the book
// has none for it.
ComicPage PageMarks(const ComicInfo& info, size_t pictureIndex);

}  // namespace Quarlo::View
