/*
 * Decodes JPEG XL through libjxl and its thread-runner library, both opened at run time and bound
 * into one table of function pointers on first use. Open runs a decoder over the bytes only until
 * the colour encoding arrives, recording size, alpha, bit depth, orientation and, for anything
 * other than plain sRGB, an ICC profile. Decode runs a fresh decoder to the first full image,
 * writing 8-bit RGBA straight into the bitmap and then swapping it to premultiplied BGRA.
 * Orientation is kept as stored and only reported in the header.
 */
#include "platform/imaging/jxl_decoder.h"

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <cerrno>
#include <optional>

#include "platform/imaging/pixel_ops.h"
#include "platform/shared_library.h"

namespace Quarlo::Imaging {

namespace {

// libjxl (with highway and brotli) is loaded by the first JPEG XL file, not bound at start: it costs every
// launch a few milliseconds, and most runs open none.
#define QUARLO_JXL_FUNCTIONS(X)         \
  X(JxlDecoderCreate)                   \
  X(JxlDecoderDestroy)                  \
  X(JxlDecoderSubscribeEvents)          \
  X(JxlDecoderSetKeepOrientation)       \
  X(JxlDecoderSetInput)                 \
  X(JxlDecoderCloseInput)               \
  X(JxlDecoderSetParallelRunner)        \
  X(JxlDecoderProcessInput)             \
  X(JxlDecoderGetBasicInfo)             \
  X(JxlDecoderGetColorAsEncodedProfile) \
  X(JxlDecoderGetICCProfileSize)        \
  X(JxlDecoderGetColorAsICCProfile)     \
  X(JxlDecoderImageOutBufferSize)       \
  X(JxlDecoderSetImageOutBuffer)

// These four come from the separate thread-runner library and are bound against its handle.
#define QUARLO_JXL_THREADS_FUNCTIONS(X) \
  X(JxlThreadParallelRunner)            \
  X(JxlThreadParallelRunnerCreate)      \
  X(JxlThreadParallelRunnerDestroy)     \
  X(JxlThreadParallelRunnerDefaultNumWorkerThreads)

struct JxlLibrary {
#define QUARLO_JXL_DECLARE(name) decltype(&::name) name = nullptr;
  QUARLO_JXL_FUNCTIONS(QUARLO_JXL_DECLARE)
  QUARLO_JXL_THREADS_FUNCTIONS(QUARLO_JXL_DECLARE)
#undef QUARLO_JXL_DECLARE
};

// Both libraries must open and every symbol in both lists must bind; otherwise the whole load
// fails.
std::optional<JxlLibrary> LoadJxl() {
  void* library = Platform::OpenSharedLibrary(QUARLO_JXL_SONAME);
  void* threads = Platform::OpenSharedLibrary(QUARLO_JXL_THREADS_SONAME);
  if (library == nullptr || threads == nullptr) return std::nullopt;
  JxlLibrary jxl;
#define QUARLO_JXL_BIND(name) &&Platform::BindSymbol(library, #name, jxl.name)
#define QUARLO_JXL_THREADS_BIND(name) &&Platform::BindSymbol(threads, #name, jxl.name)
  const bool bound =
      true QUARLO_JXL_FUNCTIONS(QUARLO_JXL_BIND) QUARLO_JXL_THREADS_FUNCTIONS(QUARLO_JXL_THREADS_BIND);
#undef QUARLO_JXL_THREADS_BIND
#undef QUARLO_JXL_BIND
  if (!bound) return std::nullopt;
  return jxl;
}

// The loaded library, opened once by the first JPEG XL file; null when it is missing.
const JxlLibrary* LoadedJxl() {
  // Initialised once, even with threads racing; a failed load is cached, so it is never retried.
  static const std::optional<JxlLibrary> jxl = LoadJxl();
  return jxl ? &*jxl : nullptr;
}

// Only reached once OpenJxlDecoder found the library loaded.
const JxlLibrary& Lib() { return *LoadedJxl(); }

// Four interleaved 8-bit channels in native byte order, with no row alignment, so rows are exactly
// width × 4 bytes.
constexpr JxlPixelFormat kRgba8 = {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};

struct Session {
  // Created in the member initialiser; a null decoder leaves the constructor doing nothing, and
  // each caller checks it.
  JxlDecoder* decoder = Lib().JxlDecoderCreate(nullptr);
  void* runner = nullptr;

