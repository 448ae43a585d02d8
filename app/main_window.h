#pragma once
// The controller of the one viewer window. It owns the native window, the frame, the open picture list with
// the current position, the picture cache and the key map; it opens paths, runs the commands that are the
// window's own, and handles full screen, always on top, the Esc rule, the end card, the slide show, the
// placement and closing. User-interface thread only.
//
// What fills the picture area is a surface (app/surfaces/): the pages, the strip, the image list, the
// message or the welcome panel. Each owns its widget and its input and runs the commands whose meaning
// depends on it; the controller talks to "the shown surface" and "the layout" through the picture area and
// answers the surfaces as their SurfaceHost. Commands and events change state; the title, chrome, bottom bar
// and panels are brought in line once, when the outermost event ends (Refresh).
//
// The class spans several files, one story each: main_window.cpp (lifecycle, placement, full screen,
// closing), main_window_frame.cpp (the frame and the refresh), main_window_chrome.cpp (what the chrome shows
// and what its choices run), main_window_open.cpp (opening and closing sources, messages),
// main_window_navigation.cpp (paging, the end of the list and the end card), main_window_slideshow.cpp (the
// slide show), main_window_commands.cpp (the commands and the keys), main_window_info.cpp (the info panel),
// main_window_sort.cpp (the image list and the sort order), main_window_host.cpp (what the surfaces ask),
// main_window_settings.cpp (the settings dialog's changes), main_window_items.cpp (file operations' changes
// of the list), main_window_state.cpp (the state snapshot).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "app/key_map.h"
#include "app/open_book.h"
#include "app/slide_show.h"
#include "app/surfaces/surface_host.h"
#include "app/viewer_state.h"
#include "app/window_defaults.h"
#include "core/pictures/picture_cache.h"
#include "core/sources/picture_list.h"
#include "core/text/text_ids.h"
#include "widget/geometry.h"

namespace Quarlo::View {
struct Settings;
}
namespace Quarlo::Widget {
class Widget;
struct KeyEvent;
namespace Kit {
class FileDropTarget;
}
}  // namespace Quarlo::Widget
namespace Quarlo::Widget::Input {
class ContextMenu;
struct MenuItem;
}  // namespace Quarlo::Widget::Input

namespace App {

class Chrome;
class EndCard;
class InfoPanel;
class PictureArea;
struct ChromeAction;
enum class SettingsPage : int32_t;
enum class SettingsStep;
struct ChromeModel;
struct ChromeState;
struct SurfaceFacts;
class ViewerWindow;
struct KeyContext;

// Ids of the Sort submenu's items: the sort keys in SortKey order from the first, and Descending.
inline constexpr int32_t kSortMenuFirstKeyId = 200;
inline constexpr int32_t kSortMenuDescendingId = 210;

// What the settings ask of every decode, with the viewer's frame memory cap for animations.
Quarlo::View::DecodeOptions DecodeOptionsOf(const Quarlo::View::Settings& settings);

class MainWindow final : private SurfaceHost {
 public:
  struct Hooks {
    // The user changed the language or the theme; the program re-applies them and calls Rebuild.
    std::function<void()> settingsChanged;
    // The native window has been destroyed; the program ends its loop.
    std::function<void()> quit;
  };

  // Builds the key map from the settings' Keys, the cache (its loader threads start) and the frame's
  // widgets; no window yet, so a start path can be opened, and its decode begun, before the windowing
  // system is up.
  MainWindow(Quarlo::View::Settings& settings, Hooks hooks);
  // Releases the cache (its loaders end) before the window and the widgets.
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // --- Lifecycle (the program calls these) ---

  // Creates the native window around the frame; false when the desktop refuses it.
  bool Create();
  // Restores the saved placement and brings the window forward (parked: shown without activation); a later
  // start's activation token, when it had one, lets the desktop raise it in that start's name.
  void Show(const std::string& activationToken = {});
  // Rebuilds the frame after the language or the theme changed, then shows the current position again.
  void Rebuild();

  // --- Sources and position ---

  // Opens a file, folder or archive (at startEntry inside an archive); true when it became the current
  // list. A failure is reported and leaves the current list as it was.
  bool Open(const std::string& path, const std::string& startEntry = {});
  // Closes the open list and returns to the empty state.
  void CloseSource();
  // Makes index (clamped, moved to the start of its spread) current and shows it.
  void GoTo(size_t index, bool startAtEnd = false) override;
  // A brief notice in the upper middle of the window.
  void Notice(const std::string& text) override;
  // Shows (or renews) the end card for the last picture (atEnd) or the first.
  void ShowEndCard(bool atEnd);

