/*
 * Loads a picture from a file, a byte span or an archive entry into a LoadedPicture. The bytes
 * choose the decoder: the WebP signature first, then the registry's signatures, then a .webp name.
 * A decoder yields either a still or composed animation frames; a still may be fitted to the
 * options' box, colour-converted and oriented, and may be kept as a one-tile preview. Every path
 * runs inside Finish, which turns bad_alloc into OutOfMemory, cuts large frames into tiles, may
 * add halved levels and sets the cost. Fail clears frames and format, and Finish then zeroes the
 * size of any failed picture.
 */
#include <cerrno>
#include <cmath>
#include <new>

#include "core/pictures/loaded_picture.h"
#include "core/sources/file_kinds.h"
#include "core/sources/picture_list.h"
#include "core/sources/zip_reader.h"
#include "platform/file_read.h"
#include "platform/imaging/colour.h"
#include "platform/imaging/decoder_registry.h"
#include "platform/imaging/gif_composer.h"
#include "platform/imaging/pixel_ops.h"
#include "platform/imaging/webp_animation.h"
#include "platform/imaging/webp_decoder.h"

namespace Quarlo::View {

namespace {

using Imaging::Bitmap;
using Imaging::ComposedAnimation;
using Imaging::Decoder;
using Imaging::DecodeRequest;
using Imaging::DecodeResult;
using Imaging::DecodeStatus;
using Imaging::PictureHeader;

// Spans shorter than this are never taken for WebP, even when their first 12 bytes match.
constexpr size_t kWebpMinimumBytes = 16;

// Frames and format are cleared, so a failed picture carries no pixels and no format name.
void Fail(LoadedPicture& picture, LoadError error, int32_t code) {
  picture.error = error;
  picture.errorCode = code;
  picture.frames.clear();
  picture.format.clear();
}

// Damaged, and any value not listed, falls through to Damaged.
LoadError ErrorOf(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Ok:
      return LoadError::None;
    case DecodeStatus::Unsupported:
      return LoadError::NoCodec;
    case DecodeStatus::TooLarge:
      return LoadError::TooLarge;
    case DecodeStatus::OutOfMemory:
      return LoadError::OutOfMemory;
    case DecodeStatus::Damaged:
      break;
  }
  return LoadError::Damaged;
}

void Fail(LoadedPicture& picture, const DecodeResult& result) {
  Fail(picture, ErrorOf(result.status), result.code);
}

// Every ZipStatus not listed here counts as damage.
LoadError ErrorOf(ZipStatus status) {
  switch (status) {
    case ZipStatus::CannotRead:
      return LoadError::CannotRead;
    case ZipStatus::Encrypted:
      return LoadError::Encrypted;
    case ZipStatus::UnsupportedMethod:
      return LoadError::NoCodec;
    case ZipStatus::TooLarge:
      return LoadError::TooLarge;
    default:
      return LoadError::Damaged;
  }
}

// Each std::equal compares only the four characters of its literal, never the terminating zero;
// bytes 4 to 7 (the RIFF size) are not checked.
bool HasWebpSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kWebpMinimumBytes && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
         std::equal(bytes.begin() + 8, bytes.begin() + 12, "WEBP");
}

// The sides arrive widened to 64 bits, so the product cannot wrap: 70000 × 70000 gives 4.9e9, not
// a wrapped 32-bit value.
bool TooManyPixels(uint64_t width, uint64_t height) { return width * height > kMaxPicturePixels; }

struct Size2 {
  uint32_t width, height;
};

// The decoded size: the stored size, or fitted into the box when the picture is larger than it. A
// picture that will turn a quarter is fitted so that the turned result fits.
Size2 TargetSize(uint32_t width, uint32_t height, const DecodeOptions& options, bool turned) {
  if (!options.HasBox()) return {width, height};
  // For a turned picture the box is swapped, so that after the quarter turn the result fits the
  // real box.
  double boxWidth = turned ? options.maxHeight : options.maxWidth;
  double boxHeight = turned ? options.maxWidth : options.maxHeight;
  if (width <= boxWidth && height <= boxHeight) return {width, height};
  // The smaller ratio keeps the aspect ratio. For example, 6000×4000 in a 1920×1080 box: min(0.32,
  // 0.27) = 0.27, which gives 1620×1080.
  double scale = std::min(boxWidth / width, boxHeight / height);
  // Sides are rounded to the nearest integer but never drop below 1; a 10000×1 strip in a 100×100
  // box stays 1 pixel tall, not 0.
  auto scaled = [scale](uint32_t side) { return std::max<uint32_t>(1, uint32_t(std::lround(side * scale))); };
  return {scaled(width), scaled(height)};
}

