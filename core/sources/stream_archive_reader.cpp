/*
 * Reads archives through a forward-only decoding stream. Opening lists every header once and
 * records the entries; reading an entry means walking a stream, from the start or from where it
 * stopped, until that entry. Several cursors, each a stream plus the number of headers it has
 * passed, let reads continue from nearby positions: a cursor is taken under mutex_, decoding runs
 * unlocked, and the cursor is handed back with a notification. Decoded entries, both requested
 * ones and ones passed on the way, go into kept_, a cache bounded by kStreamKeptBudget that drops
 * the least recently used; passes_ counts every stream opening.
 */
#include "core/sources/stream_archive_reader.h"

#include <algorithm>

#include "core/sources/byte_source.h"
#include "platform/archive/archive_stream.h"

namespace Quarlo::View {

namespace {

using Platform::StreamStatus;

// An entry larger than this share of the budget is never kept: it would push out many pages.
constexpr uint64_t kLargestKeptShare = 4;

// End during a listing or a content read counts as damage, like Damaged; the listing flag picks
// between the header and the entry variants.
StreamDetail DetailOf(StreamStatus status, bool listing) {
  switch (status) {
    case StreamStatus::Ok:
      return StreamDetail::None;
    case StreamStatus::NotArchive:
      return StreamDetail::NotArchive;
    case StreamStatus::Encrypted:
      return listing ? StreamDetail::HeadersEncrypted : StreamDetail::EntryEncrypted;
    case StreamStatus::Unsupported:
      return StreamDetail::Unsupported;
    case StreamStatus::TooLarge:
      return StreamDetail::EntryTooLarge;
    case StreamStatus::End:
    case StreamStatus::Damaged:
      break;
  }
  return listing ? StreamDetail::ListingDamaged : StreamDetail::ContentDamaged;
}

StreamArchiveEntry EntryOf(Platform::StreamEntry header) {
  // Backslash separators become "/", so entry names match the "/" convention the rest of the list
  // uses.
  std::replace(header.name.begin(), header.name.end(), '\\', '/');
  return {std::move(header.name), header.size,      header.sizeKnown,
          header.isFile,          header.encrypted, header.modified};
}

// Only name, size and kind are compared; a mismatch while decoding is reported as ArchiveChanged.
bool SameEntry(const StreamArchiveEntry& listed, const Platform::StreamEntry& header) {
  const StreamArchiveEntry met = EntryOf(header);
  return met.name == listed.name && met.size == listed.size && met.isFile == listed.isFile;
}

}  // namespace

ZipStatus ZipStatusOf(StreamDetail detail) {
  switch (detail) {
    case StreamDetail::None:
      return ZipStatus::Ok;
    case StreamDetail::FileUnreadable:
    case StreamDetail::NoSuchEntry:
      return ZipStatus::CannotRead;
    case StreamDetail::NotArchive:
      return ZipStatus::NotZip;
    case StreamDetail::HeadersEncrypted:
    case StreamDetail::EntryEncrypted:
      return ZipStatus::Encrypted;
    case StreamDetail::Unsupported:
      return ZipStatus::UnsupportedMethod;
    case StreamDetail::ListingDamaged:
    case StreamDetail::ContentDamaged:
    case StreamDetail::ArchiveChanged:
      return ZipStatus::Damaged;
    case StreamDetail::TooManyEntries:
    case StreamDetail::EntryTooLarge:
    case StreamDetail::ImpossibleRatio:
      return ZipStatus::TooLarge;
  }
  // Reached only for a value outside the enumerators.
  return ZipStatus::Damaged;
}

StreamArchiveReader::StreamArchiveReader() = default;

StreamArchiveReader::~StreamArchiveReader() = default;

ZipStatus StreamArchiveReader::Open(const std::string& path, const KeepWhileListing& keep) {
  // The path is also given to the input as its file path; OpenSource leaves that empty.
  return ZipStatusOf(OpenInput(OpenFileByteSource(path), path, path, keep));
}

StreamDetail StreamArchiveReader::OpenSource(std::unique_ptr<ByteSource> source, const std::string& path,
                                             const KeepWhileListing& keep) {
  return OpenInput(std::move(source), path, {}, keep);
}

StreamDetail StreamArchiveReader::OpenInput(std::unique_ptr<ByteSource> source, const std::string& path,
                                            const std::string& filePath, const KeepWhileListing& keep) {
  // Closing first lets a reader be reopened without carrying over the entries or cache of a
  // previous archive.
  Close();
  if (!source) return StreamDetail::FileUnreadable;
  source_ = std::move(source);
  path_ = path;
  input_ = std::make_unique<Platform::ArchiveInput>();
  input_->size = source_->Size();
  input_->readAt = [source = source_](uint64_t offset, std::span<uint8_t> out) {
    return source->ReadAt(offset, out);
  };
  input_->path = filePath;
  const StreamDetail detail = Walk(cursors_[0], keep);
  // A failed listing leaves the reader closed rather than holding a partial entry table.
  if (detail != StreamDetail::None) Close();
  return detail;
}

void StreamArchiveReader::Close() {
  std::lock_guard lock(mutex_);
  for (Cursor& cursor : cursors_) cursor = {};
  kept_.clear();
  keptBytes_ = 0;
  passes_ = 0;
  entries_.clear();
  input_.reset();
  source_.reset();
  path_.clear();
}

StreamDetail StreamArchiveReader::Walk(Cursor& cursor, const KeepWhileListing& keep) {
  if (StreamDetail detail = Restart(cursor, true); detail != StreamDetail::None) return detail;
  uint64_t nameBytes = 0;
  std::vector<uint64_t> wanted;
  Platform::StreamEntry header;
  while (true) {
    const StreamStatus status = cursor.stream->Next(header);
    if (status == StreamStatus::End) break;
    if (status != StreamStatus::Ok) return DetailOf(status, true);
    nameBytes += header.name.size();
    // The count is checked before the push, so at most kStreamMaxEntries entries are recorded; the
    // name bytes include every name met.
    if (entries_.size() >= kStreamMaxEntries || nameBytes > kStreamMaxNameBytes) {
      return StreamDetail::TooManyEntries;
    }
    entries_.push_back(EntryOf(std::move(header)));
    // next tracks how many headers this cursor has passed; a later Decode uses it to decide
    // whether it can continue forward.
    cursor.next = entries_.size();
    const StreamArchiveEntry& entry = entries_.back();
    if (keep && entry.isFile && keep(entry.name)) wanted.push_back(entries_.size() - 1);
  }
  // Read by a reading stream of their own: the listing one only skipped. One that does not read is
  // simply not kept; reading it later reports why.
  for (uint64_t index : wanted) {
    std::vector<uint8_t> bytes;
    // Cursor 1 reads the wanted entries, so cursor 0 stays where the listing left it.
    if (CheckEntry(entries_[index]) == StreamDetail::None &&
        Decode(cursors_[1], index, bytes) == StreamDetail::None) {
      Keep(index, bytes, true);
    }
  }
  return StreamDetail::None;
}

StreamDetail StreamArchiveReader::Restart(Cursor& cursor, bool listing) {
  cursor.stream.reset();
  cursor.next = 0;
  {
    std::lock_guard lock(mutex_);
    // Counted under mutex_ because Passes reads it under the same lock.
    ++passes_;
  }
  StreamStatus status = StreamStatus::Damaged;
  const Platform::StreamUse use = listing ? Platform::StreamUse::List : Platform::StreamUse::Read;
  cursor.stream = Platform::OpenArchiveStream(*input_, use, status);
  if (cursor.stream) return StreamDetail::None;
  // The archive read at open; failing now means it changed on disk.
  return listing ? DetailOf(status, true) : StreamDetail::ArchiveChanged;
}

StreamDetail StreamArchiveReader::CheckEntry(const StreamArchiveEntry& entry) const {
  if (!entry.isFile) return StreamDetail::NoSuchEntry;
  if (entry.encrypted) return StreamDetail::EntryEncrypted;
  if (entry.sizeKnown && entry.size > kZipMaxEntryUncompressed) return StreamDetail::EntryTooLarge;
  // A declared size above what the archive could expand to is refused before any decoding.
  if (entry.sizeKnown && entry.size > ContentLimit()) return StreamDetail::ImpossibleRatio;
  return StreamDetail::None;
}

uint64_t StreamArchiveReader::ContentLimit() const {
  const uint64_t archiveSize = std::max<uint64_t>(input_->size, 1);
  // Checking against the quotient first keeps archiveSize * kStreamMaxExpansion from overflowing;
  // an empty input counts as one byte, so it still allows kStreamMaxExpansion bytes.
  const uint64_t expanded = archiveSize > kZipMaxEntryUncompressed / kStreamMaxExpansion
                                ? kZipMaxEntryUncompressed
                                : archiveSize * kStreamMaxExpansion;
  return std::min(expanded, kZipMaxEntryUncompressed);
}

StreamDetail StreamArchiveReader::ReadCurrent(Platform::ArchiveStream& stream,
                                              const StreamArchiveEntry& entry, std::vector<uint8_t>& out) {
  const StreamStatus status = stream.Read(ContentLimit(), out);
  // Without a declared size, only the ratio limit bounded the read, so going past it is reported
  // as ImpossibleRatio rather than EntryTooLarge.
  if (status == StreamStatus::TooLarge && !entry.sizeKnown) return StreamDetail::ImpossibleRatio;
  return DetailOf(status, false);
}

std::vector<ArchiveFile> StreamArchiveReader::Files() const {
  std::vector<ArchiveFile> files;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const StreamArchiveEntry& entry = entries_[i];
    // The index is the position in entries_, directories included, so it is the index ReadEntry
    // expects.
    if (entry.isFile) files.push_back({i, entry.name, entry.size, entry.modified});
  }
  return files;
}

