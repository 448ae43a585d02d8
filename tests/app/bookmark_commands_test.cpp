// The bookmark commands against a recording host: what BookmarkAdd stores, saves and says, and what the
// Bookmarks command saves and opens.

#include "app/bookmark_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bookmark_host.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "support/headless_window.h"
#include "support/input_events.h"
#include "support/temp_folder.h"
#include "widget/application.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/kit_settings.h"
#include "widget/window.h"

namespace App {
namespace {

using namespace Quarlo::Widget;
using Quarlo::Test::TempFolder;
using Quarlo::View::Bookmark;
using Quarlo::View::PictureItem;
using Quarlo::View::SourceKind;
using Testing::HeadlessWindow;

// Builds an item with only its name set. The archive case expects the stored bookmark's item to be
// this name, so the path is left at its default.
PictureItem Entry(const std::string& name) {
  PictureItem item;
  item.name = name;
  return item;
}

// One OpenPath call as the host saw it. The defaulted equality lets a whole vector of them be
// compared with one EXPECT_EQ.
struct Opened {
  std::string path;
  std::string startEntry;
  bool operator==(const Opened&) const = default;
};

// A host that answers from plain public fields and records each side effect instead of doing it.
// Each save appends a copy of the bookmark list, each notice and each open is appended too, and
// the tests then read these records.
class RecordingHost : public BookmarkHost {
 public:
  // The owner window is created up front so DialogOwner hands the modal bookmark dialog a real
  // handle to sit over.
  RecordingHost() { owner.Create(WindowOptions{}); }

  const Quarlo::View::PictureList& OpenList() const override { return list; }
  size_t CurrentIndex() const override { return current; }
  Quarlo::View::Settings& SettingsRecord() override { return settings; }
  // Copies the list at the moment of the save, so a test sees what was saved even if the dialog
  // changes the list afterwards. It returns a default-constructed status.
  Quarlo::View::SaveStatus SaveSettings() override {
    saved.push_back(settings.bookmarks);
    return {};
  }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  NativeHandle DialogOwner() const override { return owner.Handle(); }
  std::string AddBookmarkChordText() const override { return chord; }
  // Reports every open as started, so the commands never take a failed-open path here.
  bool OpenPath(const std::string& path, const std::string& startEntry) override {
    opened.push_back({path, startEntry});
    return true;
  }

  Window owner;
  Quarlo::View::PictureList list;
  size_t current = 0;
  Quarlo::View::Settings settings;
  // The chord the empty-list hint names in parentheses, for example "(Ctrl+D)".
  std::string chord = "Ctrl+D";
  std::vector<std::vector<Bookmark>> saved;  // the bookmark list at each save
  std::vector<std::string> notices;
  std::vector<Opened> opened;
};

// English strings are set for each test. The kit's settings are reset afterwards so that a dialog
// hook set by one test does not fire in the next.
class BookmarkCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { Quarlo::View::SetKoreanStrings(false); }
  void TearDown() override { Kit::SettingsRecord() = Kit::KitSettings{}; }

  // The bookmark dialog, once it shows, gets this done to it from the loop; the labels it shows are kept.
  void WhenTheDialogShows(std::function<void(Window&)> action) {
    // The hook outlives this call, so action is captured by value. The hook runs each time a
    // dialog shows.
    Kit::SettingsRecord().onDialogShown = [this, action](Window& dialog, const std::string&) {
      // Labels are collected when the dialog shows, before the action runs, so they describe it as
      // first shown. Only visible labels count.
      ForEachInTree(dialog.Root(), [this](Widget* w) {
        if (auto* label = dynamic_cast<Input::Label*>(w); label && label->IsVisibleInTree())
          dialogLabels.push_back(label->Text());
      });
      // The action is posted, not called here, so it runs from the loop once the show hook has
      // returned and the dialog is running.
      Application::Instance().Post([&dialog, action] { action(dialog); });
    };
  }

  // Several rows share the name "Open", so this takes the first matching button in tree order. The
  // ASSERT ends only this helper when nothing matches.
  static void InvokeFirst(Window& dialog, const std::string& name) {
    Input::Button* found = nullptr;
    ForEachInTree(dialog.Root(), [&](Widget* w) {
      auto* button = dynamic_cast<Input::Button*>(w);
      if (!found && button && button->AccessibleName() == name) found = button;
    });
    ASSERT_NE(found, nullptr) << name;
    found->Invoke();
  }