// The pixels become shared and const, so frames and tiles can point at the same buffer.
PixelBuffer Share(PixelBytes&& pixels) { return std::make_shared<const PixelBytes>(std::move(pixels)); }

bool SameSize(Size2 a, Size2 b) { return a.width == b.width && a.height == b.height; }

// A preview's one tile covers the whole picture (full is its size after orientation) with pixels of a
// smaller size; its frame holds no buffer, so nothing takes those pixels for the picture's own.
void TakePreview(PixelBytes&& pixels, Size2 pixelSize, Size2 full, LoadedPicture& picture) {
  picture.preview = true;
  picture.width = int32_t(full.width);
  picture.height = int32_t(full.height);
  // A frame with no pixels still counts for the frames.empty() check in Finish; the tile alone
  // holds the smaller pixels.
  picture.frames.push_back({nullptr, 0});
  picture.tiles.push_back({PictureTile{0,
                                       0,
                                       picture.width,
                                       picture.height,
                                       Share(std::move(pixels)),
                                       {},
                                       int32_t(pixelSize.width),
                                       int32_t(pixelSize.height)}});
}

bool IsSrgbName(const std::string& name) {
  // Any description containing "sRGB" skips the colour transform; the size test adds nothing
  // beyond what find already requires.
  return name.size() >= 4 && name.find("sRGB") != std::string::npos;
}

// Decodes frame 0 of an opened picture as a still: limit, metadata, colour, box, transparency and
// orientation. WebP keeps the stored orientation and colours.
void DecodeStill(Decoder& decoder, const DecodeOptions& options, bool webp, LoadedPicture& picture) {
  const PictureHeader& header = decoder.Header();
  // Both checks run before any field of the picture is set.
  if (header.width == 0 || header.height == 0) return Fail(picture, LoadError::Damaged, 0);
  if (TooManyPixels(header.width, header.height)) return Fail(picture, LoadError::TooLarge, 0);
  picture.sourceWidth = int32_t(header.width);
  picture.sourceHeight = int32_t(header.height);
  picture.bitsPerPixel = int32_t(header.bitsPerPixel);
  picture.metadata = MetadataFromExif(header.exif);
  std::unique_ptr<Imaging::ColourTransform> colour;
  if (webp) {
    // Orientation 1 means WebP is never turned or mirrored below.
    picture.metadata.orientation = 1;
  } else {
    // A profile derived from primaries keeps whatever description MetadataFromExif gave.
    if (!header.profileFromPrimaries)
      picture.metadata.colorProfile = Imaging::ProfileDescription(header.iccProfile);
    // A transform is built only with colour management on, an embedded profile, and a description
    // that does not name sRGB.
    if (options.colorManage && !header.iccProfile.empty() && !IsSrgbName(picture.metadata.colorProfile)) {
      colour = Imaging::ColourTransform::Create(header.iccProfile, header.model);
    }
  }
  // EXIF orientations 5 to 8 swap width and height, which is why TargetSize is told the picture
  // turns.
  const uint32_t orientation = options.applyOrientation ? picture.metadata.orientation : 1;
  const Size2 stored{header.width, header.height};
  Size2 target = TargetSize(header.width, header.height, options, orientation >= 5);
  // A preview's first look aims at half the box: a 1920×1080 box becomes 960×540. Each half is
  // held at 1 or more, so a 1-pixel box stays 1.
  if (options.preview && options.firstLook && !SameSize(target, stored)) {
    DecodeOptions half = options;
    half.maxWidth = std::max(options.maxWidth / 2, 1);
    half.maxHeight = std::max(options.maxHeight / 2, 1);
    target = TargetSize(header.width, header.height, half, orientation >= 5);
  }
  // A preview pays only where reduced decoding is cheap, and one too large for a tile would save little:
  // otherwise the whole picture is decoded at once.
  const bool wantsPreview = options.preview && header.reducesCheaply && !SameSize(target, stored) &&
                            target.width <= uint32_t(kTileSide) && target.height <= uint32_t(kTileSide);
  // When a preview was asked for but is not worthwhile, the full stored size is decoded, so the
  // box is ignored.
  if (options.preview && !wantsPreview) target = stored;
  DecodeRequest request;
  // Minimum sizes are set only when a smaller size is wanted. The decoder may return more than the
  // minimum, and the scale-down below brings the result to the target.
  if (!SameSize(target, stored)) {
    request.minWidth = target.width;
    request.minHeight = target.height;
  }
  request.accurate = options.accurateReduction;
  request.colour = colour.get();
  request.colourManage = options.colorManage;
  request.cancel = options.cancel;
  Bitmap bitmap;
  DecodeResult result = decoder.Decode(request, bitmap);
  if (!result.Ok()) return Fail(picture, result);
  // The buffer must hold width × height × 4 bytes before any pixel step below reads it.
  if (bitmap.width == 0 || bitmap.height == 0 ||
      bitmap.pixels.size() < uint64_t(bitmap.width) * bitmap.height * 4) {
    return Fail(picture, LoadError::Damaged, 0);
  }
  // The transform is applied here only when the decoder did not convert the colours itself, and
  // never for a CMYK sample model.
  if (colour && !bitmap.colourConverted && colour->Model() != Imaging::SampleModel::Cmyk) {
    colour->ApplyBgra(bitmap.pixels.data(), size_t(bitmap.width) * bitmap.height);
  }
  PixelBytes pixels = std::move(bitmap.pixels);
  const Size2 decoded{bitmap.width, bitmap.height};
  // A backend that cannot decode reduced gave the whole picture, which is then kept as it is.
  const bool preview = wantsPreview && decoded.width < stored.width && decoded.height < stored.height;
  const bool covers = decoded.width >= target.width && decoded.height >= target.height;
  // Only a full decode that covers the target but differs from it is scaled down. Otherwise the
  // decoded size becomes the target, as for a preview or for a decode smaller than asked.
  if (!wantsPreview && covers && !SameSize(decoded, target)) {
    pixels = Imaging::ScaleDown(pixels, bitmap.width, bitmap.height, target.width, target.height);
  } else {
    target = decoded;
  }
  // Pixels are scanned for alpha only when the header says alpha exists.
  picture.hasTransparency = header.hasAlpha && Imaging::AnyAlphaBelowOpaque(pixels);
  const bool turned = orientation >= 5 && orientation <= 8;
  // Orientation 1 and values outside 2 to 8 leave the pixels as decoded.
  if (orientation >= 2 && orientation <= 8) {
    pixels = Imaging::Orient(pixels, target.width, target.height, orientation);
    if (turned) std::swap(target.width, target.height);
  }
  // The preview's full size is the stored size, swapped for a turned picture, while its tile keeps
  // the smaller oriented size.
  if (preview)
    return TakePreview(std::move(pixels), target, turned ? Size2{stored.height, stored.width} : stored,
                       picture);
  picture.width = int32_t(target.width);
  picture.height = int32_t(target.height);
  picture.frames.push_back({Share(std::move(pixels)), 0});
}