ZipStatus StreamArchiveReader::ReadEntry(uint64_t index, std::vector<uint8_t>& bytes) {
  return ZipStatusOf(ReadEntryDetail(index, bytes));
}

StreamDetail StreamArchiveReader::ReadEntryDetail(uint64_t index, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!input_ || index >= entries_.size()) return StreamDetail::NoSuchEntry;
  if (StreamDetail detail = CheckEntry(entries_[index]); detail != StreamDetail::None) return detail;
  std::unique_lock lock(mutex_);
  // A kept copy answers without touching any stream.
  if (TakeKept(index, bytes)) return StreamDetail::None;
  Cursor& cursor = TakeCursor(lock, index);
  // Another thread may have decoded the entry while this one waited for a cursor.
  StreamDetail detail = TakeKept(index, bytes) ? StreamDetail::None : StreamDetail::NoSuchEntry;
  if (detail != StreamDetail::None) {
    // The lock is released while decoding, so other readers can take other cursors or hit the
    // cache.
    lock.unlock();
    detail = Decode(cursor, index, bytes);
    lock.lock();
    if (detail == StreamDetail::None) KeepLocked(index, bytes, true);
  }
  cursor.busy = false;
  lock.unlock();
  cursorFreed_.notify_one();
  // On failure the caller gets no partial bytes.
  if (detail != StreamDetail::None) bytes.clear();
  return detail;
}

