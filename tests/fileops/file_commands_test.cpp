// The file commands on the current picture, driven through their dialogs in headless windows with a
// desktop shell that records what it is asked.

#include "fileops/file_commands.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text/strings.h"
#include "fileops/clipboard_picture.h"
#include "fileops/file_test_viewer.h"
#include "fileops/plain_file_system.h"
#include "fileops/shell_operations.h"
#include "support/fixture_pictures.h"
#include "support/headless_file_picker.h"
#include "support/headless_text_services.h"
#include "support/made_pictures.h"
#include "support/special_folders.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "widget/input/text_box.h"

namespace Quarlo::View {
namespace {

using namespace Quarlo::View::Testing;
using Quarlo::Test::TempFolder;

// The trace file and the user's data folder are read once per process, so they are set before anything
// reads them.
struct ProcessFolders {
  // Path of the file the code under test appends its trace lines to. TraceText reads it back, so
  // checks can look for lines such as "renamed <old> -> <new>".
  std::string trace;
  // Folder that XDG_DATA_HOME points at. A wallpaper taken from an archive entry is written to
  // quarloview/Wallpaper.png inside it.
  std::string data;
};

// The process id in the name keeps test processes running at the same time apart. FoldersCleanup
// calls this again at exit and gets the same path, because the process id does not change.
std::string BaseFolder() {
  return std::filesystem::temp_directory_path() / ("file-commands-" + std::to_string(getpid()));
}

// A function-local static is built only on the first call, so the folder and both environment
// variables are set once. SetUp calls this before every test, so they are in place before any
// command runs. Only the data folder is created here; the trace file is left to whatever writes
// it.
const ProcessFolders& Folders() {
  static const ProcessFolders folders = [] {
    const std::string base = BaseFolder();
    std::filesystem::create_directories(base + "/data");
    setenv("QUARLO_VIEW_TRACE", (base + "/trace").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    return ProcessFolders{base + "/trace", base + "/data"};
  }();
  return folders;
}

// Removes the process's folders when the program ends.
struct FoldersCleanup {
  // Runs when the global `cleanup` is destroyed after all tests. The error_code overload reports a
  // missing folder or a failed removal instead of throwing during static destruction.
  ~FoldersCleanup() {
    std::error_code ignored;
    std::filesystem::remove_all(BaseFolder(), ignored);
  }
} cleanup;

// Reads the whole trace file. If the file does not exist yet the stream fails and the result is
// empty, so a trace check fails and prints the empty trace.
std::string TraceText() {
  std::ifstream in(Folders().trace);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a fresh temporary folder, a viewer with no list, and a shell double with an empty
// record of calls.
class FileCommandsTest : public ::testing::Test {
 protected:
  // Resets the state that outlives a single test: English strings so the texts compare, the picker
  // queue and its record, and the clipboard, whose `failing` flag and encoded images would
  // otherwise carry over.
  void SetUp() override {
    Folders();
    SetKoreanStrings(false);
    W::Testing::ResetPickers();
    W::Testing::TestClipboard() = W::Testing::HeadlessClipboard{};
  }

  // A folder of a.jpg, b.jpg, c.jpg opened on b.jpg.
  void OpenFolder() {
    // Each file's content is its own name. A later FileContent check can then tell which original
    // ended up where: after a rename, new.jpg reads "b.jpg".
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.AddFile(name, name);
    viewer.list = OpenSource(folder.Path(), "").list;
    // Index 1 is b.jpg in the a, b, c order the checks expect.
    viewer.current = 1;
  }

  // An archive with two PNG entries, opened on the second.
  void OpenArchive() {
    // Both entries hold the same 4 × 3 PNG. The second keeps an upper-case extension, which the
    // path and album checks expect to survive unchanged.
    const std::vector<uint8_t> png = Quarlo::Test::EncodePng(Quarlo::Test::RgbaImage::Filled(4, 3, 9, 8, 7));
    Quarlo::Test::ZipTestEntry first, second;
    first.name = "pages/page00.png";
    second.name = "pages/page01.PNG";
    first.data = second.data = png;
    archive =
        folder.AddFile("book.cbz", std::span<const uint8_t>(Quarlo::Test::BuildZip({first, second}).bytes));
    viewer.list = OpenSource(archive, "").list;
    // Both entries must be taken as pictures, or index 1 below would not exist.
    ASSERT_EQ(viewer.list.items.size(), 2u);
    viewer.current = 1;
  }

  // Uses the fixture's non-test-mode operations. The test-mode test builds its own ShellOperations
  // and calls RunFileCommand directly.
  void Run(FileCommand command) { RunFileCommand(viewer, command, operations); }

  // What a drop or a second start does while a command's dialog is open: the window opens a list anew
  // (here the folder again, with a.jpg's new neighbour aa.jpg, or another folder), and the old list's
  // items are gone.
  void ReplaceList(bool sameFolder) {
    // With sameFolder the folder is reopened with aa.jpg added. aa.jpg sorts between a.jpg and
    // b.jpg, so b.jpg's index moves from 1 to 2. Otherwise a folder holding only x.jpg is opened
    // and b.jpg is no longer in the list at all.
    const std::string opened = sameFolder ? folder.Path() : folder.AddFolder("elsewhere");
    folder.AddFile(sameFolder ? "aa.jpg" : "elsewhere/x.jpg");
    viewer.list = OpenSource(opened, "").list;
    // Index 0 is either a.jpg or x.jpg. The command under test must not take the new current item
    // as the one it was asked about.
    viewer.current = 0;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const PictureItem& item : viewer.list.items) names.push_back(item.name);
    return names;
  }

  // The fixture's members are destroyed in reverse order, so `operations` goes before the `shell`
  // it refers to.
  TempFolder folder;
  std::string archive;
  TestViewer viewer;
  // Records each desktop request as a string such as "trash <path>" or "open with <path>". Its
  // fields (trashStatus, wallpaperTaken, whileChoosing) set how it answers.
  ShellDouble shell;
  // false means not test mode: requests reach `shell` and are recorded in `calls`, instead of
  // becoming trace lines.
  ShellOperations operations{shell, false};
};

TEST_F(FileCommandsTest, CommandNamesAreTheCatalogueNames) {
  // The lookup matches the enum's names exactly, so the lower-case "delete" finds nothing.
  // "Convert" is not a file command.
  EXPECT_EQ(FileCommandNamed("DeletePermanently"), FileCommand::DeletePermanently);
  EXPECT_EQ(FileCommandNamed("AlbumCopy4"), FileCommand::AlbumCopy4);
  EXPECT_EQ(FileCommandNamed("delete"), std::nullopt);
  EXPECT_EQ(FileCommandNamed("Convert"), std::nullopt);
  // The string overload returns false for a name that is not a file command.
  EXPECT_FALSE(RunFileCommand(viewer, "Next"));
}

TEST_F(FileCommandsTest, WithoutAListNothingHappens) {
  DialogScript script({});
  // Runs every command whose value lies from 0 up to AlbumCopy4, with the list still empty.
  for (int c = 0; c <= int(FileCommand::AlbumCopy4); ++c) Run(FileCommand(c));
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(viewer.notices.empty());
  EXPECT_TRUE(shell.calls.empty());
}

// PressEnter takes the default button, "Move to Trash".
TEST_F(FileCommandsTest, DeleteAsksThenMovesToTheTrashAndThePictureLeavesTheList) {
  OpenFolder();
  viewer.slideShow = true;
  DialogScript script({PressEnter()});
  Run(FileCommand::Delete);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Delete");
  EXPECT_EQ(script.Shown()[0].texts, std::vector<std::string>{"Move ‘b.jpg’ to the Trash?"});
  EXPECT_EQ(script.Shown()[0].defaultButton, "Move to Trash");
  EXPECT_EQ(shell.calls, std::vector<std::string>{"trash " + folder.At("b.jpg")});
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"‘b.jpg’ was moved to the Trash."});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  // After b.jpg at index 1 leaves, current stays 1 and so now shows c.jpg.
  EXPECT_EQ(viewer.current, 1u);
  EXPECT_FALSE(viewer.slideShow);
}

TEST_F(FileCommandsTest, WithoutConfirmationDeleteAsksNothingButDeletePermanentlyStillAsks) {
  OpenFolder();
  viewer.settings.confirmDelete = false;
  DialogScript script({PressEnter()});
  // No confirmation is shown, so the script's single PressEnter is still unused when the permanent
  // delete below asks.
  Run(FileCommand::Delete);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  // Enter on the permanent question is Cancel: the file stays.
  Run(FileCommand::DeletePermanently);
  ASSERT_EQ(script.Shown().size(), 1u);
  // The permanent question's default is Cancel, so the PressEnter answers no.
  EXPECT_EQ(script.Shown()[0].defaultButton, "Cancel");
  // It names c.jpg because after the first delete, index 1 holds c.jpg.
  EXPECT_EQ(
      script.Shown()[0].texts,
      std::vector<std::string>{"Delete ‘c.jpg’ permanently? A permanently deleted file cannot be restored "
                               "from the Trash."});
  EXPECT_TRUE(std::filesystem::exists(folder.At("c.jpg")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
}

TEST_F(FileCommandsTest, DeletePermanentlyRemovesTheFileWhenConfirmed) {
  OpenFolder();
  DialogScript script({ClickButton("Delete permanently")});
  Run(FileCommand::DeletePermanently);
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  // A permanent delete removes the file itself rather than going through the shell, so the shell
  // records nothing.
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"‘b.jpg’ was deleted."});
  // `removed` records the list index that was taken out.
  EXPECT_EQ(viewer.removed, std::vector<size_t>{1});
}

// A disk without a Trash: the file could only go for good, so the permanent question is asked even
// with confirmation off, and Cancel keeps the file.
TEST_F(FileCommandsTest, WithoutATrashTheDeleteAsksBeforeDeletingForGood) {
  OpenFolder();
  viewer.settings.confirmDelete = false;
  // With this status the shell double reports that no Trash is available.
  shell.trashStatus = Platform::TrashStatus::NoTrash;
  {
    DialogScript script({PressEnter()});
    Run(FileCommand::Delete);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].defaultButton, "Cancel");
    EXPECT_TRUE(std::filesystem::exists(folder.At("b.jpg")));
    EXPECT_TRUE(viewer.removed.empty());
  }
  DialogScript script({ClickButton("Delete permanently")});
  Run(FileCommand::Delete);
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"‘b.jpg’ was deleted."});
  EXPECT_EQ(viewer.removed, std::vector<size_t>{1});
}

