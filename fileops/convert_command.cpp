// The Convert images command, as the viewer window runs it.

#include "core/paths.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "fileops/convert_dialog.h"
#include "fileops/convert_job.h"
#include "fileops/viewer_link.h"

namespace Quarlo::View {

namespace {

ConvertSource SourceOf(const PictureList& list, size_t current, const Settings& settings) {
  ConvertSource source;
  source.items = list.items;
  source.currentIndex = current;
  source.reader = list.reader;
  source.isArchive = list.kind == SourceKind::Archive;
  source.folder = source.isArchive ? ParentOf(list.location) : list.location;
  source.archivePath = source.isArchive ? list.location : std::string();
  source.decode.applyOrientation = settings.applyOrientation;
  source.decode.colorManage = settings.colorManage;
  return source;
}

}  // namespace

void RunConvertCommand(ViewerLink& viewer) {
  const PictureList* list = viewer.OpenList();
  if (!list || list->items.empty()) return;
  if (viewer.SlideShowRunning()) viewer.StopSlideShow();
  Settings& settings = viewer.SettingsRecord();
  const ConvertSource source = SourceOf(*list, viewer.CurrentIndex(), settings);
  ConvertOptions options = ConvertOptionsOf(settings);
  const uint64_t converted = ShowConvertDialog(viewer.OwnerWindow(), options, source);
  StoreConvertOptions(options, settings);
  // Only the settings dialog speaks of a failed save; the options serve this run either way.
  static_cast<void>(viewer.SaveSettings());
  if (converted > 0 && !source.isArchive) viewer.ReloadFolder();
}

}  // namespace Quarlo::View