StreamArchiveReader::Cursor& StreamArchiveReader::TakeCursor(std::unique_lock<std::mutex>& lock,
                                                             uint64_t index) {
  // Best: the free cursor standing nearest before the entry. Else a free one starts again, preferably
  // one that stands nowhere yet, so that a placed cursor keeps its place for the other lane.
  auto rank = [index](const Cursor& cursor) -> uint64_t {
    // Rank 2 + next prefers the placed cursor nearest before the entry. An unplaced cursor (rank
    // 1) beats one already past the entry (rank 0), which would have to restart and lose its
    // place. For index 10, with cursors at next 4 and 12, the ranks are 6 and 0, so the first one
    // continues forward.
    if (cursor.stream && cursor.next <= index) return 2 + cursor.next;
    return cursor.stream ? 0 : 1;
  };
  while (true) {
    Cursor* best = nullptr;
    for (Cursor& cursor : cursors_) {
      // The strict comparison keeps the first of equally ranked cursors.
      if (!cursor.busy && (!best || rank(cursor) > rank(*best))) best = &cursor;
    }
    if (best) {
      best->busy = true;
      return *best;
    }
    // Waits, with mutex_ released, until ReadEntryDetail frees a cursor.
    cursorFreed_.wait(lock);
  }
}

StreamDetail StreamArchiveReader::Decode(Cursor& cursor, uint64_t index, std::vector<uint8_t>& bytes) {
  // The stream only moves forward, so a cursor that has no stream, or is already past the entry,
  // starts again.
  if (!cursor.stream || cursor.next > index) {
    if (StreamDetail detail = Restart(cursor, false); detail != StreamDetail::None) return detail;
  }
  Platform::StreamEntry header;
  while (true) {
    const StreamStatus status = cursor.stream->Next(header);
    const uint64_t at = cursor.next++;
    // Ok with a different header, or an early End, means the archive no longer matches the
    // listing. Either way the stream is dropped, so this cursor restarts on its next use.
    if (status != StreamStatus::Ok || !SameEntry(entries_[at], header)) {
      cursor.stream.reset();
      return status == StreamStatus::Ok || status == StreamStatus::End ? StreamDetail::ArchiveChanged
                                                                       : DetailOf(status, false);
    }
    if (at == index) break;
    // A solid archive decodes this entry to get past it anyway: keeping it makes paging back free. The
    // entries just before the one wanted are the next pages when the reader pages back, so they may
    // push out older ones; the others only fill room that is free.
    const bool nearTarget = at + kStreamBackWindow >= index;
    // Entries not worth keeping are not read out; the next call to Next moves past them.
    if (!WorthKeeping(at, nearTarget)) continue;
    std::vector<uint8_t> passed;
    if (StreamDetail detail = ReadCurrent(*cursor.stream, entries_[at], passed);
        detail != StreamDetail::None) {
      cursor.stream.reset();
      return detail;
    }
    std::lock_guard lock(mutex_);
    KeepLocked(at, passed, nearTarget);
  }
  const StreamDetail detail = ReadCurrent(*cursor.stream, entries_[index], bytes);
  // On success the cursor stays just past index, ready for the following page.
  if (detail != StreamDetail::None) cursor.stream.reset();
  return detail;
}

