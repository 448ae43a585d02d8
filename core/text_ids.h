#pragma once
// Names for the string ids the program's code shows, so that code says Text(TextId::BookmarkAdded) rather
// than Text(48). The numbers are the string table's and never change: stored files, tests and other
// languages' tables rely on them. Ids shown only through a table of their own (command labels, settings
// choices) keep their numbers there.

#include <cstdint>

namespace Quarlo::View {

enum class TextId : int32_t {
  ProgramName = 0,
  WelcomeHint = 5,
  WelcomeDropHint = 6,
  OpenFile = 7,
  OpenFolder = 8,
  Recent = 9,
  ClearList = 10,
  OpenFileTitle = 11,
  OpenFolderTitle = 12,
  PicturesFilter = 13,
  AllFilesFilter = 14,
  CannotOpen = 15,
  NotFound = 16,
  ArchiveDamaged = 17,
  ArchiveMethod = 18,
  FolderEmpty = 19,
  ArchiveEmpty = 20,
  CannotShow = 21,
  CannotRead = 22,
  NoCodec = 23,
  Damaged = 24,
  TooLarge = 25,
  OutOfMemory = 26,
  Encrypted = 27,
  Loading = 28,
  Position = 29,
  ZoomPercent = 30,
  More = 31,
  Fit = 32,
  Layout = 33,
  Sort = 34,
  SortByName = 35,  // then date modified, size and type, in the order of SortKey
  Descending = 39,
  SendToAlbum = 40,
  SettingOn = 41,
  SettingOff = 42,
  FirstImage = 43,
  LastImage = 44,
  NoNextFolder = 45,
  NoPreviousFolder = 46,
  Copied = 47,
  BookmarkAdded = 48,
  SlideshowStarted = 52,
  SlideshowStopped = 53,
  NotInArchive = 56,
  EndCardLast = 58,
  EndCardFirst = 59,
  GoToFirst = 60,
  GoToLast = 61,
  OpenNextFolder = 62,
  OpenPreviousFolder = 63,
  Close = 64,
  ImageInfo = 65,
  Pixels = 69,
  Bits = 72,
  Frames = 83,
  FramesCutShort = 84,
  OrientationApplied = 87,
  NothingOpenInfo = 88,
  Bytes = 89,
  Cancel = 96,
  GoToNumber = 104,
  ImageNumberPrompt = 105,
  Go = 106,
  AlbumFolder = 107,
  KeyboardShortcuts = 123,
  ChangeShortcuts = 124,
  NoShortcut = 127,
  Mouse = 128,
  MouseWheelLine = 129,  // the mouse lines run from here to MouseButtonsLine
  MouseButtonsLine = 132,
  AboutTitle = 133,
  Version = 134,
  AboutText = 135,
  Components = 136,
  FirstComponent = 137,  // the component lines run from here to LastComponent
  LastComponent = 138,
  SettingsNotSaved = 274,
  CannotDrawWindow = 275,
};

// The id offset places after this one, for runs of consecutive texts.
constexpr TextId operator+(TextId id, int offset) {
  return static_cast<TextId>(static_cast<int32_t>(id) + offset);
}

}  // namespace Quarlo::View