// The list may change while the question is open: the picture asked about is deleted, and the item that
// leaves the list is that picture's, wherever it now is, or none when the list holds it no more.
TEST_F(FileCommandsTest, ADeleteTakesOutThePictureAskedAboutWhenTheListChangedMeanwhile) {
  // The fixture persists across both iterations. In the second pass aa.jpg and the "elsewhere"
  // folder from the first pass still exist. That is why b.jpg's index is looked up rather than
  // assumed to be 1.
  for (bool sameFolder : {true, false}) {
    SCOPED_TRACE(sameFolder);
    OpenFolder();
    viewer.current = *IndexOf(viewer.list, folder.At("b.jpg"));
    // The list is replaced from inside the open question, just before it is answered, as a drop
    // would do.
    DialogScript script({[&](W::Window& dialog) {
      ReplaceList(sameFolder);
      ClickButton("Move to Trash")(dialog);
    }});
    Run(FileCommand::Delete);
    EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
    // In the same-folder case b.jpg's item at index 2 of a, aa, b, c is removed. In the other case
    // x.jpg is untouched, because b.jpg was no longer listed.
    EXPECT_EQ(Names(), sameFolder ? (std::vector<std::string>{"a.jpg", "aa.jpg", "c.jpg"})
                                  : std::vector<std::string>{"x.jpg"});
  }
}

