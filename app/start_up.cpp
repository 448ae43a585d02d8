// The start-up sequence. The start path's decode is begun on the cache's loader thread before the
// windowing system opens, so the decode overlaps the toolkit's start; nothing else runs before the window
// is up. A later start hands its request over without opening the windowing system at all.

#include "app/start_up.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/about_dialog.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/program_version.h"
#include "app/screenshot_run.h"
#include "app/viewer_window.h"
#include "app/window_failure.h"
#include "core/env_switches.h"
#include "core/launch_timeline.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/installer_actions.h"
#include "platform/memory_return.h"
#include "usage/usage_stats.h"
#include "widget/application.h"
#include "widget/finger_feed.h"
#include "widget/kit/message_dialogs.h"
#include "widget/kit/single_instance.h"

namespace App {

using Quarlo::View::Env;
using Quarlo::Widget::Application;
using Quarlo::Widget::Kit::SingleInstance;

namespace {

int Delivered(bool delivered) { return delivered ? kExitSucceeded : kExitFailed; }

// A later start of the same identity: the running instance takes the request. Nothing when a path or
// "show" request was not taken (or SingleWindow is off): this start then opens a window of its own.
std::optional<int> Forward(SingleInstance& link, const CommandLine& line) {
  if (line.quit) return Delivered(link.Send({"quit", {}}, kForwardTimeoutMs));
  if (!line.command.empty()) return Delivered(link.Send({"command:" + line.command, {}}, kForwardTimeoutMs));
  if (!Quarlo::View::Settings::Load().singleWindow) return std::nullopt;
  // The desktop launched this start and waits for a window to appear: the running one appears for it.
  const Quarlo::Widget::Kit::InstanceMessage request{
      line.path.empty() ? std::string("show") : "open:" + line.path,
      Quarlo::Widget::Kit::ActivationTokenOfThisStart()};
  if (link.Send(request, kForwardTimeoutMs)) return kExitSucceeded;
  return std::nullopt;
}

Quarlo::Widget::AppOptions ToolkitOptions(bool prewarm) {
  Quarlo::Widget::AppOptions options;
  options.prewarm = prewarm;
  options.perMonitorDpi = true;
  options.name = "QuarloView";
  options.frameworkName = "QuarloView";
  options.iconName = "quarloview";
  options.parkWindows = Env().parkWindows;
  return options;
}

struct ToolkitSession {
  ToolkitSession() = default;
  ToolkitSession(const ToolkitSession&) = delete;
  ToolkitSession& operator=(const ToolkitSession&) = delete;
  ~ToolkitSession() { Application::Instance().Finish(); }
};

// The usage client of a full start: started outside test mode (a build without a deployment never starts
// it), and flushed for at most 1500 ms when the run ends, after the window is gone and before the link.
struct UsageSession {
  UsageSession() {
    if (Env().settingsKey.empty()) {
      Quarlo::Usage::StartBuiltInUsageStats("QuarloView", kProgramVersion, Quarlo::View::SettingsKeyPath());
    }
  }
  UsageSession(const UsageSession&) = delete;
  UsageSession& operator=(const UsageSession&) = delete;
  ~UsageSession() { Quarlo::Usage::FlushUsageStats(Quarlo::Usage::kUsageFlushTimeout); }
};

// Test mode: the end-to-end tests' touchpad and touch-screen input. "fingers ready" tells the test it may
// write, and each line handed over is traced ("fingers pinch begin 1 200 150"), so that the test knows
// when the window has seen it.
void StartFingers(const Quarlo::Widget::Window& window) {
  const bool started = Quarlo::Widget::StartFingerFeed(
      Env().fingers, window.Handle(),
      [](const std::string& line) { Quarlo::View::Trace("fingers " + line); });
  Quarlo::View::Trace(started ? "fingers ready" : "fingers unavailable");
}

}  // namespace

int RunStart(const CommandLine& line) {
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::Main);
  if (!line.installerAction.empty()) {
    return Quarlo::View::RunInstallerAction(line.installerAction) ? kExitSucceeded : kExitFailed;
  }
  const bool automation = line.quit || !line.command.empty();
  if (automation && Env().settingsKey.empty()) return kExitFailed;
  const bool shots = !Env().shots.empty();

  // Destroyed last: the lock marks this process for its whole life, shutdown included.
  SingleInstance link(Quarlo::View::InstanceIdentity());
  if (!link.IsPrimary() && !shots) {
    if (const std::optional<int> forwarded = Forward(link, line)) return *forwarded;
  } else if (automation) {
    return kExitFailed;
  }

  Quarlo::Platform::ReturnLargeBlocksAtOnce();
  const UsageSession usage;
  Program program;
  MainWindow& window = program.Window();
  if (!shots && !line.path.empty()) window.Open(line.path);

  // Ends the toolkit's background work on every way out below, while the libraries are still whole.
  const ToolkitSession toolkit;
  // A second window of an identity that is already served does not pre-warm the drawing on threads.
  if (!Application::Instance().Initialize(ToolkitOptions(link.IsPrimary()))) {
    std::fprintf(stderr, "quarloview: cannot open the display\n");
    return kExitFailed;
  }
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::DisplayOpen);
  if (!window.Create()) return ReportWindowNotCreated(shots);
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::WindowCreated);
  if (!shots) window.Show();
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::WindowShown);
  Quarlo::View::Trace("started");
  if (!Env().fingers.empty()) StartFingers(*window.Window());
  if (shots) return RunScreenshots(Env().shots, line.path, window) ? kExitSucceeded : kExitShotsFailed;
  if (link.IsPrimary())
    link.SetOnCommand(
        [&program](const Quarlo::Widget::Kit::InstanceMessage& message) { program.OnCommand(message); });
  return Application::Instance().Run();
}

}  // namespace App
