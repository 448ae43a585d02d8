#include "platform/imaging/tiff_exif.h"

#include <libexif/exif-data.h>
#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

namespace Quarlo::Imaging {

namespace {

constexpr uint8_t kExifPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};
// Links to further directories: the ones written here are set by the encoder, the interoperability
// directory is not carried over.
constexpr uint32_t kExifIfdPointer = 0x8769, kGpsIfdPointer = 0x8825, kInteropIfdPointer = 0xA005;

bool IsLink(uint32_t tag) {
  return tag == kExifIfdPointer || tag == kGpsIfdPointer || tag == kInteropIfdPointer;
}

bool HasEntries(ExifData* data, ExifIfd ifd) { return data && data->ifd[ifd] && data->ifd[ifd]->count > 0; }

// Component i of an entry as a number, whatever its EXIF format.
double Component(const ExifEntry& entry, ExifByteOrder order, unsigned i) {
  const unsigned char* at = entry.data + size_t(i) * exif_format_get_size(entry.format);
  switch (entry.format) {
    case EXIF_FORMAT_SHORT:
      return exif_get_short(at, order);
    case EXIF_FORMAT_SSHORT:
      return exif_get_sshort(at, order);
    case EXIF_FORMAT_LONG:
      return exif_get_long(at, order);
    case EXIF_FORMAT_SLONG:
      return exif_get_slong(at, order);
    case EXIF_FORMAT_RATIONAL: {
      const ExifRational r = exif_get_rational(at, order);
      return r.denominator ? double(r.numerator) / r.denominator : 0.0;
    }
    case EXIF_FORMAT_SRATIONAL: {
      const ExifSRational r = exif_get_srational(at, order);
      return r.denominator ? double(r.numerator) / r.denominator : 0.0;
    }
    default:
      return *at;
  }
}

// The entry's components in the form libtiff takes for the field: elements of `size` bytes, floating for
// rational and floating fields, integers otherwise.
std::vector<uint8_t> Elements(const ExifEntry& entry, ExifByteOrder order, const TIFFField* field, int size) {
  const TIFFDataType type = TIFFFieldDataType(field);
  const bool floating =
      type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT || type == TIFF_DOUBLE;
  std::vector<uint8_t> out(size_t(entry.components) * size);
  for (unsigned i = 0; i < entry.components; ++i) {
    const double value = Component(entry, order, i);
    uint8_t* to = out.data() + size_t(i) * size;
    if (floating && size == 4) {
      const float f = float(value);
      std::memcpy(to, &f, 4);
    } else if (floating) {
      std::memcpy(to, &value, 8);
    } else if (size == 1) {
      *to = uint8_t(value);
    } else if (size == 2) {
      const uint16_t v = uint16_t(int32_t(value));
      std::memcpy(to, &v, 2);
    } else if (size == 4) {
      const uint32_t v = uint32_t(int64_t(value));
      std::memcpy(to, &v, 4);
    } else {
      const uint64_t v = uint64_t(value);
      std::memcpy(to, &v, 8);
    }
  }
  return out;
}

// Sets one entry in the directory being built; an entry libtiff has no definition for, or whose data is
// shorter than it claims, is left out.
void SetEntry(TIFF* tiff, const ExifEntry& entry, ExifByteOrder order) {
  if (IsLink(entry.tag) || !entry.data || entry.components == 0) return;
  const uint64_t need = uint64_t(entry.components) * exif_format_get_size(entry.format);
  if (need == 0 || entry.size < need || entry.components > 65535) return;
  const TIFFField* field = TIFFFindField(tiff, entry.tag, TIFF_ANY);
  if (!field) return;
  if (TIFFFieldDataType(field) == TIFF_ASCII) {
    const std::string text(reinterpret_cast<const char*>(entry.data),
                           strnlen(reinterpret_cast<const char*>(entry.data), entry.size));
    TIFFSetField(tiff, entry.tag, text.c_str());
    return;
  }
  const bool raw = entry.format == EXIF_FORMAT_UNDEFINED || entry.format == EXIF_FORMAT_BYTE;
  const int size = TIFFFieldSetGetSize(field);
  std::vector<uint8_t> elements = raw && size == 1
                                      ? std::vector<uint8_t>(entry.data, entry.data + entry.components)
                                      : Elements(entry, order, field, size);
  if (TIFFFieldPassCount(field)) {
    if (TIFFFieldSetGetCountSize(field) == 4)
      TIFFSetField(tiff, entry.tag, uint32_t(entry.components), elements.data());
    else
      TIFFSetField(tiff, entry.tag, int(uint16_t(entry.components)), elements.data());
    return;
  }
  if (TIFFFieldWriteCount(field) > 1 || entry.components > 1) {
    if (int(entry.components) == TIFFFieldWriteCount(field)) TIFFSetField(tiff, entry.tag, elements.data());
    return;
  }
  // One value, passed as C passes it through "...": integers as int, floating values as double.
  const double value = Component(entry, order, 0);
  const TIFFDataType type = TIFFFieldDataType(field);
  if (type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT || type == TIFF_DOUBLE)
    TIFFSetField(tiff, entry.tag, value);
  else if (size == 8)
    TIFFSetField(tiff, entry.tag, uint64_t(value));
  else
    TIFFSetField(tiff, entry.tag, uint32_t(int64_t(value)));
}

// Writes one of the block's directories as a custom directory of the file; its offset in `offset`.
bool WriteDirectory(TIFF* tiff, ExifData* data, ExifIfd ifd, uint64_t& offset) {
  const int created = ifd == EXIF_IFD_GPS ? TIFFCreateGPSDirectory(tiff) : TIFFCreateEXIFDirectory(tiff);
  if (created != 0) return false;
  const ExifByteOrder order = exif_data_get_byte_order(data);
  const ExifContent* content = data->ifd[ifd];
  for (unsigned i = 0; i < content->count; ++i) SetEntry(tiff, *content->entries[i], order);
  const bool written = TIFFWriteCustomDirectory(tiff, &offset) != 0;
  // Writing a custom directory keeps its values; nothing else frees them.
  TIFFFreeDirectory(tiff);
  return written;
}

}  // namespace

