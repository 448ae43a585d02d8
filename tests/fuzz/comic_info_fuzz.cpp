// Arbitrary bytes to the ComicInfo.xml parser. Status: the parse status, then for a read book whether it
// has a title, its manga value and how many pages it marks, e.g. "Ok:title,YesAndRightToLeft,2".

#include "core/sources/comic_info.h"
#include "tests/fuzz/fuzz_targets.h"

namespace Quarlo::Fuzz {

namespace {

using View::ComicInfoStatus;
using View::MangaValue;

std::string_view StatusName(ComicInfoStatus status) {
  switch (status) {
    case ComicInfoStatus::Ok:
      return "Ok";
    case ComicInfoStatus::Malformed:
      return "Malformed";
    case ComicInfoStatus::Refused:
      return "Refused";
    case ComicInfoStatus::TooLarge:
      return "TooLarge";
    case ComicInfoStatus::NotComicInfo:
      return "NotComicInfo";
  }
  return "Unknown";
}

std::string_view MangaName(MangaValue manga) {
  switch (manga) {
    case MangaValue::Unknown:
      return "Unknown";
    case MangaValue::No:
      return "No";
    case MangaValue::Yes:
      return "Yes";
    case MangaValue::YesAndRightToLeft:
      return "YesAndRightToLeft";
  }
  return "?";
}

}  // namespace

std::string ComicInfoFuzz(FuzzInput input) {
  const View::ComicInfoRead read = View::ParseComicInfo(input);
  std::string status(StatusName(read.status));
  const View::ComicInfo& info = read.info;
  if (read.status != ComicInfoStatus::Ok) {
    if (!info.title.empty() || !info.pages.empty()) Violated("a refused document left values");
    return status;
  }
  if (info.title.size() > View::kComicInfoMaxText || info.pages.size() > View::kComicInfoMaxPages) {
    Violated("a value above its cap");
  }
  return status + ":" + (info.title.empty() ? "untitled" : "title") + "," +
         std::string(MangaName(info.manga)) + "," + std::to_string(info.pages.size());
}

}  // namespace Quarlo::Fuzz