TEST_F(FileCommandsTest, AFailedDeleteReportsAndKeepsThePicture) {
  OpenFolder();
  viewer.settings.confirmDelete = false;
  // Trashing fails, so even with confirmation off a dialog appears. This time it is an error
  // report, closed by PressEnter.
  shell.trashStatus = Platform::TrashStatus::Failed;
  DialogScript script({PressEnter()});
  Run(FileCommand::Delete);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Delete");
  EXPECT_EQ(
      script.Shown()[0].texts,
      std::vector<std::string>{
          "‘b.jpg’ could not be deleted. Another program may be using it, or you may not have permission."});
  EXPECT_TRUE(viewer.removed.empty());
  EXPECT_TRUE(viewer.notices.empty());
}

TEST_F(FileCommandsTest, APermanentDeleteOfAVanishedFileReportsAndKeepsThePicture) {
  OpenFolder();
  // The file vanishes before the command runs. The first dialog is the confirmation and the second
  // is the failure report.
  std::filesystem::remove(folder.At("b.jpg"));
  DialogScript script({ClickButton("Delete permanently"), PressEnter()});
  Run(FileCommand::DeletePermanently);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].title, "Delete");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(FileCommandsTest, ArchiveEntriesAreRefusedByRenameDeleteAndOpenWith) {
  OpenArchive();
  DialogScript script({});
  for (FileCommand c :
       {FileCommand::Rename, FileCommand::Delete, FileCommand::DeletePermanently, FileCommand::OpenWith})
    Run(c);
  // Each of the four commands leaves the same notice. None opens a dialog or reaches the shell.
  EXPECT_EQ(viewer.notices, std::vector<std::string>(4, "This does not work on an image inside an archive."));
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(std::filesystem::exists(archive));
}

TEST_F(FileCommandsTest, ArchiveEntriesNameTheirArchiveForTheFileManagerAndThePath) {
  OpenArchive();
  Run(FileCommand::ShowInFolder);
  Run(FileCommand::Properties);
  Run(FileCommand::CopyPath);
  // ShowInFolder and Properties get the archive's own path. CopyPath does not go to the shell.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"show " + archive, "properties " + archive}));
  // The copied path is the archive path followed by the entry's inner name.
  EXPECT_EQ(W::Testing::TestClipboard().text, archive + "/pages/page01.PNG");
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Copied to the clipboard."});
}

TEST_F(FileCommandsTest, FolderPicturesGoToTheShellByTheirOwnPath) {
  OpenFolder();
  for (FileCommand c : {FileCommand::ShowInFolder, FileCommand::Properties, FileCommand::OpenWith,
                        FileCommand::SetWallpaper, FileCommand::CopyPath})
    Run(c);
  const std::string b = folder.At("b.jpg");
  // The calls come in the order the commands ran. CopyPath goes to the clipboard, not the shell.
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"show " + b, "properties " + b, "open with " + b, "wallpaper " + b}));
  EXPECT_EQ(W::Testing::TestClipboard().text, b);
  // Of the five commands, only SetWallpaper and CopyPath leave a notice.
  EXPECT_EQ(viewer.notices,
            (std::vector<std::string>{"Set as the desktop background.", "Copied to the clipboard."}));
}

// The Open with dialog runs a loop of its own, during which the list may change: the file it was asked
// for is the one it opens.
TEST_F(FileCommandsTest, OpenWithKeepsItsFileWhenTheListChangesWhileTheDialogIsOpen) {
  OpenFolder();
  // The shell double calls this while the Open with choice is pending, which swaps in a list
  // without b.jpg.
  shell.whileChoosing = [&] { ReplaceList(false); };
  Run(FileCommand::OpenWith);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"open with " + folder.At("b.jpg")});
}

TEST_F(FileCommandsTest, FailuresOfThePathCopyAndTheBackgroundAreReported) {
  OpenFolder();
  // Makes the headless clipboard refuse the copy. wallpaperTaken = false makes the shell double
  // reject the background.
  W::Testing::TestClipboard().failing = true;
  shell.wallpaperTaken = false;
  DialogScript script({PressEnter(), PressEnter()});
  Run(FileCommand::CopyPath);
  Run(FileCommand::SetWallpaper);
  ASSERT_EQ(script.Shown().size(), 2u);
  // The clipboard failure is titled with the program's name rather than the command's.
  EXPECT_EQ(script.Shown()[0].title, "QuarloView");
  EXPECT_EQ(script.Shown()[0].texts,
            std::vector<std::string>{"The image could not be copied to the clipboard."});
  EXPECT_EQ(script.Shown()[1].texts,
            std::vector<std::string>{"The desktop background could not be changed."});
  EXPECT_TRUE(viewer.notices.empty());
}

TEST_F(FileCommandsTest, AnArchiveEntryBecomesTheBackgroundThroughACopyReplacedEachTime) {
  OpenArchive();
  const std::string copy = Folders().data + "/quarloview/Wallpaper.png";
  std::filesystem::create_directories(Folders().data + "/quarloview");
  // Stale content here shows that the copy is overwritten, not skipped or renamed.
  std::ofstream(copy) << "older wallpaper";
  Run(FileCommand::SetWallpaper);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"wallpaper " + copy});
  // The expected bytes are the archive entry read back through the list's reader.
  const std::vector<uint8_t> entry = ReadItemBytes(viewer.list.items[1], viewer.list.reader.get());
  EXPECT_EQ(Quarlo::Test::FileContent(copy), std::string(entry.begin(), entry.end()));
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Set as the desktop background."});
}