  Session(std::span<const uint8_t> bytes, int events) {
    if (!decoder) return;
    Lib().JxlDecoderSubscribeEvents(decoder, events);
    Lib().JxlDecoderSetKeepOrientation(decoder, JXL_TRUE);
    Lib().JxlDecoderSetInput(decoder, bytes.data(), bytes.size());
    // Closing the input tells libjxl that all bytes are present, so a truncated file ends in a
    // status the loops treat as failure rather than waiting for more.
    Lib().JxlDecoderCloseInput(decoder);
  }
  // The decoder is destroyed before the runner it may still refer to.
  ~Session() {
    if (decoder) Lib().JxlDecoderDestroy(decoder);
    if (runner) Lib().JxlThreadParallelRunnerDestroy(runner);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // If the runner cannot be created, decoding continues on the calling thread.
  void UseThreads() {
    runner =
        Lib().JxlThreadParallelRunnerCreate(nullptr, Lib().JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (runner) Lib().JxlDecoderSetParallelRunner(decoder, Lib().JxlThreadParallelRunner, runner);
  }
};

// Grey needs only D65 and the sRGB transfer curve; RGB must also have sRGB primaries.
bool IsSrgb(const JxlColorEncoding& e) {
  return (e.color_space == JXL_COLOR_SPACE_RGB || e.color_space == JXL_COLOR_SPACE_GRAY) &&
         e.white_point == JXL_WHITE_POINT_D65 && e.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
         (e.color_space == JXL_COLOR_SPACE_GRAY || e.primaries == JXL_PRIMARIES_SRGB);
}

// Every failure is reported as damaged, with the event status then current as the code, not the
// status of the getter that failed.
DecodeResult Failed(JxlDecoderStatus status) { return {DecodeStatus::Damaged, int32_t(status)}; }

class JxlBackend final : public Decoder {
 public:
  explicit JxlBackend(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Basic info arrives before the colour encoding, so by the time the encoding is seen the size is
  // known. If the size is still zero, the file is refused.
  DecodeResult Open() {
    Session s(bytes_, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING);
    if (!s.decoder) return {DecodeStatus::OutOfMemory, ENOMEM};
    for (;;) {
      JxlDecoderStatus status = Lib().JxlDecoderProcessInput(s.decoder);
      if (status == JXL_DEC_BASIC_INFO) {
        JxlBasicInfo info;
        if (Lib().JxlDecoderGetBasicInfo(s.decoder, &info) != JXL_DEC_SUCCESS) return Failed(status);
        TakeBasicInfo(info);
      } else if (status == JXL_DEC_COLOR_ENCODING) {
        // Plain sRGB needs no conversion; anything else is described by an ICC profile.
        JxlColorEncoding encoding;
        if (Lib().JxlDecoderGetColorAsEncodedProfile(s.decoder, &kRgba8, JXL_COLOR_PROFILE_TARGET_DATA,
                                                     &encoding) == JXL_DEC_SUCCESS &&
            IsSrgb(encoding)) {
          return header_.width && header_.height ? DecodeResult{} : Failed(status);
        }
        // If the profile size cannot be read or is zero, the header simply has no profile.
        size_t size = 0;
        if (Lib().JxlDecoderGetICCProfileSize(s.decoder, &kRgba8, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                JXL_DEC_SUCCESS &&
            size > 0) {
          header_.iccProfile.resize(size);
          if (Lib().JxlDecoderGetColorAsICCProfile(s.decoder, &kRgba8, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   header_.iccProfile.data(), size) != JXL_DEC_SUCCESS) {
            header_.iccProfile.clear();
          }
        }
        return header_.width && header_.height ? DecodeResult{} : Failed(status);
      } else {
        return Failed(status);
      }
    }
  }

  const PictureHeader& Header() const override { return header_; }

  DecodeResult Decode(const DecodeRequest& request, Bitmap& out) override {
    if (request.frame != 0) return {DecodeStatus::Damaged, 0};
    Session s(bytes_, JXL_DEC_FULL_IMAGE);
    if (!s.decoder) return {DecodeStatus::OutOfMemory, ENOMEM};
    // Threads are used from 1,048,576 pixels up: 1024 × 1024 qualifies, 1000 × 1000 does not.
    if (uint64_t(header_.width) * header_.height >= 1024 * 1024) s.UseThreads();
    try {
      out.pixels = AllocatePixels(header_.width, header_.height);
    } catch (const std::bad_alloc&) {
      return {DecodeStatus::OutOfMemory, ENOMEM};
    }
    for (;;) {
      JxlDecoderStatus status = Lib().JxlDecoderProcessInput(s.decoder);
      if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
        size_t size = 0;
        // The buffer libjxl wants must match the one already allocated exactly; any mismatch or
        // failure clears the pixels and fails.
        if (Lib().JxlDecoderImageOutBufferSize(s.decoder, &kRgba8, &size) != JXL_DEC_SUCCESS ||
            size != out.pixels.size() ||
            Lib().JxlDecoderSetImageOutBuffer(s.decoder, &kRgba8, out.pixels.data(), size) !=
                JXL_DEC_SUCCESS) {
          out.pixels.clear();
          return Failed(status);
        }
      } else if (status == JXL_DEC_FULL_IMAGE) {
        break;  // the first frame is the picture
      } else {
        out.pixels.clear();
        return Failed(status);
      }
    }
    // Swaps bytes 0 and 2 of every pixel, turning RGBA into BGRA.
    for (size_t i = 0; i < out.pixels.size(); i += 4) std::swap(out.pixels[i], out.pixels[i + 2]);
    out.width = header_.width;
    out.height = header_.height;
    // Straight alpha is premultiplied row by row; alpha that is already premultiplied is left as
    // it is.
    if (header_.hasAlpha && !alphaPremultiplied_) {
      for (uint32_t y = 0; y < out.height; ++y)
        PremultiplyRow(out.pixels.data() + size_t(y) * out.width * 4, out.width);
    }
    return {};
  }

 private:
  // With 8-bit RGB and 8-bit alpha, bitsPerPixel is 8 × 3 + 8 = 32. The orientation is stored as
  // given, because the decoder was told to keep it rather than apply it.
  void TakeBasicInfo(const JxlBasicInfo& info) {
    header_.width = info.xsize;
    header_.height = info.ysize;
    header_.hasAlpha = info.alpha_bits > 0;
    header_.bitsPerPixel = info.bits_per_sample * info.num_color_channels + info.alpha_bits;
    header_.model = info.num_color_channels == 1 ? SampleModel::Gray : SampleModel::Rgb;
    header_.exif.orientation = uint32_t(info.orientation);
    alphaPremultiplied_ = info.alpha_premultiplied;
  }

  std::span<const uint8_t> bytes_;
  PictureHeader header_;
  bool alphaPremultiplied_ = false;
};

}  // namespace

std::unique_ptr<Decoder> OpenJxlDecoder(std::span<const uint8_t> bytes, DecodeResult& result) {
  if (!LoadedJxl()) {
    result = {DecodeStatus::Unsupported, ENOENT};
    return nullptr;
  }
  auto decoder = std::make_unique<JxlBackend>(bytes);
  result = decoder->Open();
  if (!result.Ok()) return nullptr;
  return decoder;
}

}  // namespace Quarlo::Imaging