void TakeAnimation(ComposedAnimation&& animation, int32_t bitsPerPixel, LoadedPicture& picture) {
  switch (animation.status) {
    case Imaging::AnimationStatus::Ok:
      break;
    case Imaging::AnimationStatus::TooLarge:
      return Fail(picture, LoadError::TooLarge, 0);
    case Imaging::AnimationStatus::OutOfMemory:
      // ENOMEM goes into errorCode, matching the OutOfMemory mapping in Finish.
      return Fail(picture, LoadError::OutOfMemory, ENOMEM);
    default:
      return Fail(picture, LoadError::Damaged, 0);
  }
  // An Ok status that composed no frames still counts as damage.
  if (animation.frames.empty()) return Fail(picture, LoadError::Damaged, 0);
  // An animation is never fitted to the box; shown and source sizes are the same.
  picture.width = picture.sourceWidth = int32_t(animation.width);
  picture.height = picture.sourceHeight = int32_t(animation.height);
  picture.bitsPerPixel = bitsPerPixel;
  picture.framesTruncated = animation.truncated;
  picture.hasTransparency = animation.hasTransparency;
  for (Imaging::ComposedFrame& frame : animation.frames)
    picture.frames.push_back({std::move(frame.pixels), frame.delayMs});
}

// WebP always takes the program's own path, still or animated.
void DecodeWebp(std::span<const uint8_t> bytes, const DecodeOptions& options, LoadedPicture& picture) {
  // The check matters for files reached only by a .webp name, which lack the signature.
  if (!HasWebpSignature(bytes)) return Fail(picture, LoadError::Damaged, 0);
  picture.format = "WebP";
  std::span<const uint8_t> still = bytes;
  // An animated WebP is decoded as an animation only when the options want one; otherwise only its
  // first frame is decoded, as a still.
  if (Imaging::IsAnimatedWebp(bytes)) {
    if (options.WantsAnimation()) {
      return TakeAnimation(Imaging::DecodeWebpAnimation(bytes, options.frameBytesCap, options.cancel), 32,
                           picture);
    }
    still = Imaging::FirstWebpFrame(bytes);
    if (still.empty()) return Fail(picture, LoadError::Damaged, 0);
  }
  DecodeResult result;
  std::unique_ptr<Decoder> decoder = Imaging::OpenWebpDecoder(still, result);
  // Of the open failures only OutOfMemory keeps its kind; every other failure counts as damage.
  if (!decoder)
    return Fail(picture,
                result.status == DecodeStatus::OutOfMemory ? LoadError::OutOfMemory : LoadError::Damaged,
                result.code);
  DecodeStill(*decoder, options, true, picture);
}