// --- Rename ---

// Types text into the rename dialog's box and presses OK.
DialogAction TypeAndOk(const std::string& text) {
  // Find takes the dialog's text box, whose content SetText replaces. The action can run several
  // times in one dialog, because the dialog stays open when a name is refused.
  return [text](W::Window& dialog) {
    Find<W::Input::TextBox>(dialog)->SetText(text);
    ClickButton("OK")(dialog);
  };
}

TEST_F(FileCommandsTest, TheRenameDialogOpensWithTheNameBeforeItsExtensionSelected) {
  OpenFolder();
  folder.AddFile("my.photo.jpeg");
  // The source is the file itself rather than its folder, so the index is looked up instead of
  // assumed.
  viewer.list = OpenSource(folder.At("my.photo.jpeg"), "").list;
  viewer.current = *IndexOf(viewer.list, folder.At("my.photo.jpeg"));
  std::string selected;
  bool focused = false;
  DialogScript script({[&](W::Window& dialog) {
    auto* box = Find<W::Input::TextBox>(dialog);
    selected = box->Model().SelectedText();
    focused = box->IsFocused();
    ClickButton("Cancel")(dialog);
  }});
  Run(FileCommand::Rename);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Rename");
  // Only the last extension is left out: "my.photo.jpeg" selects "my.photo".
  EXPECT_EQ(selected, "my.photo");
  EXPECT_TRUE(focused);
  EXPECT_TRUE(std::filesystem::exists(folder.At("my.photo.jpeg")));
}

TEST_F(FileCommandsTest, RenameRefusesABadNameThenAppliesATrimmedOneAndTheListFollows) {
  OpenFolder();
  std::vector<std::string> afterBad;
  DialogScript script({[&](W::Window& dialog) {
    TypeAndOk("a?b.jpg")(dialog);
    afterBad = LabelTexts(dialog);
    // Leading spaces and the trailing " . " are trimmed, so the new name is "new.jpg".
    TypeAndOk("  new.jpg . ")(dialog);
  }});
  Run(FileCommand::Rename);
  EXPECT_EQ(afterBad.back(), "This name cannot be used. File names cannot contain \\ / : * ? \" < > |.");
  // A name with "?" is refused outright, not saved with the character silently dropped as
  // "ab.jpg".
  EXPECT_FALSE(std::filesystem::exists(folder.At("ab.jpg")));
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("new.jpg")), "b.jpg");
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  // The renamed item keeps its place at index 1, under its new name and path.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "new.jpg", "c.jpg"}));
  EXPECT_EQ(viewer.list.items[1].path, folder.At("new.jpg"));
  EXPECT_NE(TraceText().find("renamed " + folder.At("b.jpg") + " -> " + folder.At("new.jpg") + "\n"),
            std::string::npos);
}

TEST_F(FileCommandsTest, ANewExtensionIsWarnedAboutOnceThenApplied) {
  OpenFolder();
  std::vector<std::string> afterWarning;
  DialogScript script({[&](W::Window& dialog) {
    // The first OK only shows the warning. The file is still b.jpg until OK is pressed again with
    // the same text.
    TypeAndOk("b.png")(dialog);
    afterWarning = LabelTexts(dialog);
    EXPECT_TRUE(std::filesystem::exists(folder.At("b.jpg")));
    ClickButton("OK")(dialog);
  }});
  Run(FileCommand::Rename);
  EXPECT_EQ(afterWarning.back(), "Changing the extension may make the file unusable.");
  EXPECT_TRUE(std::filesystem::exists(folder.At("b.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
}

TEST_F(FileCommandsTest, RenamingOntoAnotherPictureIsRefusedAndTheSameNameTouchesNothing) {
  OpenFolder();
  std::vector<std::string> afterTaken;
  DialogScript script({[&](W::Window& dialog) {
    TypeAndOk("c.jpg")(dialog);
    afterTaken = LabelTexts(dialog);
    // Typing the unchanged name closes the dialog without touching any file.
    TypeAndOk("b.jpg")(dialog);
  }});
  Run(FileCommand::Rename);
  EXPECT_EQ(afterTaken.back(), "A file with this name already exists.");
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("c.jpg")), "c.jpg");
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("b.jpg")), "b.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

// The list may change while the dialog is open: the new name goes to the renamed picture's item,
// wherever it now is.
TEST_F(FileCommandsTest, ARenameRelabelsTheRenamedPictureWhenTheListChangedMeanwhile) {
  OpenFolder();
  DialogScript script({[&](W::Window& dialog) {
    // aa.jpg pushes b.jpg to index 2 before the rename is confirmed.
    ReplaceList(true);
    TypeAndOk("new.jpg")(dialog);
  }});
  Run(FileCommand::Rename);
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("new.jpg")), "b.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "aa.jpg", "new.jpg", "c.jpg"}));
  EXPECT_EQ(viewer.list.items[2].path, folder.At("new.jpg"));
}

TEST_F(FileCommandsTest, ARenameThatFailsShowsTheSystemErrorNumber) {
  OpenFolder();
  const std::string path = folder.At("b.jpg");
  std::filesystem::remove(path);
  // Called directly on a path whose file was removed. The message carries errno, here ENOENT.
  EXPECT_EQ(ApplyRename(viewer, path, "x.jpg"),
            "The file could not be renamed (error " + std::to_string(ENOENT) + ").");
  // When the rename fails the item keeps its old path.
  EXPECT_EQ(viewer.list.items[1].path, path);
}

