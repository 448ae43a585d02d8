/*
 * Parses a ComicInfo.xml entry into a ComicInfo: title, series, number, the Manga value and the
 * pages marked as front cover or double page. ParseComicInfo rejects oversized input, then runs
 * Platform::ReadXml with a ComicInfoHandler. The handler tracks element depth and gathers the text
 * of the depth-2 fields. Its result is kept only when parsing is Ok and the root is ComicInfo.
 */
#include "core/sources/comic_info.h"

#include <algorithm>
#include <charconv>

#include "platform/markup/xml_reader.h"

namespace Quarlo::View {

namespace {

using Platform::XmlAttribute;
using Platform::XmlStatus;

constexpr std::string_view kFileName = "comicinfo.xml";
constexpr std::string_view kSpaces = " \t\r\n";

// Folds ASCII letters only and compares other bytes exactly, so "ComicInfo.XML" matches kFileName.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Strips only space, tab, CR and LF, and returns empty for text made only of those.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Exact, case-sensitive comparison; anything else, "yes" included, is Unknown.
MangaValue MangaOf(std::string_view text) {
  if (text == "YesAndRightToLeft") return MangaValue::YesAndRightToLeft;
  if (text == "Yes") return MangaValue::Yes;
  if (text == "No") return MangaValue::No;
  return MangaValue::Unknown;
}

// Matches whole space-separated words: "Story FrontCover" is true, "FrontCoverX" is false.
bool HasWord(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    const size_t start = list.find_first_not_of(kSpaces);
    if (start == std::string_view::npos) return false;
    list.remove_prefix(start);
    // When no separator follows, npos is clamped to the size so the last word is still compared.
    const size_t end = std::min(list.find_first_of(kSpaces), list.size());
    if (list.substr(0, end) == word) return true;
    list.remove_prefix(end);
  }
  return false;
}

// xs:boolean.
bool IsTrue(std::string_view text) {
  text = Trimmed(text);
  return text == "true" || text == "1";
}

// After trimming, every character must be a digit: "12 " gives 12, while "-1", "+1", "1a", an
// empty value or one past UINT32_MAX give nothing.
std::optional<uint32_t> IndexOf(std::string_view text) {
  text = Trimmed(text);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Walks the elements: ComicInfo at depth 1, its fields at depth 2, Pages/Page at depth 3.
class ComicInfoHandler final : public Platform::XmlHandler {
 public:
  // text_ is cleared at every start tag, so a field with child elements keeps only the text after
  // its last child. rooted_ comes from the depth-1 element alone. Pages are read only at depth 3
  // inside Pages under a ComicInfo root.
  void Start(std::string_view name, std::span<const XmlAttribute> attributes) override {
    ++depth_;
    text_.clear();
    if (depth_ == 1) {
      rooted_ = name == "ComicInfo";
    } else if (depth_ == 2) {
      field_ = name;
    } else if (depth_ == 3 && rooted_ && field_ == "Pages" && name == "Page") {
      AddPage(attributes);
    }
  }

  void End(std::string_view name) override {
    // Take runs before field_ is cleared and is given the name of the closing tag.
    if (depth_ == 2 && rooted_) Take(name, Trimmed(text_));
    if (depth_ == 2) field_.clear();
    --depth_;
    text_.clear();
  }

  void Text(std::string_view text) override {
    // Each field's text is capped at kComicInfoMaxText bytes; anything beyond is dropped silently
    // and is not an error.
    if (depth_ == 2 && text_.size() < kComicInfoMaxText) {
      text_.append(text.substr(0, kComicInfoMaxText - text_.size()));
    }
  }

  bool Rooted() const { return rooted_; }
  ComicInfo& Info() { return info_; }

 private:
  // Unknown names are ignored, and a field that repeats overwrites the earlier value.
  void Take(std::string_view name, std::string_view value) {
    if (name == "Title") info_.title = value;
    if (name == "Series") info_.series = value;
    if (name == "Number") info_.number = value;
    if (name == "Manga") info_.manga = MangaOf(value);
  }

  void AddPage(std::span<const XmlAttribute> attributes) {
    std::optional<uint32_t> image;
    ComicPage page;
    for (const XmlAttribute& attribute : attributes) {
      if (attribute.name == "Image") image = IndexOf(attribute.value);
      if (attribute.name == "Type") page.frontCover = HasWord(attribute.value, "FrontCover");
      if (attribute.name == "DoublePage") page.doublePage = IsTrue(attribute.value);
    }
    // A page is kept only with a valid Image index and at least one mark, since an unmarked page
    // carries nothing beyond the defaults. Pages past kComicInfoMaxPages are dropped.
    if (!image || (!page.frontCover && !page.doublePage) || info_.pages.size() >= kComicInfoMaxPages) return;
    page.image = *image;
    info_.pages.push_back(page);
  }

  ComicInfo info_;
  size_t depth_ = 0;
  bool rooted_ = false;
  std::string field_;
  std::string text_;
};

// Refused and TooDeep both map to Refused, and Malformed falls through to the return after the
// switch.
ComicInfoStatus StatusOf(XmlStatus status) {
  switch (status) {
    case XmlStatus::Ok:
      return ComicInfoStatus::Ok;
    case XmlStatus::Refused:
    case XmlStatus::TooDeep:
      return ComicInfoStatus::Refused;
    case XmlStatus::TooLarge:
      return ComicInfoStatus::TooLarge;
    case XmlStatus::Malformed:
      break;
  }
  return ComicInfoStatus::Malformed;
}

}  // namespace

ComicInfoRead ParseComicInfo(std::span<const uint8_t> bytes) {
  ComicInfoRead read;
  // Checked before parsing, so oversized input never reaches the XML reader.
  if (bytes.size() > kComicInfoMaxBytes) {
    read.status = ComicInfoStatus::TooLarge;
    return read;
  }
  ComicInfoHandler handler;
  read.status = StatusOf(Platform::ReadXml(bytes, handler));
  // A well-formed document with another root gives NotComicInfo. info keeps its defaults unless
  // the status is Ok.
  if (read.status == ComicInfoStatus::Ok && !handler.Rooted()) read.status = ComicInfoStatus::NotComicInfo;
  if (read.status == ComicInfoStatus::Ok) read.info = std::move(handler.Info());
  return read;
}

bool IsComicInfoName(std::string_view entryName) { return SameLetters(entryName, kFileName); }

// Only YesAndRightToLeft gives a direction; Yes, No and Unknown give none, so the caller keeps its
// own.
std::optional<bool> BookRightToLeft(const ComicInfo& info) {
  if (info.manga == MangaValue::YesAndRightToLeft) return true;
  return std::nullopt;
}

// The first listed page whose image matches wins. Otherwise the default marks are returned, with
// the index clamped to UINT32_MAX.
ComicPage PageMarks(const ComicInfo& info, size_t pictureIndex) {
  for (const ComicPage& page : info.pages) {
    if (page.image == pictureIndex) return page;
  }
  ComicPage none;
  none.image = static_cast<uint32_t>(std::min<size_t>(pictureIndex, UINT32_MAX));
  return none;
}

}  // namespace Quarlo::View