  // --- Slide show (main_window_slideshow.cpp) ---

  // Starts the slide show over the open list; the picture on screen stays for one full interval.
  void StartSlideshow();
  // Ends the slide show, leaving full screen when the show entered it.
  void StopSlideshow();

  // --- Commands ---

  // Runs a command from a key, a menu, the tool bar or automation; the window is brought in line once after.
  void RunCommand(CommandId id);
  void SetFullScreen(bool on);
  // Reveals (true) or, where auto-hide applies, hides the bars and the side arrows.
  void ShowBars(bool shown);

  // --- Image list and sort order (main_window_sort.cpp) ---

  // Shows the image list in place of the picture, with the current picture's tile selected and centred
  // and the keyboard focus in the list; or hides it. Showing needs an open list.
  void SetListShown(bool on);
  // The Sort submenu's items (built each time its menu opens), for the tool bar's More menu and the
  // context menu.
  std::vector<Quarlo::Widget::Input::MenuItem> SortMenuItems() const;
  // Runs a chosen Sort item (ids 200 to 203 and 210); false for any other id.
  bool RunSortMenuItem(int32_t id);
  // The Sort item that automation names ("SortName", "SortDateModified", "SortSize", "SortType",
  // "SortDescending"), so that test mode's "--command" reaches the submenu while no menu shows it.
  static std::optional<int32_t> SortMenuItemNamed(std::string_view name);
  // Every tile in view has its thumbnail decoded (or known to fail).
  bool ListThumbnailsReady() const;

  // --- State, for the program, the screenshot run and tests ---

  ViewerWindow* Window() const { return window_.get(); }
  const Quarlo::View::PictureList& List() const override { return list_; }
  bool HasList() const { return !list_.items.empty(); }
  size_t Current() const override { return current_; }
  // A picture of the position is still being decoded.
  bool IsWaiting() const;
  // What the window shows now, as values (main_window_state.cpp).
  ViewerState State() const;
  // The chrome's, the end card's and the info panel's controls, for clicks as the user would make them.
  const Chrome& ChromeControls() const { return *chrome_; }
  const EndCard& EndCardControls() const { return *endCard_; }
  const InfoPanel& InfoControls() const { return *infoPanel_; }

 private:
  // The later features reach the controller only through these adapters (app/viewer_seams.h).
  friend class FileOpsSeam;
  friend class BookmarkSeam;

  // The placement before full screen, in screen pixels.
  struct Placement {
    Quarlo::Widget::Rect bounds;
    bool maximized = false;
  };
  // The end card: shown for the last picture (atEnd) or the first.
  struct EndCardState {
    bool shown = false;
    bool atEnd = false;
  };
  // The order the open list and every list opened later are sorted in.
  struct SortOrder {
    Quarlo::View::SortKey key = Quarlo::View::SortKey::Name;
    bool descending = false;
  };
  // Events being handled, and what their end must bring in line.
  struct RefreshState {
    int depth = 0;
    bool zoom = false;
    bool state = false;
  };

  // --- SurfaceHost (main_window_host.cpp) ---
  Quarlo::View::PictureCache* Cache() const override { return cache_.get(); }
  Quarlo::View::Settings& SettingsRecord() const override { return settings_; }
  const OpenBook& Book() const override { return book_; }
  void SetCurrent(size_t index) override { current_ = index; }
  void EndReached(bool atEnd) override;
  void ShowMessage(const std::string& headline, const std::string& detail) override;
  void ClearMessage() override;
  void ToggleFullScreen() override { SetFullScreen(!fullScreen_); }
  void ShowContextMenu(Quarlo::Widget::Point screenAt) override;
  void ChooseFromList(size_t index) override;
  void ChooseFile() override;
  void ChooseFolder() override;
  void OpenRecent(const std::string& path) override { Open(path); }
  void UpdateLayout() override;
  void ReleaseFocus() override;
  void Changed(Change change) override;
  void BeginEvent() override { ++refresh_.depth; }
  void EndEvent() override;
  // The cache's loaders finished decodes: thumbnails go to the image list, pictures to the layout.
  void OnPicturesFinished();

  // main_window.cpp
  void InstallWindowCallbacks();
  void RestorePlacement();
  bool OnClosed();
  void RecordPlacement();
  void EscRule();
  void KeepScreenOn();