bool StreamArchiveReader::WorthKeeping(uint64_t index, bool evict) const {
  const StreamArchiveEntry& entry = entries_[index];
  // Unreadable entries and entries of unknown size are not kept, since their cost cannot be judged
  // before decoding.
  if (CheckEntry(entry) != StreamDetail::None || !entry.sizeKnown) return false;
  if (entry.size > kStreamKeptBudget / kLargestKeptShare) return false;
  std::lock_guard lock(mutex_);
  const bool kept =
      std::any_of(kept_.begin(), kept_.end(), [index](const Kept& k) { return k.index == index; });
  // With evict set, KeepLocked makes room later; otherwise the entry must fit in the free budget.
  return !kept && (evict || keptBytes_ + entry.size <= kStreamKeptBudget);
}

// The caller holds mutex_. Updating lastUse marks the entry as recently used, and the bytes are
// copied so that the kept entry stays.
bool StreamArchiveReader::TakeKept(uint64_t index, std::vector<uint8_t>& bytes) {
  for (Kept& kept : kept_) {
    if (kept.index != index) continue;
    kept.lastUse = ++useClock_;
    bytes = kept.bytes;
    return true;
  }
  return false;
}

void StreamArchiveReader::Keep(uint64_t index, const std::vector<uint8_t>& bytes, bool evict) {
  std::lock_guard lock(mutex_);
  KeepLocked(index, bytes, evict);
}

void StreamArchiveReader::KeepLocked(uint64_t index, const std::vector<uint8_t>& bytes, bool evict) {
  if (bytes.size() > kStreamKeptBudget / kLargestKeptShare) return;
  if (std::any_of(kept_.begin(), kept_.end(), [index](const Kept& k) { return k.index == index; })) return;
  if (!evict && keptBytes_ + bytes.size() > kStreamKeptBudget) return;
  // Removes the least recently used entries until the new one fits. For example, with four entries
  // of kStreamKeptBudget / 4 filling the budget, a new entry of kStreamKeptBudget / 8 pushes out
  // only the oldest.
  while (keptBytes_ + bytes.size() > kStreamKeptBudget && !kept_.empty()) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                   [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
    keptBytes_ -= oldest->bytes.size();
    kept_.erase(oldest);
  }
  kept_.push_back({index, ++useClock_, bytes});
  keptBytes_ += bytes.size();
}

// Counts every stream opening: the listing and each restart made to read.
uint64_t StreamArchiveReader::Passes() const {
  std::lock_guard lock(mutex_);
  return passes_;
}

}  // namespace Quarlo::View
