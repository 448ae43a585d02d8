/*
 * Tests the extension tables that decide which names open as pictures or as archives, and how
 * decoder-reported lists are normalised into them. It also tests how decoders are recognised by
 * their content and how they are named.
 */
#include "core/sources/file_kinds.h"

#include <gtest/gtest.h>

#include "platform/imaging/decoder_registry.h"

namespace {

using namespace Quarlo::View;
using Quarlo::Imaging::ContainerFormat;
using Quarlo::Imaging::DecoderInfo;

TEST(FileKindsTest, ExtensionOf) {
  // Only the last dot of the final path component counts, so "folder.d/file" has none. A trailing
  // dot gives nothing, and a bare leading-dot name yields its extension. ASCII letters are
  // lowered, while "Ärger" keeps its case.
  const std::pair<const char*, const char*> cases[] = {
      {"photo.JPG", "jpg"}, {"archive.tar.gz", "gz"},     {"folder.d/file", ""}, {"name.", ""},
      {".png", "png"},      {"/pics/a.b/c.WebP", "webp"}, {"noext", ""},         {"a/b.Ärger", "Ärger"},
  };
  for (auto [name, extension] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ExtensionOf(name), extension);
  }
}

TEST(FileKindsTest, DecoderListsAreCutTrimmedLoweredAndDeduplicated) {
  // Each string is a comma list. Its entries are trimmed, stripped of their dot, lowered,
  // deduplicated and sorted, and an entry without a dot, such as "x", is dropped. "webp" appears
  // even though no list names it.
  std::vector<std::string> table = BuildPictureExtensions({".JPG,.jpeg, .jpg", "x", ".Png,", ". .tif"});
  EXPECT_EQ(table, (std::vector<std::string>{"jpeg", "jpg", "png", "tif", "webp"}));
}

TEST(FileKindsTest, FallbackListWhenNoDecoderReportsAnything) {
  // Lists that reduce to nothing fall back to a fixed, sorted table of 15 names, from "bmp" to
  // "webp".
  std::vector<std::string> table = BuildPictureExtensions({"", "."});
  EXPECT_EQ(table.size(), 15u);
  EXPECT_EQ(table.front(), "bmp");
  EXPECT_EQ(table.back(), "webp");
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

TEST(FileKindsTest, PictureNamesMatchCaseInsensitivelyForAsciiOnly) {
  EXPECT_TRUE(IsPictureName("PHOTO.JPG"));
  EXPECT_TRUE(IsPictureName(".png"));
  EXPECT_TRUE(IsPictureName("x.webp"));
  EXPECT_FALSE(IsPictureName("x.txt"));
  EXPECT_FALSE(IsPictureName("x.zip"));
  // A bare "jpg" has no extension, so it is not a picture name.
  EXPECT_FALSE(IsPictureName("jpg"));
}

TEST(FileKindsTest, ArchivesByExtensionOnly) {
  for (const char* name : {"a.ZIP", "/x/comic.CbZ", "b.cbr", "b.RAR", "c.cb7", "c.7z", "d.cbt", "d.tar"}) {
    EXPECT_TRUE(IsArchiveName(name)) << name;
  }
  // Only the final extension is checked against the eight archive kinds, so "d.tar.gz" and
  // "e.cbr.txt" are refused, and so is a near miss like "zipx".
  for (const char* name : {"a.zipx", "zip", "d.tar.gz", "e.cbr.txt", "f.cba"}) {
    EXPECT_FALSE(IsArchiveName(name)) << name;
  }
}

TEST(FileKindsTest, OpenableExtensionsAndDialogPattern) {
  std::vector<std::string> openable = OpenableExtensions();
  EXPECT_TRUE(std::is_sorted(openable.begin(), openable.end()));
  for (const std::string& archive : ArchiveExtensions()) {
    EXPECT_TRUE(std::binary_search(openable.begin(), openable.end(), archive)) << archive;
  }
  EXPECT_EQ(std::adjacent_find(openable.begin(), openable.end()), openable.end());

  // Picture extensions come first in the pattern, then the archive kinds in a fixed order, each
  // written as "*.ext" and joined by semicolons.
  std::string pattern = OpenDialogPattern();
  EXPECT_TRUE(pattern.starts_with("*." + PictureExtensions().front() + ";"));
  EXPECT_TRUE(pattern.ends_with(";*.zip;*.cbz;*.cbr;*.rar;*.cb7;*.7z;*.cbt;*.tar"));
  EXPECT_NE(pattern.find("*.jpg;"), std::string::npos);
}

TEST(FileKindsTest, FormatNames) {
  // A known container format names itself whatever the decoder is called. For Other, the decoder's
  // own name is used with a trailing word "Decoder" or "decoder" dropped; a leading one stays, and
  // an empty name becomes "?".
  EXPECT_EQ(FormatName(DecoderInfo{"Whatever", ContainerFormat::Jpeg, ""}), "JPEG");
  EXPECT_EQ(FormatName(DecoderInfo{"x", ContainerFormat::Webp, ""}), "WebP");
  EXPECT_EQ(FormatName(DecoderInfo{"JPEG XL Decoder", ContainerFormat::Other, ""}), "JPEG XL");
  EXPECT_EQ(FormatName(DecoderInfo{"Raw decoder", ContainerFormat::Other, ""}), "Raw");
  EXPECT_EQ(FormatName(DecoderInfo{"Decoder Thing", ContainerFormat::Other, ""}), "Decoder Thing");
  EXPECT_EQ(FormatName(DecoderInfo{"", ContainerFormat::Other, ""}), "?");
}

// Each sample holds only leading bytes, so recognition must rest on a signature alone; plain text
// must match no decoder.
TEST(FileKindsTest, RegistryRecognisesByContentNotName) {
  const std::pair<std::string, const char*> cases[] = {
      {std::string("\xFF\xD8\xFF\xE0", 4), "JPEG"},
      {std::string("\x89PNG\r\n\x1A\n", 8), "PNG"},
      {"GIF89a", "GIF"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP"},
      {std::string("II*\0", 4), "TIFF"},
      {std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18), "BMP"},
      {std::string("\0\0\1\0\1\0", 6), "ICO"},
      {std::string("\xFF\x0A", 2), "JPEG XL"},
  };
  for (const auto& [bytes, name] : cases) {
    SCOPED_TRACE(name);
    const DecoderInfo* decoder =
        Quarlo::Imaging::RecognizeDecoder({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(FormatName(*decoder), name);
  }
  const std::string text = "hello, world";
  EXPECT_EQ(Quarlo::Imaging::RecognizeDecoder({reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
            nullptr);
}

TEST(FileKindsTest, EveryInstalledDecoderContributesItsExtensions) {
  for (const DecoderInfo& decoder : Quarlo::Imaging::InstalledDecoders()) {
    // Each decoder's own list is run through the builder, and every extension it yields must be
    // accepted by IsPictureName.
    std::vector<std::string> own = BuildPictureExtensions({decoder.extensions});
    for (const std::string& extension : own) {
      SCOPED_TRACE(extension);
      EXPECT_TRUE(IsPictureName("x." + extension));
    }
  }
}

}  // namespace
