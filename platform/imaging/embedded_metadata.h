#pragma once
// What a picture file carries beside its pixels that a converted copy keeps: the EXIF block and the
// colour profile, with the facts that decide whether they still fit the converted pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/imaging/decoder.h"
#include "platform/imaging/decoder_registry.h"

namespace Quarlo::Imaging {

struct EmbeddedMetadata {
  bool recognized = false;  // some installed decoder reads the file
  ContainerFormat container = ContainerFormat::Other;
  uint32_t width = 0, height = 0;  // stored size
  SampleModel model = SampleModel::Rgb;
  // The TIFF-structured EXIF block of a JPEG (APP1), PNG (eXIf) or WebP (EXIF chunk); empty otherwise.
  std::vector<uint8_t> exif;
  uint32_t orientation = 1;  // the EXIF orientation (1 to 8), 1 when absent or out of range
  std::vector<uint8_t> icc;  // the embedded profile, empty when none
};

// Reads the header of a picture file held in memory; nothing is decoded. Damaged blocks are left out.
EmbeddedMetadata ReadEmbeddedMetadata(std::span<const uint8_t> file);

// Sets the orientation tag of the first directory of a TIFF-structured EXIF block in place (a
// converted copy whose pixels were already turned must not be turned again). False when the block
// has no such tag or is malformed; the block is then unchanged.
bool SetExifOrientation(std::span<uint8_t> block, uint16_t orientation);

}  // namespace Quarlo::Imaging
