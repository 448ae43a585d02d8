/*
 * Helpers for decoded pictures: building the thumbnail lane's decode options, the single test for
 * whether a picture can be drawn, and diagnostic names for load errors.
 */
#include "core/pictures/loaded_picture.h"

namespace Quarlo::View {

DecodeOptions ThumbnailOptions(const DecodeOptions& options) {
  DecodeOptions thumbnail = options;
  thumbnail.frameBytesCap = 0;
  thumbnail.maxWidth = kThumbnailBox;
  thumbnail.maxHeight = kThumbnailBox;
  // With a box set and preview off, WantsAnimation() is false, so a thumbnail decodes only the
  // first frame of an animation.
  thumbnail.preview = false;
  thumbnail.shownPreview = nullptr;
  return thumbnail;
}

bool IsShowable(const LoadedPicture* picture) {
  return picture && picture->error == LoadError::None && !picture->frames.empty() && picture->width > 0 &&
         picture->height > 0;
}

std::string_view LoadErrorName(LoadError error) {
  switch (error) {
    case LoadError::None:
      return "None";
    case LoadError::CannotRead:
      return "CannotRead";
    case LoadError::NoCodec:
      return "NoCodec";
    case LoadError::Damaged:
      return "Damaged";
    case LoadError::TooLarge:
      return "TooLarge";
    case LoadError::OutOfMemory:
      return "OutOfMemory";
    case LoadError::Encrypted:
      return "Encrypted";
  }
  // An enum value not listed above gets the same name as Damaged.
  return "Damaged";
}

}  // namespace Quarlo::View
