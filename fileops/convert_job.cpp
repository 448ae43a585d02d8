#include "fileops/convert_job.h"

#include <algorithm>
#include <cstring>

#include "core/paths.h"
#include "fileops/file_writing.h"
#include "fileops/target_names.h"
#include "platform/imaging/embedded_metadata.h"
#include "platform/imaging/exif_location.h"
#include "platform/imaging/picture_encoder.h"
#include "platform/imaging/pixel_resize.h"

namespace Quarlo::View {

namespace {

using Imaging::EmbeddedMetadata;

// The first frame's whole pixels, at the size they have: read in place from the picture's first tile
// when it holds them whole (a picture decoded at reduced size holds its pixels there, smaller than the
// picture), or assembled from its tiles (a very wide or tall picture).
struct FramePixels {
  const uint8_t* data = nullptr;  // into the picture's tile, or into assembled
  int64_t width = 0, height = 0;
  PixelBytes assembled;
};

bool FindFirstFrame(const LoadedPicture& picture, FramePixels& out) {
  if (picture.error != LoadError::None || picture.frames.empty() || picture.tiles.empty()) return false;
  const std::vector<PictureTile>& tiles = picture.tiles.front();
  if (tiles.size() == 1 && tiles.front().pixels) {
    const PictureTile& tile = tiles.front();
    out.width = tile.PixelWidth();
    out.height = tile.PixelHeight();
    if (tile.pixels->size() < size_t(out.width) * size_t(out.height) * 4) return false;
    out.data = tile.pixels->data();
    return true;
  }
  out.width = picture.width;
  out.height = picture.height;
  out.assembled.resize(size_t(out.width) * size_t(out.height) * 4);
  for (const PictureTile& tile : tiles) {
    if (!tile.pixels || tile.PixelWidth() != tile.width || tile.x + tile.width > out.width ||
        tile.y + tile.height > out.height)
      return false;
    for (int32_t row = 0; row < tile.height; ++row) {
      const uint8_t* from = tile.pixels->data() + size_t(row) * tile.width * 4;
      std::memcpy(out.assembled.data() + (size_t(tile.y + row) * out.width + tile.x) * 4, from,
                  size_t(tile.width) * 4);
    }
  }
  out.data = out.assembled.data();
  return true;
}

// The pixels the encoder takes: the frame resized to the target straight from where it lies, or, at
// its own size, the frame itself. Empty when memory runs out.
PixelBytes PixelsAtSize(FramePixels&& frame, PixelSize target) {
  if (target.width != frame.width || target.height != frame.height)
    return Imaging::ResizePixels(frame.data, uint32_t(frame.width), uint32_t(frame.height),
                                 uint32_t(target.width), uint32_t(target.height));
  if (!frame.assembled.empty()) return std::move(frame.assembled);
  return PixelBytes(frame.data, frame.data + size_t(frame.width) * size_t(frame.height) * 4);
}

// A copy may be as large as the viewer opens a picture, no larger: resizing by up to 1,000 % could
// otherwise ask for tens of gigabytes.
bool WithinPictureLimit(PixelSize size) {
  return uint64_t(size.width) * uint64_t(size.height) <= kMaxPicturePixels;
}

// The picture's size as the decode pipeline will give it (turned when its orientation is applied).
PixelSize OrientedSize(const EmbeddedMetadata& metadata, const DecodeOptions& decode) {
  const bool turns = decode.applyOrientation && metadata.container != Imaging::ContainerFormat::Webp &&
                     metadata.orientation >= 5;
  return turns ? PixelSize{metadata.height, metadata.width} : PixelSize{metadata.width, metadata.height};
}

// A JPEG shrunk to half or less is decoded at a reduced DCT scale that still covers the target: the
// library's scaled inverse transform, in its accurate form, is a good filter of its own, and the decode
// costs a fraction. The copy is written once, so it needs none of the halved copies drawing uses.
DecodeOptions DecodeOptionsFor(const ConvertJob& job, const EmbeddedMetadata& metadata, PixelSize oriented,
                               PixelSize target) {
  DecodeOptions decode = job.decode;
  decode.frameBytesCap = 0;
  decode.maxWidth = decode.maxHeight = 0;
  decode.preview = false;
  decode.accurateReduction = true;
  decode.halvedCopies = false;
  if (metadata.container == Imaging::ContainerFormat::Jpeg && target.width * 2 <= oriented.width &&
      target.height * 2 <= oriented.height) {
    decode.maxWidth = int32_t(target.width);
    decode.maxHeight = int32_t(target.height);
    decode.preview = true;
  }
  return decode;
}

Imaging::EncodedFormat EncodedFormatOf(ConvertFormat format) {
  return Imaging::EncodedFormat(int32_t(format));
}

// The EXIF block for the copy: its orientation set to 1 when the pixels were turned by it, and without
// the GPS directory when the location is to be removed. A block whose location cannot be told apart
// safely is left out whole: a copy must not carry a place the user asked to remove.
std::vector<uint8_t> ExifForCopy(EmbeddedMetadata& metadata, const ConvertJob& job) {
  std::vector<uint8_t> exif = std::move(metadata.exif);
  const bool turned = job.decode.applyOrientation && metadata.container != Imaging::ContainerFormat::Webp &&
                      metadata.orientation != 1;
  if (turned) Imaging::SetExifOrientation(exif, 1);
  if (job.options.removeLocation && !exif.empty()) {
    const Imaging::ExifLocationStatus status = Imaging::RemoveExifLocation(exif);
    if (status != Imaging::ExifLocationStatus::Removed && status != Imaging::ExifLocationStatus::NoLocation)
      exif.clear();
  }
  return exif;
}

// The profile travels with pixels that still hold the original's values: colour management off, or
// WebP (whose colours the viewer shows as stored). Managed pixels are sRGB already, and a CMYK or grey
// profile never fits the RGB copy.
std::vector<uint8_t> ProfileForCopy(EmbeddedMetadata& metadata, const DecodeOptions& decode) {
  const bool original = !decode.colorManage || metadata.container == Imaging::ContainerFormat::Webp;
  if (!original || metadata.model != Imaging::SampleModel::Rgb) return {};
  return std::move(metadata.icc);
}

// Where the copy of a picture is written, and whether it may replace a file there.
struct Destination {
  std::string path;  // empty when no free numbered name is left
  bool replace = false;
};

// The target name, replaced as the options say, unless that would replace a file the run must keep:
// then, as always without replacing, a numbered name that is free.
Destination DestinationOf(ConvertJob& job, const PictureItem& item) {
  const std::string path = TargetPath(item.name, job.destination, job.options);
  if (!job.options.overwrite || path.empty()) return {path, false};
  if (!job.Kept().Covers(path)) return {path, true};
  return {UniqueName(job.destination, FileNameOf(path)), false};
}

// Writes the copy of item. A free name another program takes before the copy does is looked for again.
bool WriteCopy(ConvertJob& job, const PictureItem& item, std::span<const uint8_t> encoded) {
  if (const std::string& own = item.path.empty() ? job.archivePath : item.path; !own.empty())
    job.Kept().Add(own);
  for (int attempt = 0; attempt < kFreeNameAttempts; ++attempt) {
    const Destination destination = DestinationOf(job, item);
    if (destination.path.empty()) return false;
    const WriteResult written = WriteReplacing(destination.path, encoded, destination.replace);
    if (written.Ok()) {
      job.Kept().Add(destination.path);
      return true;
    }
    if (written.status != WriteStatus::Exists) return false;
  }
  return false;
}

}  // namespace

std::string ConvertJob::FirstFailure() const {
  std::lock_guard lock(mutex_);
  return firstFailure_;
}

void ConvertJob::NoteFailure(const PictureItem& item) {
  std::lock_guard lock(mutex_);
  if (firstFailure_.empty() && failed.load() == 0) firstFailure_ = FileNameOf(item.name);
}

KeptFiles& ConvertJob::Kept() {
  if (kept_) return *kept_;
  kept_.emplace();
  for (const PictureItem& item : items)
    if (!item.path.empty()) kept_->Add(item.path);
  if (!archivePath.empty()) kept_->Add(archivePath);
  return *kept_;
}

std::string ConvertDestination(const ConvertSource& source, const ConvertOptions& options) {
  return options.folder.empty() ? source.folder : options.folder;
}

std::shared_ptr<ConvertJob> MakeConvertJob(const ConvertSource& source, const ConvertOptions& options,
                                           bool allPictures) {
  auto job = std::make_shared<ConvertJob>();
  if (allPictures) {
    job->items = source.items;
  } else if (source.currentIndex < source.items.size()) {
    job->items = {source.items[source.currentIndex]};
  }
  job->reader = source.reader;
  job->decode = source.decode;
  job->decode.maxWidth = job->decode.maxHeight = 0;
  job->decode.frameBytesCap = 0;
  job->options = options;
  job->destination = ConvertDestination(source, options);
  job->archivePath = source.isArchive ? source.archivePath : std::string();
  return job;
}

bool ConvertOne(ConvertJob& job, const PictureItem& item) {
  try {
    const std::vector<uint8_t> bytes = ReadItemBytes(item, job.reader.get());
    if (bytes.empty()) return false;
    EmbeddedMetadata metadata = Imaging::ReadEmbeddedMetadata(bytes);
    const PixelSize oriented = OrientedSize(metadata, job.decode);
    const PixelSize wanted = TargetSize(oriented.width, oriented.height, job.options);
    if (!WithinPictureLimit(wanted)) return false;
    const DecodeOptions decode = DecodeOptionsFor(job, metadata, oriented, wanted);
    PixelSize target;
    PixelBytes pixels;
    {
      PicturePtr picture = LoadPictureBytes(bytes, item.name, decode);
      FramePixels frame;
      if (!FindFirstFrame(*picture, frame)) return false;
      // The header may not have told the size (a damaged or unusual file): the decoded one decides.
      target = metadata.width > 0 ? wanted : TargetSize(frame.width, frame.height, job.options);
      if (!WithinPictureLimit(target)) return false;
      pixels = PixelsAtSize(std::move(frame), target);
      if (pixels.empty()) return false;
    }
    const std::vector<uint8_t> exif = ExifForCopy(metadata, job);
    const std::vector<uint8_t> icc = ProfileForCopy(metadata, job.decode);
    const Imaging::EncodeSettings settings{EncodedFormatOf(job.options.format), job.options.quality,
                                           job.options.lossless, exif, icc};
    const std::vector<uint8_t> encoded =
        Imaging::EncodePicture(std::move(pixels), uint32_t(target.width), uint32_t(target.height), settings);
    if (encoded.empty()) return false;
    return WriteCopy(job, item, encoded);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void RunConvertItems(ConvertJob& job, const std::function<void()>& progress) {
  for (const PictureItem& item : job.items) {
    if (job.cancelRequested.load()) break;
    if (ConvertOne(job, item)) {
      job.converted.fetch_add(1);
    } else {
      job.NoteFailure(item);
      job.failed.fetch_add(1);
    }
    job.done.fetch_add(1);
    if (progress) progress();
  }
}

}  // namespace Quarlo::View