  RecordingHost host;
  TempFolder folder;
  std::vector<std::string> dialogLabels;
};

// With an empty list there is no current picture, so nothing is stored, saved or announced.
TEST_F(BookmarkCommandsTest, AddWithNothingOpenDoesNothing) {
  AddBookmark(host);
  EXPECT_TRUE(host.settings.bookmarks.empty());
  EXPECT_TRUE(host.saved.empty());
  EXPECT_TRUE(host.notices.empty());
}

// The list already holds 002.jpg with time 5. Adding it again removes that entry and puts the new
// one first, so the count stays 2. The notice is shown although settings.notices is false.
TEST_F(BookmarkCommandsTest, AddStoresTheCurrentPictureSavesAndSaysSoWhateverTheNoticesSetting) {
  host.list.kind = SourceKind::Archive;
  host.list.location = "/home/me/book.cbz";
  host.list.items = {Entry("001.jpg"), Entry("002.jpg")};
  host.current = 1;
  host.settings.notices = false;
  host.settings.bookmarks = {{"/home/me/book.cbz", "002.jpg", 5}, {"/other", "/other/x.png", 4}};
  AddBookmark(host);
  ASSERT_EQ(host.settings.bookmarks.size(), 2u);
  const Bookmark& added = host.settings.bookmarks.front();
  EXPECT_EQ(added.location, "/home/me/book.cbz");
  EXPECT_EQ(added.item, "002.jpg");
  // The new time comes from the clock in file-time units, so it is far above the old 5.
  EXPECT_GT(added.added, 5);
  EXPECT_EQ(host.settings.bookmarks.back().item, "/other/x.png");
  // Saved once, with the new bookmark in it.
  ASSERT_EQ(host.saved.size(), 1u);
  // The single save holds the list as it stands after the add.
  EXPECT_EQ(host.saved[0], host.settings.bookmarks);
  EXPECT_EQ(host.notices, std::vector<std::string>{"Bookmark added."});
}

// Escape closes the empty dialog straight away. The hint is its only visible label.
TEST_F(BookmarkCommandsTest, TheDialogsHintNamesTheHostsChord) {
  host.chord = "Ctrl+D";
  WhenTheDialogShows([](Window& dialog) { HeadlessWindow::Of(dialog).KeyDown(Testing::Key(Vk::Escape)); });
  OpenBookmarks(host);
  EXPECT_EQ(dialogLabels,
            std::vector<std::string>{
                "No bookmarks yet. While viewing an image, use Add bookmark (Ctrl+D) to add one here."});
}

// Deleting a.png's row leaves only b.png. Escape then closes the dialog without a choice, so the
// list is saved once and nothing is opened.
TEST_F(BookmarkCommandsTest, ClosingTheDialogSavesItsDeletionsAndOpensNothing) {
  const std::string picture = folder.AddFile("pics/a.png");
  host.settings.bookmarks = {{folder.At("pics"), picture, 1},
                             {folder.At("pics"), folder.At("pics/b.png"), 2}};
  WhenTheDialogShows([](Window& dialog) {
    InvokeFirst(dialog, "Delete: a.png");
    HeadlessWindow::Of(dialog).KeyDown(Testing::Key(Vk::Escape));
  });
  OpenBookmarks(host);
  ASSERT_EQ(host.saved.size(), 1u);
  ASSERT_EQ(host.saved[0].size(), 1u);
  EXPECT_EQ(host.saved[0][0].item, folder.At("pics/b.png"));
  EXPECT_TRUE(host.opened.empty());
}

// Each case saves once even though nothing was deleted, then opens the target. A picture that
// exists opens by its path. A missing picture opens its folder. An archive opens by its path,
// starting at the entry.
TEST_F(BookmarkCommandsTest, TheChosenBookmarkOpens) {
  const std::string picture = folder.AddFile("pics/a.png");
  const std::string archive = folder.AddFile("book.cbz");
  struct Case {
    const char* what;
    Bookmark bookmark;
    Opened opened;
  };
  const Case cases[] = {
      {"the picture", {folder.At("pics"), picture, 1}, {picture, ""}},
      {"the folder when the picture is gone",
       {folder.At("pics"), folder.At("pics/gone.png"), 1},
       {folder.At("pics"), ""}},
      {"the archive at its entry", {archive, "ch1/002.jpg", 1}, {archive, "ch1/002.jpg"}},
  };
  for (const Case& c : cases) {
    // The host lives across the loop, so each case clears what the previous one recorded.
    host.opened.clear();
    host.saved.clear();
    host.settings.bookmarks = {c.bookmark};
    // Each case installs a fresh hook. With one bookmark, the first "Open" is that row's.
    WhenTheDialogShows([](Window& dialog) { InvokeFirst(dialog, "Open"); });
    OpenBookmarks(host);
    EXPECT_EQ(host.saved.size(), 1u) << c.what;
    EXPECT_EQ(host.opened, std::vector<Opened>{c.opened}) << c.what;
  }
}

}  // namespace
}  // namespace App