void DecodeRecognized(const Imaging::DecoderInfo& info, std::span<const uint8_t> bytes,
                      const DecodeOptions& options, LoadedPicture& picture) {
  DecodeResult result;
  std::unique_ptr<Decoder> decoder = Imaging::OpenDecoder(info, bytes, result);
  if (!decoder) return Fail(picture, result);
  // Only a GIF with two or more frames is composed as an animation; every other format and any
  // single-frame GIF is decoded as a still.
  if (info.container == Imaging::ContainerFormat::Gif && decoder->Header().frameCount >= 2 &&
      options.WantsAnimation()) {
    TakeAnimation(Imaging::ComposeGifAnimation(*decoder, options.frameBytesCap, options.cancel), 8, picture);
  } else {
    DecodeStill(*decoder, options, false, picture);
  }
  // The format name is set only on success, because Fail would clear it.
  if (picture.error == LoadError::None) picture.format = FormatName(info);
}

// Chooses the decoder by content: the WebP signature, then the registry's signatures; a name ending
// in .webp sends unrecognised bytes to the WebP path (which reports them damaged).
void DecodeBytes(std::span<const uint8_t> bytes, std::string_view name, const DecodeOptions& options,
                 LoadedPicture& picture) {
  // An empty span is damage, not a missing codec.
  if (bytes.empty()) return Fail(picture, LoadError::Damaged, 0);
  if (HasWebpSignature(bytes)) return DecodeWebp(bytes, options, picture);
  if (const Imaging::DecoderInfo* info = Imaging::RecognizeDecoder(bytes)) {
    return DecodeRecognized(*info, bytes, options, picture);
  }
  // Reached only when no signature matched, so the WebP path reports these bytes as damaged.
  if (ExtensionOf(name) == "webp") return DecodeWebp(bytes, options, picture);
  Fail(picture, LoadError::NoCodec, 0);
}

// Cuts frames wider or taller than the tile threshold into tiles, band by band from the top; smaller
// frames are one tile that shares the frame's buffer.
void MakeTiles(LoadedPicture& picture) {
  // A preview already holds its single tile from TakePreview.
  if (picture.preview) return;  // made with its one tile
  // A frame is cut when either side exceeds the threshold. Tiles are kTileSide squares, with the
  // last column and row narrower: a width of 2.5 × kTileSide gives three columns, the last half a
  // side wide.
  const bool cut = picture.width > kTileThreshold || picture.height > kTileThreshold;
  for (PictureFrame& frame : picture.frames) {
    std::vector<PictureTile>& tiles = picture.tiles.emplace_back();
    if (!cut) {
      // An uncut tile shares the frame's buffer, so no pixels are copied.
      tiles.push_back({0, 0, picture.width, picture.height, frame.pixels, {}});
      continue;
    }
    for (int32_t y = 0; y < picture.height; y += kTileSide) {
      for (int32_t x = 0; x < picture.width; x += kTileSide) {
        int32_t w = std::min(kTileSide, picture.width - x), h = std::min(kTileSide, picture.height - y);
        PixelBytes pixels(size_t(w) * h * 4);
        for (int32_t row = 0; row < h; ++row) {
          // Frames are row-major with 4 bytes per pixel; this points at the tile's top-left pixel
          // in row y + row.
          const uint8_t* from = frame.pixels->data() + (size_t(y + row) * picture.width + x) * 4;
          std::copy(from, from + size_t(w) * 4, pixels.data() + size_t(row) * w * 4);
        }
        tiles.push_back({x, y, w, h, Share(std::move(pixels)), {}});
      }
    }
  }
  if (!cut) return;
  // Once cut, the tiles hold the only copy of the pixels, and tiled marks that the frames' buffers
  // are gone.
  for (PictureFrame& frame : picture.frames) frame.pixels.reset();
  picture.tiled = true;
}

