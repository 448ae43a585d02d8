/*
 * Decides which names are pictures or archives by their last extension, and builds the strings the
 * Open dialog and format labels need. The picture table is gathered once from the installed
 * decoders' extension lists, then lower-cased, sorted and deduplicated, so lookups can
 * binary-search it. The archive table keeps its fixed order and is searched linearly.
 * OpenableExtensions and OpenDialogPattern combine the two tables, and FormatName turns a
 * decoder's container or friendly name into a short label.
 */
#include "core/sources/file_kinds.h"

#include <algorithm>

#include "platform/imaging/decoder_registry.h"

namespace Quarlo::View {

namespace {

using Imaging::ContainerFormat;

// Used only when no decoder reports any extension, so that the common formats still list.
constexpr std::string_view kFallbackExtensions[] = {"jpg", "jpeg", "jpe",  "jfif", "png", "gif", "bmp",
                                                    "dib", "tif",  "tiff", "ico",  "jxr", "wdp", "dds"};

// ZIP first (the ZIP reader's own), then the comic archives and the archive kinds they are made as, each
// comic extension before its archive's: the order of the Open dialog's pattern.
constexpr std::string_view kArchiveExtensions[] = {"zip", "cbz", "cbr", "rar", "cb7", "7z", "cbt", "tar"};

// Only A to Z fold: an extension that differs in the case of another letter is a different one.
std::string AsciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Splits a comma-separated list and appends each piece lower-cased, with only leading dots and
// spaces stripped: ".JPG, .Jpe" adds "jpg" and "jpe". Empty pieces, as from ",," or a trailing
// comma, add nothing.
void AppendExtensionList(std::vector<std::string>& out, std::string_view list) {
  while (true) {
    size_t comma = list.find(',');
    std::string_view piece = list.substr(0, comma);
    while (!piece.empty() && (piece.front() == '.' || piece.front() == ' ')) piece.remove_prefix(1);
    if (!piece.empty()) out.push_back(AsciiLower(piece));
    // The last piece has no comma after it, so the loop ends only after that piece has been
    // handled.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

// std::unique only drops adjacent duplicates, so the sort must come first.
void SortUnique(std::vector<std::string>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

std::vector<std::string> BuildPictureExtensions(const std::vector<std::string>& decoderLists) {
  // The list starts with webp, so a size of one below means no decoder added anything.
  std::vector<std::string> extensions = {"webp"};
  for (const std::string& list : decoderLists) {
    // A decoder reporting one character or less has no usable list.
    if (list.size() > 1) AppendExtensionList(extensions, list);
  }
  if (extensions.size() == 1) {
    for (std::string_view fallback : kFallbackExtensions) extensions.emplace_back(fallback);
  }
  SortUnique(extensions);
  return extensions;
}

const std::vector<std::string>& PictureExtensions() {
  // A function-local static is built once, even when several callers arrive first at the same
  // time; decoders installed afterwards are not seen.
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> lists;
    for (const Imaging::DecoderInfo& decoder : Imaging::InstalledDecoders())
      lists.push_back(decoder.extensions);
    return BuildPictureExtensions(lists);
  }();
  return extensions;
}

std::string ExtensionOf(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  size_t slash = name.rfind('/');
  // A slash after the last dot means the dot belongs to a folder: "a.b/c" has no extension.
  if (slash != std::string_view::npos && slash > dot) return {};
  return AsciiLower(name.substr(dot + 1));
}

bool IsPictureName(std::string_view name) {
  std::string extension = ExtensionOf(name);
  if (extension.empty()) return false;
  const std::vector<std::string>& table = PictureExtensions();
  // Relies on the table being sorted by SortUnique in BuildPictureExtensions.
  return std::binary_search(table.begin(), table.end(), extension);
}

const std::vector<std::string>& ArchiveExtensions() {
  static const std::vector<std::string> extensions(std::begin(kArchiveExtensions),
                                                   std::end(kArchiveExtensions));
  return extensions;
}

bool IsArchiveName(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  const std::vector<std::string>& archives = ArchiveExtensions();
  return std::find(archives.begin(), archives.end(), extension) != archives.end();
}

std::vector<std::string> OpenableExtensions() {
  std::vector<std::string> list = PictureExtensions();
  // The archive list is in dialog order rather than sorted, so the joined list is sorted again,
  // and names found in both tables appear once.
  list.insert(list.end(), ArchiveExtensions().begin(), ArchiveExtensions().end());
  SortUnique(list);
  return list;
}

std::string OpenDialogPattern() {
  std::string pattern;
  for (const std::string& extension : PictureExtensions()) {
    if (!pattern.empty()) pattern += ';';
    // The picture table always holds webp, so the pattern never starts with a separator, and each
    // archive entry below can be prefixed with one.
    pattern += "*." + extension;
  }
  for (const std::string& extension : ArchiveExtensions()) pattern += ";*." + extension;
  return pattern;
}

std::string FormatName(const Imaging::DecoderInfo& decoder) {
  struct Known {
    ContainerFormat container;
    const char* name;
  };
  static constexpr Known kNames[] = {
      {ContainerFormat::Jpeg, "JPEG"},      {ContainerFormat::Png, "PNG"},   {ContainerFormat::Gif, "GIF"},
      {ContainerFormat::Bmp, "BMP"},        {ContainerFormat::Tiff, "TIFF"}, {ContainerFormat::Ico, "ICO"},
      {ContainerFormat::JpegXr, "JPEG XR"}, {ContainerFormat::Dds, "DDS"},   {ContainerFormat::Heif, "HEIF"},
      {ContainerFormat::Webp, "WebP"},
  };
  // Known containers get a fixed label before the friendly name is consulted.
  for (const Known& known : kNames) {
    if (known.container == decoder.container) return known.name;
  }
  std::string name = decoder.friendlyName;
  if (name.size() <= 1) return "?";
  for (std::string_view suffix : {" Decoder", " decoder"}) {
    size_t at = name.find(suffix);
    // Only a suffix at the very end is removed: "Foo Decoder" becomes "Foo", while "Foo Decoder
    // Kit" stays as it is.
    if (at != std::string::npos && at + suffix.size() == name.size()) {
      name.erase(at);
    }
  }
  return name;
}

}  // namespace Quarlo::View
