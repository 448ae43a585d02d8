#pragma once
// One conversion run: the pictures to convert, how, and where, with the counters the progress dialog
// shows. The user-interface thread creates the job and waits for its worker; the worker converts one
// picture after another with ConvertOne until all are done or a cancel is asked for.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/pictures/loaded_picture.h"
#include "core/sources/picture_list.h"
#include "fileops/convert_options.h"
#include "fileops/kept_files.h"

namespace Quarlo::View {

// What the viewer's Convert command hands over: the open list and where it is.
struct ConvertSource {
  std::vector<PictureItem> items;
  size_t currentIndex = 0;
  std::shared_ptr<ArchiveReader> reader;  // archive sources only
  std::string folder;                     // the folder's path, or the folder that holds the archive
  std::string archivePath;                // the archive's own path; empty for a folder
  bool isArchive = false;
  DecodeOptions decode;  // ApplyOrientation and ColorManage as the settings say
};

struct ConvertJob {
  std::vector<PictureItem> items;
  std::shared_ptr<ArchiveReader> reader;
  DecodeOptions decode;  // no box, no frame budget: animations give their first frame
  ConvertOptions options;
  std::string destination;
  std::string archivePath;  // the archive the items are read from; empty for a folder

  std::atomic<bool> cancelRequested{false};
  std::atomic<uint64_t> done{0}, converted{0}, failed{0};

  // The display name of the first picture that failed; set by the worker before it counts the failure.
  std::string FirstFailure() const;
  void NoteFailure(const PictureItem& item);

  // The files the worker never writes over: the run's own files (each item's, or the archive), taken when
  // it first asks, and each copy it has written since. The worker thread's alone.
  KeptFiles& Kept();

 private:
  mutable std::mutex mutex_;
  std::string firstFailure_;
  std::optional<KeptFiles> kept_;
};

// The job for a source: the current picture only, or every picture of the list.
std::shared_ptr<ConvertJob> MakeConvertJob(const ConvertSource& source, const ConvertOptions& options,
                                           bool allPictures);

// The folder converted pictures go to: the chosen folder, else the list's own.
std::string ConvertDestination(const ConvertSource& source, const ConvertOptions& options);

// Decodes, resizes, encodes and writes one picture; false on any failure, which leaves no file behind.
// The copy never replaces a file the run reads (item's own among them) or a copy it wrote before, even
// with replacing on: it takes the next free numbered name instead. A copy above kMaxPicturePixels fails.
// Called on the worker thread.
bool ConvertOne(ConvertJob& job, const PictureItem& item);

// The worker's loop: each item in order while no cancel was asked for, counting it converted or failed,
// then progress(). Returns when every item is done or after the item in progress when cancelled.
void RunConvertItems(ConvertJob& job, const std::function<void()>& progress);

}  // namespace Quarlo::View
