// GIF: libimagequant picks a 256-colour palette and remaps the picture with error-diffusion dithering;
// giflib writes it. GIF transparency is all or nothing, so pixels below half alpha become the one
// transparent entry and the rest are opaque.

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <memory>

#include "platform/imaging/format_encoders.h"

namespace Quarlo::Imaging {

namespace {

constexpr int kPaletteSize = 256;
constexpr uint8_t kAlphaThreshold = 128;
constexpr float kFullDithering = 1.0f;

struct AttrFree {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageFree {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultFree {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// Turns straight BGRA into what the quantiser takes: RGBA with alpha 0 (and no colour) or 255.
void PrepareForPalette(uint8_t* pixel, size_t count) {
  for (size_t i = 0; i < count; ++i, pixel += 4) {
    std::swap(pixel[0], pixel[2]);
    if (pixel[3] < kAlphaThreshold) {
      pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    } else {
      pixel[3] = 255;
    }
  }
}

int AppendBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

struct Palette {
  ColorMapObject* colours = nullptr;
  int transparent = NO_TRANSPARENT_COLOR;
  ~Palette() { GifFreeMapObject(colours); }
};

// The quantiser's palette padded to 256 entries (GIF wants a power of two); its first entry below half
// alpha is the transparent one.
bool MakePalette(const liq_palette& found, Palette& palette) {
  palette.colours = GifMakeMapObject(kPaletteSize, nullptr);
  if (!palette.colours) return false;
  for (unsigned i = 0; i < found.count && i < unsigned(kPaletteSize); ++i) {
    const liq_color& colour = found.entries[i];
    palette.colours->Colors[i] = {colour.r, colour.g, colour.b};
    if (colour.a < kAlphaThreshold && palette.transparent == NO_TRANSPARENT_COLOR)
      palette.transparent = int(i);
  }
  return true;
}

bool WriteGif(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height, const Palette& palette,
              std::vector<uint8_t>& out) {
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, int(width), int(height), 8, 0, palette.colours) == GIF_OK;
  if (ok && palette.transparent != NO_TRANSPARENT_COLOR) {
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, palette.transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, int(width), int(height), false, nullptr) == GIF_OK;
  for (uint32_t y = 0; ok && y < height; ++y)
    ok =
        EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + size_t(y) * width), int(width)) == GIF_OK;
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

std::vector<uint8_t> EncodeGifFile(uint8_t* bgra, uint32_t width, uint32_t height, bool hasAlpha) {
  const size_t count = size_t(width) * height;
  PrepareForPalette(bgra, count);
  std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), kPaletteSize) != LIQ_OK) return {};
  std::unique_ptr<liq_image, ImageFree> image(
      liq_image_create_rgba(attr.get(), bgra, int(width), int(height), 0));
  if (!image) return {};
  liq_result* quantized = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK) return {};
  std::unique_ptr<liq_result, ResultFree> result(quantized);
  liq_set_dithering_level(result.get(), kFullDithering);
  std::vector<uint8_t> indices(count);
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
    return {};
  Palette palette;
  if (!MakePalette(*liq_get_palette(result.get()), palette)) return {};
  // An opaque picture needs no transparent entry even when the quantiser reports a faint one.
  if (!hasAlpha) palette.transparent = NO_TRANSPARENT_COLOR;
  std::vector<uint8_t> out;
  if (!WriteGif(indices, width, height, palette, out)) return {};
  return out;
}

}  // namespace Quarlo::Imaging