// Some FUSE mounts and network shares have neither renameat2's no-replace flag nor hard links: a rename
// and an album move work there all the same.
TEST_F(FileCommandsTest, RenameAndAlbumMovesWorkWithoutTheNoReplaceFlagAndHardLinks) {
  OpenFolder();
  const std::string album = folder.AddFolder("Keep");
  viewer.settings.albums[0] = album;
  viewer.settings.albumMove = true;
  // `plain` stays in scope until the end of the test, covering both the rename and the album move
  // below.
  Testing::PlainFileSystem plain;
  std::vector<std::string> afterOk;
  DialogScript script({[&](W::Window& dialog) {
    TypeAndOk("new.jpg")(dialog);
    afterOk = LabelTexts(dialog);
    ClickButton("Cancel")(dialog);  // a dialog that stayed open on a failure is closed
  }});
  Run(FileCommand::Rename);
  // Only the box's caption shows after OK, so no error line was added.
  EXPECT_EQ(afterOk, std::vector<std::string>{"New name"});
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("new.jpg")), "b.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "new.jpg", "c.jpg"}));
  Run(FileCommand::AlbumCopy1);
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/new.jpg"), "b.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  // The album move shows no dialog, so the rename's dialog is the only one.
  EXPECT_EQ(script.Shown().size(), 1u);
  // The folder holds nothing but Keep, a.jpg and c.jpg, so no leftover file remains from the
  // rename or the move.
  EXPECT_EQ(Quarlo::Test::NamesIn(folder.Path()), (std::vector<std::string>{"Keep", "a.jpg", "c.jpg"}));
}

// --- Album folders ---