  // main_window_frame.cpp
  std::unique_ptr<Quarlo::Widget::Widget> BuildFrame();
  // At the end of the outermost event: a Refresh when the state changed, else the zoom text alone.
  void Flush();
  // Brings the title, the chrome, the panels and the screen reader's description in line with the state.
  void Refresh();
  void UpdateTitle();
  std::string CurrentName() const;

  // main_window_chrome.cpp
  ChromeState CurrentChromeState(const SurfaceFacts& facts) const;
  ChromeModel CurrentChromeModel() const;
  void OnChromeAction(const ChromeAction& action);
  // Runs a tool bar or menu item once the click that chose it is over: the command may rebuild the tool
  // bar or the frame, and the button or menu that was pushed must outlive its own click.
  void RunItemLater(int32_t id);
  // The bottom bar's zoom text for what the picture area shows; empty while nothing is open.
  std::string ZoomTextOf(const SurfaceFacts& facts) const;
  // Reveals the bars; where auto-hide applies they hide again after their time.
  void ShowBarsAWhile();

  // main_window_dialogs.cpp
  void RegisterDropTarget();
  void ShowAbout();
  void ShowShortcutList();
  void ShowOpenFailure(const std::string& headline, const std::string& detail);
  // Files dropped on the window: the first one is opened.
  void OnDropped(const std::vector<std::string>& paths);

  // main_window_open.cpp
  void ReportOpenFailure(const std::string& path, const Quarlo::View::OpenOutcome& outcome,
                         std::optional<Quarlo::View::TextId> detailId);
  void Reload();

  // main_window_navigation.cpp
  void Navigate(int delta, bool startAtEnd);
  void OpenSiblingFolder(int delta);
  void JumpBy(long delta);
  std::unique_ptr<EndCard> BuildEndCard();
  void FillEndCard(EndCard& card) const;
  // The card shows over an open list's pictures, never over the image list.
  bool EndCardOnScreen() const;
  void HideEndCard();

  // main_window_slideshow.cpp
  void ArmSlideTimer();
  void SlideshowTick();

  // main_window_info.cpp
  std::unique_ptr<Quarlo::Widget::Widget> BuildInfoPanel();
  void ToggleInfo();
  void RefreshInfoPanel();

  // main_window_commands.cpp
  bool RunWindowCommand(CommandId id);
  bool RunPagingCommand(CommandId id);
  bool RunFeatureCommand(CommandId id);
  KeyContext CurrentKeyContext() const;
  bool OnKey(const Quarlo::Widget::KeyEvent& event);
  void SetPageMode(CommandId id);
  void ToggleSetting(bool& setting, CommandId id);
  void NoticeOnOff(CommandId id, bool on);

  // main_window_settings.cpp
  void OpenSettings(SettingsPage page);
  void ApplySettingsStep(SettingsStep step);

  // main_window_sort.cpp
  void SetSortOrder(Quarlo::View::SortKey key, bool descending);

  // main_window_items.cpp: the open list changed under the window (file operations).
  void RemoveItem(size_t index);
  void RenameItem(size_t index, const std::string& newPath);
  void FollowListChange();

  Quarlo::View::Settings& settings_;
  Hooks hooks_;
  KeyMap keyMap_;
  Quarlo::View::PictureList list_;
  OpenBook book_;  // what the open list's ComicInfo.xml asks
  size_t current_ = 0;
  bool reloading_ = false;
  bool fullScreen_ = false;
  bool infoShown_ = false;  // the info panel is switched on (it shows only beside a picture list)
  Placement savedPlacement_;
  EndCardState endCardState_;
  SlideShow slides_;
  SortOrder sort_;
  RefreshState refresh_;

  // Before the window: the surfaces' widgets read them until the widgets are gone.
  std::unique_ptr<PictureArea> area_;
  std::unique_ptr<Chrome> chrome_;
  std::unique_ptr<ViewerWindow> window_;
  std::unique_ptr<Quarlo::Widget::Widget> detachedFrame_;  // the frame until Create gives it to the window
  std::unique_ptr<Quarlo::Widget::Input::ContextMenu> contextMenu_;
  InfoPanel* infoPanel_ = nullptr;
  EndCard* endCard_ = nullptr;
  std::unique_ptr<Quarlo::Widget::Kit::FileDropTarget> dropTarget_;

  // Tasks the cache's loaders post hold a weak copy: they do nothing once the window is gone.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>();
  // Declared last so it is destroyed first: its loaders must end before anything they notify.
  std::unique_ptr<Quarlo::View::PictureCache> cache_;
};

}  // namespace App
