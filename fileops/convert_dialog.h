#pragma once
// The options dialog of the Convert images command, and the whole command's dialogs in turn.

#include <cstdint>
#include <optional>

#include "widget/links.h"

namespace Quarlo::View {

struct ConvertOptions;
struct ConvertSource;

// Asks which pictures to convert and how, editing options. Nothing when cancelled (options are then
// unchanged); otherwise whether every picture of the list was chosen.
std::optional<bool> AskConvertOptions(Widget::NativeHandle owner, ConvertOptions& options,
                                      const ConvertSource& source);

// The options dialog, then the run with its progress and summary. Returns the number of pictures
// converted; 0 at once when the source has no pictures or the dialog was cancelled.
uint64_t ShowConvertDialog(Widget::NativeHandle owner, ConvertOptions& options, const ConvertSource& source);

}  // namespace Quarlo::View