TEST_F(FileCommandsTest, TheFirstAlbumCopyAsksForTheFolderAndTheSecondGetsANumberedName) {
  OpenFolder();
  const std::string album = folder.AddFolder("Favorites");
  // The picker answers with this folder once the question is accepted. albums[1] is album folder
  // 2.
  W::Testing::QueuePickerReply({W::PickerOutcome::Accepted, album});
  DialogScript script({PressEnter()});
  Run(FileCommand::AlbumCopy2);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Album folder 2");
  EXPECT_EQ(script.Shown()[0].texts,
            std::vector<std::string>{"Album folder 2 is not chosen yet. Choose it now?"});
  ASSERT_EQ(W::Testing::ShownPickers().size(), 1u);
  EXPECT_EQ(W::Testing::ShownPickers()[0].request.title, "Choose the folder for album folder 2");
  EXPECT_EQ(viewer.settings.albums[1], album);
  // The chosen folder is saved once, after the first choice.
  EXPECT_EQ(viewer.saves, 1);
  Run(FileCommand::AlbumCopy2);
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/b.jpg"), "b.jpg");
  // The second copy finds b.jpg taken and gets " (2)" before the extension. Copies leave the list
  // as it was.
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/b (2).jpg"), "b.jpg");
  EXPECT_EQ(viewer.notices, std::vector<std::string>(2, "Copied to ‘Favorites’."));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("album 2 " + album + "/b.jpg\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("album 2 " + album + "/b (2).jpg\n"), std::string::npos) << trace;
}

// The list may change while the album question and the folder picker are open: the picture the command
// began with is sent, and after a move the item that leaves the list is that picture's, or none.
TEST_F(FileCommandsTest, TheAlbumGetsThePictureTheCommandBeganWithWhenTheListChangedMeanwhile) {
  for (bool sameFolder : {true, false}) {
    SCOPED_TRACE(sameFolder);
    OpenFolder();
    viewer.current = *IndexOf(viewer.list, folder.At("b.jpg"));
    // Each pass sends to its own album folder, so the first pass's b.jpg is not in the way.
    const std::string album = folder.AddFolder(sameFolder ? "first" : "second");
    // An empty album entry makes the command ask first. The list is replaced while that question
    // is open.
    viewer.settings.albums[0].clear();
    viewer.settings.albumMove = true;
    W::Testing::QueuePickerReply({W::PickerOutcome::Accepted, album});
    DialogScript script({[&](W::Window& dialog) {
      ReplaceList(sameFolder);
      PressEnter()(dialog);
    }});
    Run(FileCommand::AlbumCopy1);
    EXPECT_EQ(Quarlo::Test::FileContent(album + "/b.jpg"), "b.jpg");
    EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
    EXPECT_EQ(Names(), sameFolder ? (std::vector<std::string>{"a.jpg", "aa.jpg", "c.jpg"})
                                  : std::vector<std::string>{"x.jpg"});
  }
}

TEST_F(FileCommandsTest, DecliningTheAlbumQuestionOrThePickerSendsNothing) {
  OpenFolder();
  // An album entry naming a folder that does not exist also triggers the question.
  viewer.settings.albums[0] = folder.At("vanished");
  // The first run is answered with Cancel, so no picker opens. The second run is answered with
  // Enter, and its picker is then cancelled.
  DialogScript script({ClickButton("Cancel"), PressEnter()});
  Run(FileCommand::AlbumCopy1);
  EXPECT_TRUE(W::Testing::ShownPickers().empty());
  W::Testing::QueuePickerReply({W::PickerOutcome::Cancelled, {}});
  Run(FileCommand::AlbumCopy1);
  ASSERT_EQ(W::Testing::ShownPickers().size(), 1u);
  // The picker opens at the configured folder even though that folder is gone.
  EXPECT_EQ(W::Testing::ShownPickers()[0].request.initialFolder, folder.At("vanished"));
  EXPECT_EQ(viewer.settings.albums[0], folder.At("vanished"));
  EXPECT_EQ(viewer.saves, 0);
  EXPECT_TRUE(viewer.notices.empty());
}

TEST_F(FileCommandsTest, AnAlbumMoveTakesThePictureOutOfTheList) {
  OpenFolder();
  const std::string album = folder.AddFolder("Keep");
  // albums[3] is the folder that AlbumCopy4 uses.
  viewer.settings.albums[3] = album;
  viewer.settings.albumMove = true;
  Run(FileCommand::AlbumCopy4);
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/b.jpg"), "b.jpg");
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Moved to ‘Keep’."});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
}

TEST_F(FileCommandsTest, AnAlbumMoveToAnotherFileSystemLosesNothing) {
  Quarlo::Test::OtherFileSystemFolder other;
  // When no second file system is at hand, OtherFileSystemFolder has an empty path and the test is
  // skipped.
  if (other.Path().empty()) GTEST_SKIP() << "no second file system available";
  OpenFolder();
  viewer.settings.albums[0] = other.Path();
  viewer.settings.albumMove = true;
  // Across file systems the move must leave a full copy in the album and the source gone, with
  // nothing lost.
  Run(FileCommand::AlbumCopy1);
  EXPECT_EQ(Quarlo::Test::FileContent(other.Path() + "/b.jpg"), "b.jpg");
  EXPECT_FALSE(std::filesystem::exists(folder.At("b.jpg")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
}

// A picture that is a symbolic link (here a relative one, which would point nowhere from the album)
// reaches the album as the picture itself whether copied or moved; a move takes only the link out of
// its folder, and the file it pointed at stays where it was.
TEST_F(FileCommandsTest, AlbumsGetThePictureALinkPointsAtWhetherCopiedOrMoved) {
  const std::string real = folder.AddFile("store/b-real.jpg", "picture");
  const std::string pics = folder.AddFolder("pics");
  // A relative link: copied as a link into an album, it would point nowhere.
  ASSERT_EQ(symlink("../store/b-real.jpg", (pics + "/b.jpg").c_str()), 0);
  folder.AddFile("pics/c.jpg", "c");
  for (bool move : {false, true}) {
    SCOPED_TRACE(move);
    const std::string album = folder.AddFolder(move ? "albums/moved" : "albums/copied");
    viewer.list = OpenSource(pics, "").list;
    viewer.current = 0;
    ASSERT_EQ(Names(), (std::vector<std::string>{"b.jpg", "c.jpg"}));
    viewer.settings.albums[0] = album;
    viewer.settings.albumMove = move;
    Run(FileCommand::AlbumCopy1);
    struct stat info {};
    // lstat does not follow links, so S_ISREG confirms that a regular file, not a link, landed in
    // the album.
    ASSERT_EQ(lstat((album + "/b.jpg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(Quarlo::Test::FileContent(album + "/b.jpg"), "picture");
    EXPECT_EQ(Quarlo::Test::FileContent(real), "picture");
    // A move removes only the link from pics, while `real` keeps its content. A copy leaves both
    // names in pics.
    EXPECT_EQ(Quarlo::Test::NamesIn(pics),
              move ? std::vector<std::string>{"c.jpg"} : (std::vector<std::string>{"b.jpg", "c.jpg"}));
  }
}

TEST_F(FileCommandsTest, AnAlbumFolderThatCannotBeWrittenReportsAndKeepsThePicture) {
  OpenFolder();
  const std::string album = folder.AddFolder("Locked");
  Quarlo::Test::LockedFolder locked(album);
  // When the folder cannot be made read-only, the test is skipped instead of reporting a false
  // pass.
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  viewer.settings.albums[0] = album;
  viewer.settings.albumMove = true;
  DialogScript script({PressEnter()});
  Run(FileCommand::AlbumCopy1);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Album folder 1");
  EXPECT_EQ(script.Shown()[0].texts, std::vector<std::string>{"The image could not be sent to ‘Locked’."});
  // Even with album moves on, the failed send leaves the file and the list as they were.
  EXPECT_EQ(Quarlo::Test::FileContent(folder.At("b.jpg")), "b.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(FileCommandsTest, ArchiveEntriesAreAlwaysCopiedToAlbums) {
  OpenArchive();
  const std::string album = folder.AddFolder("Pages");
  viewer.settings.albums[0] = album;
  // albumMove is ignored for archive entries: the checks expect a copy and an unchanged two-item
  // list.
  viewer.settings.albumMove = true;
  Run(FileCommand::AlbumCopy1);
  const std::vector<uint8_t> entry = ReadItemBytes(viewer.list.items[1], viewer.list.reader.get());
  // Only the last part of the inner name, page01.PNG, is kept as the album file's name.
  EXPECT_EQ(Quarlo::Test::FileContent(album + "/page01.PNG"), std::string(entry.begin(), entry.end()));
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Copied to ‘Pages’."});
  EXPECT_EQ(viewer.list.items.size(), 2u);
}

TEST_F(FileCommandsTest, SendToAlbumCleansTheNameAndRefusesAMissingFolder) {
  const std::string album = folder.AddFolder("album");
  const std::vector<uint8_t> bytes{1, 2, 3};
  // The directory part "dir/" is dropped and ":" is removed, giving "ab.png".
  EXPECT_EQ(SendToAlbum({}, bytes, "dir/a:b.png", album, false), album + "/ab.png");
  // A missing album folder yields an empty path.
  EXPECT_EQ(SendToAlbum({}, bytes, "a.png", folder.At("missing"), false), "");
  // Empty bytes also yield an empty path, and no file is written.
  EXPECT_EQ(SendToAlbum({}, {}, "empty.png", album, false), "");
  EXPECT_FALSE(std::filesystem::exists(album + "/empty.png"));
}

// --- Copy picture ---

// Reads a PNG as straight RGBA through libpng.
std::vector<uint8_t> PngRgba(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height) {
  // libpng's simplified API. The version field must be set before the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE sizes the buffer for the format chosen above: 4 bytes per pixel, whatever the
  // file stores.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A stride of 0 means tightly packed rows. On failure the result is empty and width and height
  // are left as they were.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

// The pointer goes into the test clipboard's list. It is only valid until the clipboard is reset
// or refilled.
const W::Input::EncodedImage* EncodingOf(const std::string& type) {
  for (const auto& encoding : W::Testing::TestClipboard().encodedImage)
    if (encoding.mimeType == type) return &encoding;
  return nullptr;
}

// A 5 × 3 picture cut in 2 × 2 tiles; the pixel at (4, 2) is half-transparent red.
PicturePtr TiledPicture() {
  // tileSide 2 on 5 × 3 gives three columns and two rows of tiles, with narrower tiles at the
  // right and bottom edges.
  return Quarlo::Test::MakePicture(
      {.width = 5, .height = 3, .tileSide = 2, .painter = [](int32_t x, int32_t y, size_t, uint8_t* bgra) {
         const bool red = x == 4 && y == 2;
         // Pixels are stored BGRA: blue is 10·x, green is 20·y and red is 200, fully opaque.
         bgra[0] = red ? 0 : uint8_t(10 * x);
         bgra[1] = red ? 0 : uint8_t(20 * y);
         // The red pixel is stored as 128 red at alpha 128. Its straight-alpha copy is expected as
         // 255 red at alpha 128.
         bgra[2] = red ? 128 : 200;
         bgra[3] = red ? 128 : 255;
       }});
}

TEST_F(FileCommandsTest, CopyImagePutsAStraightAlphaPngAndBmpOfTheWholeFrame) {
  OpenFolder();
  viewer.picture = TiledPicture();
  // The frame must really be cut, so that the copy has to join the tiles together.
  ASSERT_TRUE(viewer.picture->tiled || viewer.picture->tiles[0].size() > 1);
  Run(FileCommand::CopyImage);
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Copied to the clipboard."});
  const W::Input::EncodedImage* png = EncodingOf("image/png");
  const W::Input::EncodedImage* bmp = EncodingOf("image/bmp");
  ASSERT_TRUE(png && bmp);
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgba = PngRgba(png->bytes, width, height);
  ASSERT_EQ(width, 5u);
  ASSERT_EQ(height, 3u);
  auto at = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = &rgba[(y * width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(4, 2), (std::vector<int>{255, 0, 0, 128}));
  // At (3, 1): red 200, green 20·1 = 20, blue 10·3 = 30.
  EXPECT_EQ(at(3, 1), (std::vector<int>{200, 20, 30, 255}));
  EXPECT_EQ(at(0, 0), (std::vector<int>{200, 0, 0, 255}));
  // The BMP: bottom-up 32-bit rows with the same straight alpha, so (4, 2) is in the first row.
  ASSERT_GT(bmp->bytes.size(), 54u);
  EXPECT_EQ(bmp->bytes[0], 'B');
  // Bytes 10–13 of the BMP file header hold the little-endian offset of the pixel data. Byte 28 is
  // the bits-per-pixel field of the info header.
  const uint32_t offset = bmp->bytes[10] | bmp->bytes[11] << 8 | bmp->bytes[12] << 16 | bmp->bytes[13] << 24;
  ASSERT_EQ(bmp->bytes[28], 32);
  // Rows are stored bottom-up, so row y = 2 comes first, and x = 4 lies 4 × 4 bytes in. The bytes
  // are in BGRA order.
  const uint8_t* red = &bmp->bytes[offset + 4 * 4];
  EXPECT_EQ((std::vector<int>{red[0], red[1], red[2], red[3]}), (std::vector<int>{0, 0, 255, 128}));
}

// A picture near the clipboard's limit takes seconds to encode: that happens on a worker thread while
// the window's loop runs on (it paints, and what was posted runs), with the window taking no input
// meanwhile, as under a modal dialog.
TEST_F(FileCommandsTest, CopyImageEncodesWhileTheWindowsLoopRunsOn) {
  OpenFolder();
  viewer.picture = TiledPicture();
  std::optional<bool> inputDuringTheCopy;
  // The posted task runs on the window's loop during the copy, which records whether the owner
  // took input at that moment.
  W::Application::Instance().Post([&] { inputDuringTheCopy = viewer.owner.IsInputEnabled(); });
  Run(FileCommand::CopyImage);
  EXPECT_EQ(inputDuringTheCopy, std::optional<bool>(false));
  EXPECT_TRUE(viewer.owner.IsInputEnabled());
  EXPECT_EQ(viewer.notices, std::vector<std::string>{"Copied to the clipboard."});
  // Two encodings are put on the clipboard: PNG and BMP.
  EXPECT_EQ(W::Testing::TestClipboard().encodedImage.size(), 2u);
}

// The encoding ends as soon as it is told to stop (the program quits while a copy is encoded).
TEST_F(FileCommandsTest, ARaisedStopEndsTheClipboardEncodingWithNothing) {
  const PicturePtr picture = TiledPicture();
  // The second argument is read as a stop flag. When false, both encodings are made; when true,
  // none is.
  const std::atomic<bool> running{false}, stopped{true};
  EXPECT_EQ(ClipboardEncodings(*picture, running).size(), 2u);
  EXPECT_TRUE(ClipboardEncodings(*picture, stopped).empty());
}

// An opaque picture is copied as an RGB PNG and a 24-bit BMP, whose rows are padded to four bytes.
TEST_F(FileCommandsTest, AnOpaquePictureIsCopiedWithoutAlpha) {
  OpenFolder();
  viewer.picture = Quarlo::Test::MakePicture(
      {.width = 3, .height = 2, .tileSide = 2, .painter = [](int32_t x, int32_t y, size_t, uint8_t* bgra) {
         bgra[0] = uint8_t(x);
         bgra[1] = uint8_t(y);
         bgra[2] = 200;
         bgra[3] = 255;
       }});
  Run(FileCommand::CopyImage);
  const W::Input::EncodedImage* png = EncodingOf("image/png");
  const W::Input::EncodedImage* bmp = EncodingOf("image/bmp");
  ASSERT_TRUE(png && bmp);
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgba = PngRgba(png->bytes, width, height);
  // Four bytes per pixel, because PngRgba always asks for RGBA even from an RGB file.
  ASSERT_EQ(rgba.size(), 3u * 2 * 4);
  // Offset 25 is 8 signature bytes, then the chunk length, chunk type, width and height (4 bytes
  // each), then the bit depth.
  EXPECT_EQ(png->bytes[25], PNG_COLOR_TYPE_RGB);  // the colour type in the header chunk
  // Bytes 20–23 are pixel 5, which is (2, 1): red 200, green 1, blue 2, with alpha filled in as
  // 255.
  EXPECT_EQ((std::vector<int>{rgba[20], rgba[21], rgba[22], rgba[23]}), (std::vector<int>{200, 1, 2, 255}));
  // Each 24-bit row is 3 × 3 = 9 bytes, padded to 12, and there are two rows after the 54-byte
  // header.
  ASSERT_EQ(bmp->bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp->bytes[28], 24);
  // The first stored row is the bottom one, y = 1. x = 2 starts at byte 6 of it, in BGR order.
  const uint8_t* bottomRight = &bmp->bytes[54 + 2 * 3];
  EXPECT_EQ((std::vector<int>{bottomRight[0], bottomRight[1], bottomRight[2]}),
            (std::vector<int>{2, 1, 200}));
}

TEST_F(FileCommandsTest, CopyImageRefusesPicturesNotReadyOrTooLarge) {
  OpenFolder();
  auto huge = std::make_shared<LoadedPicture>();
  huge->width = 20'000;
  // 20,000 × 10,001 = 200,020,000 pixels, just over the limit. The single frame makes it otherwise
  // look loaded.
  huge->height = 10'001;
  huge->frames.resize(1);
  const struct {
    PicturePtr picture;
    std::string message;
  } cases[] = {
      {nullptr, "The image could not be copied to the clipboard."},
      {Quarlo::Test::FailedPicture(), "The image could not be copied to the clipboard."},
      {Quarlo::Test::MakePreview(400, 300, 4), "The image could not be copied to the clipboard."},
      {huge, "The image is too large to copy to the clipboard."},
  };
  // A new script is made for each case, so every case must show exactly one error dialog of its
  // own.
  for (const auto& c : cases) {
    viewer.picture = c.picture;
    DialogScript script({PressEnter()});
    Run(FileCommand::CopyImage);
    ASSERT_EQ(script.Shown().size(), 1u) << c.message;
    EXPECT_EQ(script.Shown()[0].texts, std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(viewer.notices.empty());
  EXPECT_TRUE(W::Testing::TestClipboard().encodedImage.empty());
}

TEST_F(FileCommandsTest, TheClipboardLimitIsTwoHundredMillionPixels) {
  auto picture = std::make_shared<LoadedPicture>();
  picture->width = 20'000;
  picture->height = 10'001;
  picture->frames.resize(1);
  EXPECT_EQ(ClipboardStatusOf(picture.get()), ClipboardPictureStatus::TooLarge);
  // The limit is 200,000,000 pixels.
  EXPECT_EQ(kMaxClipboardPixels, 20'000ull * 10'000);
  // Exactly the limit is copied, one pixel more is not; sizes whose product overflows 32 bits are refused.
  const struct {
    uint32_t width, height;
    bool fits;
  } sizes[] = {
      {20'000, 10'000, true},  {200'000'000, 1, true},          {1, 200'000'000, true},
      {200'000'001, 1, false}, {1, 200'000'001, false},         {20'000, 10'001, false},
      {65'536, 65'536, false}, {UINT32_MAX, UINT32_MAX, false},
  };
  for (const auto& s : sizes)
    EXPECT_EQ(FitsTheClipboard(s.width, s.height), s.fits) << s.width << "x" << s.height;
}

// --- Test mode ---

TEST_F(FileCommandsTest, InTestModeTheDesktopCallsBecomeTraceLines) {
  OpenFolder();
  // In test mode, desktop requests become trace lines: the shell double and the clipboard stay
  // untouched.
  ShellOperations traced(shell, true);
  viewer.picture = TiledPicture();
  // Confirmation is off, so the Delete in this loop needs no dialog and no script.
  viewer.settings.confirmDelete = false;
  const std::string b = folder.At("b.jpg");
  for (FileCommand c :
       {FileCommand::CopyImage, FileCommand::CopyPath, FileCommand::ShowInFolder, FileCommand::OpenWith,
        FileCommand::Properties, FileCommand::SetWallpaper, FileCommand::Delete})
    RunFileCommand(viewer, c, traced);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(W::Testing::TestClipboard().encodedImage.empty());
  // Even in test mode, Delete removes the file and the list drops b.jpg.
  EXPECT_FALSE(std::filesystem::exists(b));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  const std::string trace = TraceText();
  for (const std::string& line : std::vector<std::string>{
           "clipboard picture 5x3", "clipboard text " + b, "explorer " + b, "open with " + b,
           "properties " + b, "wallpaper " + b, "delete " + b + " recycle"})
    EXPECT_NE(trace.find(line + "\n"), std::string::npos) << line << "\n" << trace;
  EXPECT_EQ(viewer.notices.back(), "‘b.jpg’ was moved to the Trash.");
  // The permanent delete still asks, and in test mode removes the file as well.
  const std::string c = folder.At("c.jpg");
  DialogScript script({ClickButton("Delete permanently")});
  // The permanent delete still asks, so this run is given a script that confirms it.
  RunFileCommand(viewer, FileCommand::DeletePermanently, traced);
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(TraceText().find("delete " + c + " permanent\n"), std::string::npos) << TraceText();
  EXPECT_FALSE(std::filesystem::exists(c));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(viewer.notices.back(), "‘c.jpg’ was deleted.");
  EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
}  // namespace Quarlo::View