// The bytes of the frames' pixels; a preview's are those of its smaller tile.
uint64_t PixelBytesOf(const LoadedPicture& picture) {
  // Counted from the size rather than from the buffers, so the figure stays the same after
  // MakeTiles has released the frames' pixels.
  if (!picture.preview) return uint64_t(picture.frames.size()) * uint64_t(picture.width) * picture.height * 4;
  uint64_t bytes = 0;
  for (const std::vector<PictureTile>& frame : picture.tiles) {
    for (const PictureTile& tile : frame)
      bytes += uint64_t(tile.PixelWidth()) * uint64_t(tile.PixelHeight()) * 4;
  }
  return bytes;
}

// Tiles and cost once decoding is over; an allocation failure anywhere turns into OutOfMemory.
template <typename Decode>
PicturePtr Finish(std::string key, const DecodeOptions& options, Decode&& decode) {
  auto picture = std::make_shared<LoadedPicture>();
  picture->key = std::move(key);
  try {
    decode(*picture);
    // A decode that reports no error but left no frame is turned into damage.
    if (picture->error == LoadError::None && picture->frames.empty()) Fail(*picture, LoadError::Damaged, 0);
    if (picture->error == LoadError::None) MakeTiles(*picture);
    if (options.halvedCopies) AddLevels(*picture, options.shownPreview.get());
  } catch (const std::bad_alloc&) {
    // MakeTiles may have stopped partway, so partial tiles are dropped before the picture is
    // failed.
    picture->tiles.clear();
    picture->tiled = false;
    Fail(*picture, LoadError::OutOfMemory, ENOMEM);
  }
  // Every picture costs the overhead; pixel and level bytes are added only on success, and a
  // failed picture also gets a zero size.
  picture->cost = kPictureOverheadCost;
  if (picture->error == LoadError::None) {
    picture->cost += PixelBytesOf(*picture) + LevelBytes(*picture);
  } else {
    picture->width = picture->height = 0;
  }
  return picture;
}

// A file of 2 GiB or more gives no system error, which counts as damage.
LoadError ErrorOf(Platform::FileReadStatus status) {
  switch (status) {
    case Platform::FileReadStatus::Ok:
      return LoadError::None;
    case Platform::FileReadStatus::OutOfMemory:
      return LoadError::OutOfMemory;
    case Platform::FileReadStatus::TooLarge:
      return LoadError::Damaged;
    case Platform::FileReadStatus::NotFound:
    case Platform::FileReadStatus::NotRegular:
    case Platform::FileReadStatus::ReadError:
      break;
  }
  return LoadError::CannotRead;
}

PicturePtr LoadFile(const std::string& path, std::string key, const DecodeOptions& options) {
  return Finish(std::move(key), options, [&](LoadedPicture& picture) {
    // The whole file is read into memory before decoding.
    Platform::FileRead read = Platform::ReadWholeFile(path);
    if (!read.Ok()) return Fail(picture, ErrorOf(read.status), read.error);
    DecodeBytes(read.bytes, path, options, picture);
  });
}

}  // namespace

PicturePtr LoadPictureBytes(std::span<const uint8_t> bytes, std::string_view name,
                            const DecodeOptions& options) {
  return Finish(std::string(name), options,
                [&](LoadedPicture& picture) { DecodeBytes(bytes, name, options, picture); });
}

PicturePtr LoadPictureFile(const std::string& path, const DecodeOptions& options) {
  // For a plain file the path serves as the cache key.
  return LoadFile(path, path, options);
}

PicturePtr LoadPicture(const PictureItem& item, ArchiveReader* reader, const DecodeOptions& options,
                       bool thumbnail) {
  // Thumbnail loads swap in ThumbnailOptions, and those options also go to Finish.
  const DecodeOptions effective = thumbnail ? ThumbnailOptions(options) : options;
  // Without an archive reader the item is loaded as a file from its path.
  if (!reader) return LoadFile(item.path, KeyOf(item), effective);
  return Finish(KeyOf(item), effective, [&](LoadedPicture& picture) {
    std::vector<uint8_t> bytes;
    // The entry is read into a local vector, which outlives DecodeBytes because decoding finishes
    // inside this call.
    ZipStatus status = reader->ReadEntry(item.entryIndex, bytes);
    // Archive errors carry code 0, since ZipStatus gives no system code.
    if (status != ZipStatus::Ok) return Fail(picture, ErrorOf(status), 0);
    DecodeBytes(bytes, item.name, effective, picture);
  });
}

}  // namespace Quarlo::View
