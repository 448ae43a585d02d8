/*
 * Holds the table that maps each fuzz target's name to its body, the lookup over that table, and
 * the abort that bodies call when an invariant breaks. FuzzTargets hands out the whole table, and
 * FindFuzzTarget scans it for an exact name.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace Quarlo::Fuzz {

namespace {

// Names are compared exactly and the first match wins, so each name must appear only once.
constexpr std::array kTargets = {
    FuzzTarget{"animation", AnimationFuzz},
    FuzzTarget{"bmp_decoder", BmpDecoderFuzz},
    FuzzTarget{"clipboard_image", ClipboardImageFuzz},
    FuzzTarget{"comic_info", ComicInfoFuzz},
    FuzzTarget{"exif_location", ExifLocationFuzz},
    FuzzTarget{"heif_decoder", HeifDecoderFuzz},
    FuzzTarget{"hive_text", HiveTextFuzz},
    FuzzTarget{"ico_decoder", IcoDecoderFuzz},
    FuzzTarget{"jpeg_decoder", JpegDecoderFuzz},
    FuzzTarget{"jxl_decoder", JxlDecoderFuzz},
    FuzzTarget{"load_picture", LoadPictureFuzz},
    FuzzTarget{"picture_metadata", PictureMetadataFuzz},
    FuzzTarget{"png_decoder", PngDecoderFuzz},
    FuzzTarget{"stream_archive", StreamArchiveFuzz},
    FuzzTarget{"stored_bookmark", StoredBookmarkFuzz},
    FuzzTarget{"tiff_decoder", TiffDecoderFuzz},
    FuzzTarget{"webp_decoder", WebpDecoderFuzz},
    FuzzTarget{"zip_reader", ZipReaderFuzz},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  auto found =
      std::find_if(kTargets.begin(), kTargets.end(), [&](const FuzzTarget& t) { return t.name == name; });
  // The pointer refers into the static table, so it stays valid for the life of the program; an
  // unknown name gives null.
  return found == kTargets.end() ? nullptr : &*found;
}

void Violated(std::string_view what) {
  // The %.*s format prints the view by its size, since a string_view need not end in a null byte.
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", int(what.size()), what.data());
  // Aborting, rather than exiting, makes the failure a crash that both libFuzzer and the replay
  // test catch.
  std::abort();
}

}  // namespace Quarlo::Fuzz
