#pragma once
// Running a conversion job: the progress dialog while the worker thread converts, then the summary.

#include <cstdint>
#include <memory>
#include <string>

#include "widget/links.h"

namespace Quarlo::View {

struct ConvertJob;

// How a run ended, as the summary tells it.
struct ConvertSummary {
  bool cancelled = false;
  uint64_t converted = 0, failed = 0;
  std::string firstFailure;
};

// The summary's text (strings 174, 175, 176).
std::string SummaryText(const ConvertSummary& summary);

// Converts the job's pictures on a worker thread while a progress dialog with a Cancel button shows
// over owner, then shows the summary with "Open folder". Writes the trace lines "convert N to FOLDER",
// "convert done converted=N failed=M" and "convert summary KIND | TEXT" (KIND "warning" when a picture
// failed, else "information"). Returns the number of pictures converted. Called on the user-interface
// thread; returns once the worker has ended.
uint64_t RunConvertJob(Widget::NativeHandle owner, const std::shared_ptr<ConvertJob>& job);

// Shows folder in the file manager; in test mode writes the trace line "open FOLDER" instead.
void OpenDestinationFolder(const std::string& folder);

}  // namespace Quarlo::View
