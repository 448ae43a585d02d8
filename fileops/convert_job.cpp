#include "fileops/convert_job.h"

#include <algorithm>
#include <cstring>

#include "core/paths.h"
#include "fileops/file_writing.h"
#include "fileops/target_names.h"
#include "platform/imaging/embedded_metadata.h"
#include "platform/imaging/picture_encoder.h"
#include "platform/imaging/pixel_resize.h"

namespace Quarlo::View {

namespace {

using Imaging::EmbeddedMetadata;

// What was decoded: the first frame's whole pixels, at the size they have.
struct Pixels {
  PixelBytes bytes;
  int64_t width = 0, height = 0;
};

// A whole frame held by the picture's first tile (a picture decoded at reduced size holds its pixels
// there, smaller than the picture) or assembled from its tiles (a very wide or tall picture).
bool TakeFirstFrame(const LoadedPicture& picture, Pixels& out) {
  if (picture.error != LoadError::None || picture.frames.empty() || picture.tiles.empty()) return false;
  const std::vector<PictureTile>& tiles = picture.tiles.front();
  if (tiles.size() == 1 && tiles.front().pixels) {
    const PictureTile& tile = tiles.front();
    out.width = tile.PixelWidth();
    out.height = tile.PixelHeight();
    if (tile.pixels->size() < size_t(out.width) * size_t(out.height) * 4) return false;
    out.bytes.assign(tile.pixels->begin(), tile.pixels->begin() + size_t(out.width) * size_t(out.height) * 4);
    return true;
  }
  out.width = picture.width;
  out.height = picture.height;
  out.bytes.resize(size_t(out.width) * size_t(out.height) * 4);
  for (const PictureTile& tile : tiles) {
    if (!tile.pixels || tile.PixelWidth() != tile.width || tile.x + tile.width > out.width ||
        tile.y + tile.height > out.height)
      return false;
    for (int32_t row = 0; row < tile.height; ++row) {
      const uint8_t* from = tile.pixels->data() + size_t(row) * tile.width * 4;
      std::memcpy(out.bytes.data() + (size_t(tile.y + row) * out.width + tile.x) * 4, from,
                  size_t(tile.width) * 4);
    }
  }
  return true;
}

// The picture's size as the decode pipeline will give it (turned when its orientation is applied).
PixelSize OrientedSize(const EmbeddedMetadata& metadata, const DecodeOptions& decode) {
  const bool turns = decode.applyOrientation && metadata.container != Imaging::ContainerFormat::Webp &&
                     metadata.orientation >= 5;
  return turns ? PixelSize{metadata.height, metadata.width} : PixelSize{metadata.width, metadata.height};
}

// A JPEG shrunk to half or less is decoded at a reduced DCT scale that still covers the target: the
// library's scaled inverse transform is a good filter of its own, and the decode costs a fraction.
DecodeOptions DecodeOptionsFor(const ConvertJob& job, const EmbeddedMetadata& metadata, PixelSize oriented,
                               PixelSize target) {
  DecodeOptions decode = job.decode;
  decode.frameBytesCap = 0;
  decode.maxWidth = decode.maxHeight = 0;
  decode.preview = false;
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

// The EXIF block for the copy: its orientation set to 1 when the pixels were turned by it.
std::vector<uint8_t> ExifForCopy(EmbeddedMetadata& metadata, const DecodeOptions& decode) {
  std::vector<uint8_t> exif = std::move(metadata.exif);
  const bool turned = decode.applyOrientation && metadata.container != Imaging::ContainerFormat::Webp &&
                      metadata.orientation != 1;
  if (turned) Imaging::SetExifOrientation(exif, 1);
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

// The path to write: never one of the files the run reads, whatever replacing says.
std::string WritablePath(const ConvertJob& job, const PictureItem& item) {
  std::string path = TargetPath(item.name, job.destination, job.options);
  if (path.empty()) return path;
  const std::string& source = item.path.empty() ? job.archivePath : item.path;
  if (!source.empty() && (path == source || SameFile(path, source)))
    path = UniqueName(job.destination, FileNameOf(path));
  return path;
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

bool ConvertOne(const ConvertJob& job, const PictureItem& item) {
  try {
    const std::vector<uint8_t> bytes = ReadItemBytes(item, job.reader.get());
    if (bytes.empty()) return false;
    EmbeddedMetadata metadata = Imaging::ReadEmbeddedMetadata(bytes);
    const PixelSize oriented = OrientedSize(metadata, job.decode);
    const PixelSize wanted = TargetSize(oriented.width, oriented.height, job.options);
    const DecodeOptions decode = DecodeOptionsFor(job, metadata, oriented, wanted);
    Pixels pixels;
    {
      PicturePtr picture = LoadPictureBytes(bytes, item.name, decode);
      if (!TakeFirstFrame(*picture, pixels)) return false;
    }
    // The header may not have told the size (a damaged or unusual file): the decoded one decides.
    const PixelSize target =
        metadata.width > 0 ? wanted : TargetSize(pixels.width, pixels.height, job.options);
    if (target.width != pixels.width || target.height != pixels.height) {
      pixels.bytes =
          Imaging::ResizePixels(pixels.bytes.data(), uint32_t(pixels.width), uint32_t(pixels.height),
                                uint32_t(target.width), uint32_t(target.height));
      if (pixels.bytes.empty()) return false;
    }
    const std::vector<uint8_t> exif = ExifForCopy(metadata, job.decode);
    const std::vector<uint8_t> icc = ProfileForCopy(metadata, job.decode);
    const Imaging::EncodeSettings settings{EncodedFormatOf(job.options.format), job.options.quality,
                                           job.options.lossless, exif, icc};
    const std::vector<uint8_t> encoded = Imaging::EncodePicture(
        std::move(pixels.bytes), uint32_t(target.width), uint32_t(target.height), settings);
    if (encoded.empty()) return false;
    const std::string path = WritablePath(job, item);
    return !path.empty() && WriteReplacing(path, encoded, job.options.overwrite).Ok();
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