TiffExifDirectories::TiffExifDirectories(std::span<const uint8_t> exifBlock) {
  if (exifBlock.empty() || exifBlock.size() > UINT32_MAX - 6) return;
  std::vector<uint8_t> prefixed(kExifPrefix, kExifPrefix + 6);
  if (exifBlock.size() >= 6 && std::memcmp(exifBlock.data(), kExifPrefix, 6) == 0) prefixed.clear();
  prefixed.insert(prefixed.end(), exifBlock.begin(), exifBlock.end());
  data_ = exif_data_new();
  if (!data_) return;
  exif_data_unset_option(data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data_, prefixed.data(), static_cast<unsigned int>(prefixed.size()));
}

TiffExifDirectories::~TiffExifDirectories() {
  if (data_) exif_data_unref(data_);
}

void TiffExifDirectories::ReserveLinks(TIFF* tiff) const {
  if (HasEntries(data_, EXIF_IFD_EXIF)) TIFFSetField(tiff, TIFFTAG_EXIFIFD, uint64_t(0));
  if (HasEntries(data_, EXIF_IFD_GPS)) TIFFSetField(tiff, TIFFTAG_GPSIFD, uint64_t(0));
}

bool TiffExifDirectories::Write(TIFF* tiff) const {
  const bool exif = HasEntries(data_, EXIF_IFD_EXIF), gps = HasEntries(data_, EXIF_IFD_GPS);
  if (!exif && !gps) return true;
  uint64_t exifOffset = 0, gpsOffset = 0;
  if (exif && !WriteDirectory(tiff, data_, EXIF_IFD_EXIF, exifOffset)) return false;
  if (gps && !WriteDirectory(tiff, data_, EXIF_IFD_GPS, gpsOffset)) return false;
  // Back in the picture's directory, the reserved links get their offsets.
  if (!TIFFSetDirectory(tiff, 0)) return false;
  if (exif) TIFFSetField(tiff, TIFFTAG_EXIFIFD, exifOffset);
  if (gps) TIFFSetField(tiff, TIFFTAG_GPSIFD, gpsOffset);
  return TIFFRewriteDirectory(tiff) != 0;
}

}  // namespace Quarlo::Imaging
