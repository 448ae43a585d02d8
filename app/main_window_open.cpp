// Opening and closing sources: a path becomes the current list only when it holds pictures; every other
// outcome is reported and leaves the current list as it was. Failures with nothing on screen go to the
// message panel.

#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "app/reading_places.h"
#include "app/recent_sources.h"
#include "app/surfaces/picture_area.h"
#include "core/launch_timeline.h"
#include "core/paths.h"
#include "core/settings/settings.h"
#include "core/sources/archive_open.h"
#include "core/text/strings.h"
#include "core/trace.h"

namespace App {

using Quarlo::View::FormatText;
using Quarlo::View::SourceKind;
using Quarlo::View::Text;
using Quarlo::View::TextId;
using Quarlo::View::Trace;
using Quarlo::View::ZipStatus;

namespace {

// Builds the trace line of an open, giving the item count and start index on success, for example
// "open <path> items=12 start=3".
std::string OpenLine(const std::string& path, const Quarlo::View::OpenedSource& opened) {
  if (!opened.outcome.succeeded) return "open " + path + " failed";
  return "open " + path + " items=" + std::to_string(opened.list.items.size()) +
         " start=" + std::to_string(opened.outcome.startIndex);
}

}  // namespace

// Returns true only when the list was replaced; both failure paths return before any window state
// changes.
bool MainWindow::Open(const std::string& path, const std::string& startEntry) {
  const HostEvent event(*this);
  Quarlo::View::OpenedSource opened = Quarlo::View::OpenSource(path, startEntry);
  const std::string& normalized = opened.path;
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::Listed);
  Trace(OpenLine(normalized, opened));
  if (!opened.outcome.succeeded) {
    ReportOpenFailure(normalized, opened.outcome, std::nullopt);
    return false;
  }
  // An open that succeeded but found no pictures is reported too, with a detail naming an empty
  // archive or an empty folder.
  if (opened.list.items.empty()) {
    ReportOpenFailure(normalized, opened.outcome,
                      opened.list.kind == SourceKind::Archive ? TextId::ArchiveEmpty : TextId::FolderEmpty);
    return false;
  }
  StopSlideshow();
  endCardState_.shown = false;
  // The place in the old list is stored before that list is replaced; a reload skips this.
  if (!reloading_) LeavePlace(settings_, list_, current_);
  list_ = std::move(opened.list);
  book_.Opened(list_, reloading_);
  size_t start = opened.outcome.startIndex;
  // The order chosen in this run applies to every list opened in it.
  if (sort_.key != Quarlo::View::SortKey::Name || sort_.descending) {
    // Resort returns where the start picture landed in the new order.
    start = Quarlo::View::Resort(list_, sort_.key, sort_.descending, start);
  }
  // A remembered place overrides the start only for a plain open: not with a named start entry and
  // not while reloading.
  if (startEntry.empty() && !reloading_) start = ResumeIndex(settings_, list_, normalized).value_or(start);
  cache_->SetList(list_.items, list_.reader, false);
  // The list is known to be non-empty here, so a resumed index past its end is clamped: 40 on a
  // 30-picture list becomes 29.
  current_ = std::min<size_t>(start, list_.items.size() - 1);
  // Archives are remembered by their location, other sources by the normalized path that was
  // opened.
  RememberOpened(settings_, list_.kind == SourceKind::Archive ? list_.location : normalized);
  area_->ListOpened(reloading_);
  Changed(Change::State);
  GoTo(current_);
  return true;
}

void MainWindow::ReportOpenFailure(const std::string& path, const Quarlo::View::OpenOutcome& outcome,
                                   std::optional<TextId> detailId) {
  // The detail is chosen in order: an explicit text, then a path that is neither file nor folder,
  // then an archive status other than Ok; with none of these only the headline shows.
  const std::string headline = FormatText(TextId::CannotOpen, {Quarlo::View::FileNameOf(path)});
  std::string detail;
  if (detailId) {
    detail = Text(*detailId);
  } else if (!Quarlo::View::FileExists(path) && !Quarlo::View::FolderExists(path)) {
    detail = FormatText(TextId::NotFound, {path});
  } else if (outcome.archiveStatus != ZipStatus::Ok) {
    detail = Text(Quarlo::View::ArchiveFailureText(outcome.archiveStatus, outcome.archiveKind));
  }
  // With nothing open, or while reloading, the failure goes to the message panel; a failed reload
  // closes the source first.
  if (!HasList() || reloading_) {
    if (reloading_) CloseSource();
    ShowMessage(headline, detail);
    return;
  }
  // The pictures stay on screen; the failure is told over them.
  ShowOpenFailure(headline, detail);
}

void MainWindow::ShowMessage(const std::string& headline, const std::string& detail) {
  Trace("message " + headline + (detail.empty() ? "" : " | " + detail));
  area_->ShowMessage(headline, detail);
  Changed(Change::State);
}

void MainWindow::ClearMessage() {
  area_->ClearMessage();
  Changed(Change::State);
}

void MainWindow::CloseSource() {
  const HostEvent event(*this);
  StopSlideshow();
  // The place is stored before the list is emptied; afterwards the cache and area hold no list and
  // the index is back at 0.
  LeavePlace(settings_, list_, current_);
  list_ = {};
  book_.Opened(list_, false);
  cache_->SetList({}, nullptr, false);
  current_ = 0;
  endCardState_.shown = false;
  area_->ListOpened(false);
  Changed(Change::State);
}

void MainWindow::Reload() {
  if (!HasList()) return;
  // The flag stays set through Open, so it skips storing and resuming places, and a failure closes
  // the source.
  reloading_ = true;
  if (list_.kind == SourceKind::Archive) {
    const std::string archive = list_.location;
    // An archive reopens at the current entry's name; a folder reopens at the current picture
    // while that file still exists, or else at the folder itself.
    const std::string entry = list_.items[current_].name;
    Open(archive, entry);
  } else {
    const std::string picture = list_.items[current_].path;
    const std::string folder = list_.location;
    Open(Quarlo::View::FileExists(picture) ? picture : folder);
  }
  reloading_ = false;
}

}  // namespace App
