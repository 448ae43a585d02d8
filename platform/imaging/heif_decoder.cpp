/*
 * Decodes HEIF-family pictures through libheif, which is opened at run time and bound into a table
 * of function pointers on first use. OpenHeifDecoder checks that the library is present;
 * HeifDecoder::Open then reads the container from the caller's bytes without copying them, takes
 * the primary image handle and fills the header with size, alpha, bit depth, colour profile and
 * EXIF. Decode later asks libheif for 8-bit interleaved RGB or RGBA, and CopyOut rewrites that as
 * premultiplied BGRA. The context and handle live as long as the decoder, so the input bytes must
 * outlive it too.
 */
#include "platform/imaging/heif_decoder.h"

#include <libheif/heif.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/imaging/colour.h"
#include "platform/imaging/pixel_ops.h"
#include "platform/shared_library.h"

namespace Quarlo::Imaging {

namespace {

// libheif and its codecs (x265, libde265, dav1d, aom) are loaded by the first HEIF or AVIF file, not
// bound at start: together they cost every launch several milliseconds, and most runs open none.
#define QUARLO_HEIF_FUNCTIONS(X)                      \
  X(heif_init)                                        \
  X(heif_image_handle_get_list_of_metadata_block_IDs) \
  X(heif_image_handle_get_metadata_size)              \
  X(heif_image_handle_get_metadata)                   \
  X(heif_context_alloc)                               \
  X(heif_image_handle_release)                        \
  X(heif_context_free)                                \
  X(heif_context_read_from_memory_without_copy)       \
  X(heif_context_get_primary_image_handle)            \
  X(heif_image_handle_get_width)                      \
  X(heif_image_handle_get_height)                     \
  X(heif_image_handle_has_alpha_channel)              \
  X(heif_image_handle_get_luma_bits_per_pixel)        \
  X(heif_decoding_options_alloc)                      \
  X(heif_decode_image)                                \
  X(heif_decoding_options_free)                       \
  X(heif_image_release)                               \
  X(heif_image_handle_get_color_profile_type)         \
  X(heif_image_handle_get_raw_color_profile_size)     \
  X(heif_image_handle_get_raw_color_profile)          \
  X(heif_image_handle_get_nclx_color_profile)         \
  X(heif_nclx_color_profile_free)                     \
  X(heif_image_get_plane_readonly)                    \
  X(heif_image_get_width)                             \
  X(heif_image_get_height)                            \
  X(heif_image_handle_is_premultiplied_alpha)

// One function pointer per name in the list, typed from the libheif header's own declaration so a
// signature mismatch fails to compile; each stays null until LoadHeif binds it.
struct HeifLibrary {
#define QUARLO_HEIF_DECLARE(name) decltype(&::name) name = nullptr;
  QUARLO_HEIF_FUNCTIONS(QUARLO_HEIF_DECLARE)
#undef QUARLO_HEIF_DECLARE
};

// The macro expands to a chain of "true && BindSymbol(...) && ...", so binding stops at the first
// missing symbol and the whole load fails.
std::optional<HeifLibrary> LoadHeif() {
  void* library = Platform::OpenSharedLibrary(QUARLO_HEIF_SONAME);
  if (library == nullptr) return std::nullopt;
  HeifLibrary heif;
#define QUARLO_HEIF_BIND(name) &&Platform::BindSymbol(library, #name, heif.name)
  const bool bound = true QUARLO_HEIF_FUNCTIONS(QUARLO_HEIF_BIND);
#undef QUARLO_HEIF_BIND
  if (!bound) return std::nullopt;
  heif.heif_init(nullptr);  // loads codec plugins where the library has them; kept for the process
  return heif;
}

// The loaded library, opened once by the first HEIF file; null when it is missing.
const HeifLibrary* LoadedHeif() {
  // A function-local static is initialised once, even with several threads racing. A failed load
  // is cached as nullopt too, so a missing library is never retried.
  static const std::optional<HeifLibrary> heif = LoadHeif();
  return heif ? &*heif : nullptr;
}

// Only reached once OpenHeifDecoder found the library loaded.
const HeifLibrary& Lib() { return *LoadedHeif(); }

// Ok maps to an empty, successful result. Any other error packs code and subcode into one number:
// code 2 with subcode 100 gives 2100. Only allocation failures count as out of memory, and only
// the two unsupported kinds count as unsupported; everything else is treated as a damaged file.
DecodeResult ResultOf(const heif_error& error) {
  if (error.code == heif_error_Ok) return {};
  int32_t code = int32_t(error.code) * 1000 + int32_t(error.subcode);
  switch (error.code) {
    case heif_error_Memory_allocation_error:
      return {DecodeStatus::OutOfMemory, code};
    case heif_error_Unsupported_feature:
    case heif_error_Unsupported_filetype:
      return {DecodeStatus::Unsupported, code};
    default:
      return {DecodeStatus::Damaged, code};
  }
}

// The TIFF-structured part of a HEIF "Exif" item: a 32-bit big-endian offset, then the block.
ExifValues ReadHeifExif(const heif_image_handle* handle) {
  // At most one ID is requested, so only the first Exif block is read.
  heif_item_id id = 0;
  if (Lib().heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return {};
  size_t size = Lib().heif_image_handle_get_metadata_size(handle, id);
  // Fewer than 4 bytes cannot hold even the offset, and this check also keeps the later "size - 4"
  // from wrapping below zero.
  if (size < 4) return {};
  std::vector<uint8_t> data(size);
  if (Lib().heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok) return {};
  uint64_t offset =
      (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
  // The offset counts from just after its own 4 bytes: with bytes 00 00 00 06 and size 12, the
  // TIFF data starts at byte 10 and is 2 bytes long. An offset past the end returns no values.
  if (offset > size - 4) return {};
  ExifValues values = ReadExif(std::span<const uint8_t>(data).subspan(4 + offset));
  // libheif applies the container's rotation and mirroring; the EXIF tag must not turn it again.
  values.orientation.reset();
  return values;
}

// Unspecified primaries are treated like BT.709, so the picture gets no synthesised profile and is
// taken as already sRGB-like.
bool IsBt709(const heif_color_profile_nclx& nclx) {
  return nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
         nclx.color_primaries == heif_color_primaries_unspecified;
}

class HeifDecoder final : public Decoder {
 public:
  // The context may be null if allocation fails; Open reports that case instead of using it.
  explicit HeifDecoder(std::span<const uint8_t> bytes)
      : bytes_(bytes), context_(Lib().heif_context_alloc()) {}
  // The handle comes from the context, so it is released before the context is freed.
  ~HeifDecoder() override {
    if (handle_) Lib().heif_image_handle_release(handle_);
    if (context_) Lib().heif_context_free(context_);
  }

  // Each early return leaves handle_ or context_ for the destructor to release. Sizes of zero or
  // below are treated as damaged before they are cast to unsigned.
  DecodeResult Open() {
    if (!context_) return {DecodeStatus::OutOfMemory, ENOMEM};
    DecodeResult result = ResultOf(
        Lib().heif_context_read_from_memory_without_copy(context_, bytes_.data(), bytes_.size(), nullptr));
    if (!result.Ok()) return result;
    result = ResultOf(Lib().heif_context_get_primary_image_handle(context_, &handle_));
    if (!result.Ok()) return result;
    int width = Lib().heif_image_handle_get_width(handle_),
        height = Lib().heif_image_handle_get_height(handle_);
    if (width <= 0 || height <= 0) return {DecodeStatus::Damaged, 0};
    header_.width = uint32_t(width);
    header_.height = uint32_t(height);
    header_.hasAlpha = Lib().heif_image_handle_has_alpha_channel(handle_);
    // Luma depths below 8, including a negative unknown value, are raised to 8. A 10-bit picture
    // with alpha reports 40 bits per pixel and without alpha 30.
    int bits = std::max(Lib().heif_image_handle_get_luma_bits_per_pixel(handle_), 8);
    header_.bitsPerPixel = uint32_t(bits) * (header_.hasAlpha ? 4 : 3);
    ReadColour();
    header_.exif = ReadHeifExif(handle_);
    return {};
  }

  const PictureHeader& Header() const override { return header_; }

  DecodeResult Decode(const DecodeRequest& request, Bitmap& out) override {
    // Only frame 0 (the primary image) exists for this decoder.
    if (request.frame != 0) return {DecodeStatus::Damaged, 0};
    heif_decoding_options* options = Lib().heif_decoding_options_alloc();
    if (!options) return {DecodeStatus::OutOfMemory, ENOMEM};
    // Deeper samples are reduced to 8 bits, so CopyOut can always read one byte per channel.
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    heif_chroma chroma = header_.hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    DecodeResult result =
        ResultOf(Lib().heif_decode_image(handle_, &image, heif_colorspace_RGB, chroma, options));
    // The options are freed before the result is checked, so they are released on both paths.
    Lib().heif_decoding_options_free(options);
    if (!result.Ok()) return result;
    // The plane read by CopyOut belongs to the image, so the image is released only after copying.
    result = CopyOut(image, out);
    Lib().heif_image_release(image);
    return result;
  }

 private:
  // An embedded ICC profile, of either kind, takes precedence over nclx primaries. A zero size or
  // a failed read leaves the profile empty rather than half-filled.
  void ReadColour() {
    if (Lib().heif_image_handle_get_color_profile_type(handle_) == heif_color_profile_type_prof ||
        Lib().heif_image_handle_get_color_profile_type(handle_) == heif_color_profile_type_rICC) {
      size_t size = Lib().heif_image_handle_get_raw_color_profile_size(handle_);
      header_.iccProfile.resize(size);
      if (size == 0 ||
          Lib().heif_image_handle_get_raw_color_profile(handle_, header_.iccProfile.data()).code !=
              heif_error_Ok) {
        header_.iccProfile.clear();
      }
      return;
    }
    heif_color_profile_nclx* nclx = nullptr;
    const bool read = Lib().heif_image_handle_get_nclx_color_profile(handle_, &nclx).code == heif_error_Ok;
    // Only non-BT.709 primaries get a profile built from their chromaticities;
    // profileFromPrimaries marks that the profile was made here rather than read from the file.
    if (read && nclx && !IsBt709(*nclx)) {
      const double primaries[6] = {nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                   nclx->color_primary_green_x, nclx->color_primary_green_y,
                                   nclx->color_primary_blue_x,  nclx->color_primary_blue_y};
      const double white[2] = {nclx->color_primary_white_x, nclx->color_primary_white_y};
      header_.iccProfile = ProfileFromPrimaries(primaries, white);
      header_.profileFromPrimaries = !header_.iccProfile.empty();
    }
    // Freed whatever the result: a failing call may still have handed over its record.
    if (nclx) Lib().heif_nclx_color_profile_free(nclx);
  }

  // The decoded size is taken from the image, not the header.
  DecodeResult CopyOut(const heif_image* image, Bitmap& out) {
    int stride = 0;
    const uint8_t* plane = Lib().heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    int width = Lib().heif_image_get_width(image, heif_channel_interleaved);
    int height = Lib().heif_image_get_height(image, heif_channel_interleaved);
    const int channels = header_.hasAlpha ? 4 : 3;
    // A stride shorter than one row of samples would make rows overlap: 100 pixels of RGB need a
    // stride of at least 300.
    if (!plane || width <= 0 || height <= 0 || stride < width * channels) return {DecodeStatus::Damaged, 0};
    try {
      out.pixels = AllocatePixels(uint32_t(width), uint32_t(height));
    } catch (const std::bad_alloc&) {
      return {DecodeStatus::OutOfMemory, ENOMEM};
    }
    const bool premultiplied = Lib().heif_image_handle_is_premultiplied_alpha(handle_);
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = plane + size_t(y) * stride;
      uint8_t* row = out.pixels.data() + size_t(y) * width * 4;
      uint8_t* px = row;
      for (int x = 0; x < width; ++x, in += channels, px += 4) {
        // Each pixel is reordered from RGB(A) to BGRA, and RGB pictures get opaque alpha.
        px[0] = in[2], px[1] = in[1], px[2] = in[0], px[3] = channels == 4 ? in[3] : 255;
      }
      // Straight alpha is premultiplied one row at a time, right after that row is written.
      if (channels == 4 && !premultiplied) PremultiplyRow(row, uint32_t(width));
    }
    out.width = uint32_t(width);
    out.height = uint32_t(height);
    return {};
  }

  std::span<const uint8_t> bytes_;
  heif_context* context_;
  heif_image_handle* handle_ = nullptr;
  PictureHeader header_;
};

}  // namespace

// A missing library is reported as Unsupported with ENOENT. On any failure the decoder is dropped
// and null is returned, with the reason left in result.
std::unique_ptr<Decoder> OpenHeifDecoder(std::span<const uint8_t> bytes, DecodeResult& result) {
  if (!LoadedHeif()) {
    result = {DecodeStatus::Unsupported, ENOENT};
    return nullptr;
  }
  auto decoder = std::make_unique<HeifDecoder>(bytes);
  result = decoder->Open();
  if (!result.Ok()) return nullptr;
  return decoder;
}

}  // namespace Quarlo::Imaging
