/*
 * Runs a conversion job behind a modal progress dialog, then reports the result. RunWithProgress
 * shows a dialog with a label, a bar and Cancel. It starts a worker thread that calls
 * RunConvertItems and posts every progress update, and finally the completion, back to the
 * user-interface thread through Application::Post. A ProgressView shared by the dialog and the
 * posted closures holds the widget pointers. Clearing its dialog pointer once the modal loop
 * returns turns later posts into no-ops. RunConvertJob reads the job's counters only after the
 * worker is joined, then shows the summary and offers to open the destination folder.
 */
#include "fileops/convert_run.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "core/env_switches.h"
#include "core/paths.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/convert_job.h"
#include "platform/shell/open_folder.h"
#include "widget/application.h"
#include "widget/input/progress_bar.h"
#include "widget/kit/dialog_builder.h"
#include "widget/kit/message_dialogs.h"
#include "widget/stack.h"

namespace Quarlo::View {

namespace {

namespace W = Quarlo::Widget;

constexpr float kProgressWidth = 420;
// Only the worker's final post passes kCompletedResult to EndModal, and RunWithProgress compares
// with it alone, so Cancel or any other way of closing the dialog counts as cancelled.
constexpr int32_t kCompletedResult = 1;
constexpr int32_t kCancelResult = 2;

// What the posted updates reach; the dialog pointer is cleared when the dialog has closed, so that an
// update arriving later does nothing.
struct ProgressView {
  W::Kit::DialogBuilder* dialog = nullptr;
  W::Input::Label* label = nullptr;
  W::Input::ProgressBar* bar = nullptr;
};

void ShowProgress(const ProgressView& view, const ConvertJob& job) {
  if (!view.dialog) return;
  // done is capped at count so the index into items and the fraction stay in range. For example,
  // with 5 items and done 2, the label gets 3, 5 and the name of items[2], and the bar shows 0.4;
  // with done 5, the name is empty and the label still shows 5.
  const uint64_t count = job.items.size(), done = std::min<uint64_t>(job.done.load(), count);
  const std::string name = done < count ? FileNameOf(job.items[done].name) : std::string();
  view.label->SetText(FormatText(TextId::ConvertProgress,
                                 {std::to_string(std::min(done + 1, count)), std::to_string(count), name}));
  // An empty job shows a full bar instead of dividing by zero.
  view.bar->SetValue(count == 0 ? 1.0 : double(done) / double(count));
}

// Runs the worker while the progress dialog is shown; true when the run completed rather than cancelled.
bool RunWithProgress(W::NativeHandle owner, const std::shared_ptr<ConvertJob>& job) {
  W::Kit::DialogBuilder dialog(kProgressWidth);
  auto view = std::make_shared<ProgressView>();
  // The dialog lives on this stack frame, so the pointer stays valid only until it is cleared
  // after RunDialog.
  view->dialog = &dialog;
  view->label = dialog.Content()->AddChild(W::Kit::MakeLabel(std::string(), false));
  view->bar = dialog.Content()->AddChild(std::make_unique<W::Input::ProgressBar>());
  dialog.AddButton(Text(TextId::Cancel), kCancelResult, false, true);
  ShowProgress(*view, *job);
  W::Application& app = W::Application::Instance();
  // The worker holds job and view through shared_ptr copies, so both outlive this function even if
  // a posted closure runs late.
  std::thread worker([job, view, &app] {
    // The callback runs on the worker, and only the posted closure touches the widgets, on the
    // user-interface thread.
    RunConvertItems(*job, [&] { app.Post([job, view] { ShowProgress(*view, *job); }); });
    // Posted once RunConvertItems returns; if Cancel already closed the dialog, view->dialog is
    // null and the post does nothing.
    app.Post([view] {
      if (view->dialog) view->dialog->EndModal(kCompletedResult);
    });
  });
  // Blocks in the modal loop until Cancel or the worker's completion post ends it.
  const int result = dialog.RunDialog(owner, Text(TextId::Converting));
  view->dialog = nullptr;
  // Raised after every run, completed or not; it is the only cancel signal the worker is given.
  job->cancelRequested = true;
  // The worker must be joined before the dialog is destroyed and the counters are read; destroying
  // a joinable std::thread would call std::terminate.
  worker.join();
  return result == kCompletedResult;
}

}  // namespace

std::string SummaryText(const ConvertSummary& s) {
  // Cancellation is checked first, so a cancelled run reports only its converted count even when
  // items failed.
  if (s.cancelled) return FormatText(TextId::ConversionCancelled, {std::to_string(s.converted)});
  if (s.failed > 0)
    return FormatText(TextId::SomeNotConverted,
                      {std::to_string(s.converted), std::to_string(s.failed), s.firstFailure});
  return FormatText(TextId::AllConverted, {std::to_string(s.converted)});
}

void OpenDestinationFolder(const std::string& folder) {
  if (!Env().settingsKey.empty()) return Trace("open " + folder);
  Platform::OpenFolderInFileManager(folder);
}

uint64_t RunConvertJob(W::NativeHandle owner, const std::shared_ptr<ConvertJob>& job) {
  Trace("convert " + std::to_string(job->items.size()) + " to " + job->destination);
  ConvertSummary summary;
  // Only std::system_error is caught, such as std::thread failing to start; the run then shows the
  // error and reports 0 converted without a summary.
  try {
    summary.cancelled = !RunWithProgress(owner, job);
  } catch (const std::system_error& error) {
    W::Kit::ShowMessage(owner, Text(TextId::ConvertTitle), error.what());
    return 0;
  }
  // Safe to read plainly here because RunWithProgress has joined the worker.
  summary.converted = job->converted.load();
  summary.failed = job->failed.load();
  summary.firstFailure = job->FirstFailure();
  Trace("convert done converted=" + std::to_string(summary.converted) +
        " failed=" + std::to_string(summary.failed));
  const W::Kit::MessageKind kind =
      summary.failed > 0 ? W::Kit::MessageKind::Warning : W::Kit::MessageKind::Information;
  const std::string text = SummaryText(summary);
  Trace(std::string("convert summary ") + (kind == W::Kit::MessageKind::Warning ? "warning" : "information") +
        " | " + text);
  // Index 0 is the open-folder button; the default index 1 makes Enter choose Close.
  if (W::Kit::AskChoice(owner, Text(TextId::ConvertTitle), text,
                        {Text(TextId::OpenOutputFolder), Text(TextId::Close)}, 1, kind) == 0)
    OpenDestinationFolder(job->destination);
  // Also returned after a cancel, counting the items converted before it.
  return summary.converted;
}

}  // namespace Quarlo::View
