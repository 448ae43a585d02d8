#pragma once
// The names converted pictures (and album copies) are written under: the picture's own name with the
// new extension, made unique with " (2)", " (3)", ... when the name is taken and nothing may be replaced.

#include <string>
#include <string_view>

namespace Quarlo::View {

struct ConvertOptions;

// The highest number UniqueName tries.
inline constexpr int kMaxUniqueNumber = 99999;
// A name UniqueName found free may be taken by another program before the file is made there; a few
// fresh looks settle it.
inline constexpr int kFreeNameAttempts = 3;

// A path in folder for name that names nothing yet (no file, folder or link): name itself, else
// "stem (n).ext" for n = 2, 3, ... The extension is the text from the last dot, unless that dot is
// the name's first character. Empty when every number up to kMaxUniqueNumber is taken.
std::string UniqueName(std::string_view folder, std::string_view name);

// The path a picture named itemName (a file or archive entry name; only the text after its last "/" or
// "\\" counts) is converted to in destination: its stem with the format's extension, in the folder as
// it is when replacing, else made unique. Empty when no unique name is left.
std::string TargetPath(std::string_view itemName, std::string_view destination,
                       const ConvertOptions& options);

}  // namespace Quarlo::View
