#pragma once
// The controller of the one viewer window. It owns the native window, the widget tree of the frame, the
// open picture list with the current position, the picture cache and the key map; it opens paths, turns
// the current position into pictures on screen, runs the commands, and handles full screen, always on top,
// the Esc rule, the window placement, the mouse's side buttons and closing. User-interface thread only.
//
// The controller decides and the widgets behave: the chrome (views/chrome.h) shows what Sync tells it and
// reports the user's choices through one callback; the picture view and the webtoon strip answer one
// interface (views/shown_view.h); the slide show keeps its own order and timer (app/slide_show.h). After a
// command or an event changed the state, Sync brings title, chrome, panels and info panel in line.
//
// The class spans several files, one story each: main_window.cpp (lifecycle, placement, full screen,
// closing), main_window_frame.cpp (the frame and Sync), main_window_chrome.cpp (what the chrome shows and
// what its choices run), main_window_open.cpp (opening and closing sources, messages), main_window_show.cpp
// (turning the position into pictures), main_window_navigation.cpp (paging, the end of the list and the end
// card), main_window_slideshow.cpp (the slide show), main_window_commands.cpp (the commands and the keys),
// main_window_info.cpp (the info panel), main_window_list.cpp (the image list and the sort order),
// main_window_state.cpp (the state snapshot).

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
#include "app/pointer_rules.h"
#include "app/slide_show.h"
#include "app/viewer_state.h"
#include "core/pictures/picture_cache.h"
#include "core/sources/picture_list.h"
#include "core/text/text_ids.h"
#include "widget/geometry.h"

namespace Quarlo::View {
struct Settings;
}
namespace Quarlo::Widget {
class Grid;
class Widget;
enum class PointerButton : uint8_t;
struct KeyEvent;
struct WheelEvent;
namespace Kit {
class FileDropTarget;
}
}  // namespace Quarlo::Widget
namespace Quarlo::Widget::Input {
class ContextMenu;
struct MenuItem;
}  // namespace Quarlo::Widget::Input
namespace Quarlo::Widget::List {
class TileView;
}

namespace App {

class Chrome;
class EndCard;
class InfoPanel;
class ListSource;
class MessagePanel;
class WelcomePanel;
struct ChromeAction;
enum class SettingsPage : int32_t;
enum class SettingsStep;
struct ChromeModel;
struct ChromeState;
class PictureView;
class ShownView;
class ViewerWindow;
class WebtoonView;
struct KeyContext;
struct Pagination;
struct Spread;

// The viewer window's size in DIPs when no placement was saved.
inline constexpr Quarlo::Widget::Size kDefaultWindowSize{1100, 760};
// A saved placement smaller than this (screen pixels) is not restored.
inline constexpr float kMinRestoredWidth = 200;
inline constexpr float kMinRestoredHeight = 150;
// The image list's thumbnail box (DIPs per side).
inline constexpr float kListTileSide = 160;
// Ids of the Sort submenu's items: the sort keys in SortKey order from the first, and Descending.
inline constexpr int32_t kSortMenuFirstKeyId = 200;
inline constexpr int32_t kSortMenuDescendingId = 210;

// What the settings ask of every decode, with the viewer's frame memory cap for animations.
Quarlo::View::DecodeOptions DecodeOptionsOf(const Quarlo::View::Settings& settings);

class MainWindow {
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
  ~MainWindow();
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
  void GoTo(size_t index, bool startAtEnd = false);
  // Shows the current picture or spread, or waits for the cache to decode it. reset: another picture
  // (the zoom is fitted again); startAtEnd: the picture opens at its far end.
  void ShowCurrent(bool reset, bool startAtEnd);
  // The message panel replaces the picture; an empty detail hides the detail line.
  void ShowMessage(const std::string& headline, const std::string& detail);
  // A brief notice in the upper middle of the window.
  void Notice(const std::string& text);

  // --- Navigation (main_window_navigation.cpp) ---

  // Pages forward (delta > 0) or back by one picture or spread; past either end, EndReached.
  void Navigate(int delta, bool startAtEnd);
  // Paging ran past the last picture (atEnd) or before the first.
  void EndReached(bool atEnd);
  // Opens the folder or archive after (delta > 0) or before the current source, at its first picture.
  void OpenSiblingFolder(int delta);
  // Shows (or renews) the end card for the last picture (atEnd) or the first.
  void ShowEndCard(bool atEnd);

  // --- Slide show (main_window_slideshow.cpp) ---

  // Starts the slide show over the open list; the picture on screen stays for one full interval.
  void StartSlideshow();
  // Ends the slide show, leaving full screen when the show entered it.
  void StopSlideshow();
  // One step of the slide show, run by its timer.
  void SlideshowTick();

  // --- Commands and keys ---

  void RunCommand(CommandId id);
  // The key-down preview of the window: the key dispatch; true when the key was consumed.
  bool OnKey(const Quarlo::Widget::KeyEvent& event);
  void SetFullScreen(bool on);

  // --- Image list and sort order (main_window_list.cpp) ---

  // Shows the image list in place of the picture, with the current picture's tile selected and centred
  // and the keyboard focus in the list; or hides it. Showing needs an open list.
  void SetListShown(bool on);
  // Indexes stand for other pictures now: drops every thumbnail bitmap and reloads the list view.
  void ResetImageList();
  // Re-sorts the open list (and every list opened later) keeping the current picture.
  void SetSortOrder(Quarlo::View::SortKey key, bool descending);
  // The Sort submenu's items (built each time its menu opens), for the tool bar's More menu and the
  // context menu.
  std::vector<Quarlo::Widget::Input::MenuItem> SortMenuItems() const;
  // Runs a chosen Sort item (ids 200 to 203 and 210); false for any other id.
  bool RunSortMenuItem(int32_t id);
  // The Sort item that automation names ("SortName", "SortDateModified", "SortSize", "SortType",
  // "SortDescending"), so that test mode's "--command" reaches the submenu while no menu shows it.
  static std::optional<int32_t> SortMenuItemNamed(std::string_view name);

  // --- State, for the program, the screenshot run and tests ---

  ViewerWindow* Window() const { return window_.get(); }
  const Quarlo::View::PictureList& List() const { return list_; }
  bool HasList() const { return !list_.items.empty(); }
  size_t Current() const { return current_; }
  bool IsWaiting() const { return waiting_; }
  const KeyMap& Keys() const { return keyMap_; }
  // What the window shows now, as values (main_window_state.cpp).
  ViewerState State() const;
  // The chrome's controls, for clicks as the user would make them.
  const Chrome& ChromeControls() const { return *chrome_; }
  // The end card's and the info panel's buttons, likewise.
  const EndCard& EndCardControls() const { return *endCard_; }
  const InfoPanel& InfoControls() const { return *infoPanel_; }

  // --- Chrome (main_window_chrome.cpp) ---

  // Reveals (true) or, where auto-hide applies, hides the bars and the side arrows.
  void ShowBars(bool shown);
  // --- Files and dialogs (main_window_dialogs.cpp) ---

  // The Open and folder dialogs; a chosen path is opened.
  void ChooseFile();
  void ChooseFolder();
  // Files dropped on the window: the first one is opened.
  void OnDropped(const std::vector<std::string>& paths);
  // Every tile in view has its thumbnail decoded (or known to fail).
  bool ListThumbnailsReady() const;

 private:
  // The later features reach the controller only through these adapters (app/viewer_seams.h).
  friend class FileOpsSeam;
  friend class BookmarkSeam;

  // The placement before full screen, in screen pixels.
  struct Placement {
    Quarlo::Widget::Rect bounds;
    bool maximized = false;
  };

  // main_window.cpp
  void InstallWindowCallbacks();
  // Shows the current position in a frame that was just built.
  void ShowPosition();
  void RestorePlacement();
  bool OnClosed();
  void RecordPlacement();
  void EscRule();
  void KeepScreenOn();
  void OnSideButton(bool forward);

  // main_window_frame.cpp
  std::unique_ptr<Quarlo::Widget::Widget> BuildFrame();
  std::unique_ptr<Quarlo::Widget::Widget> BuildContent();
  // Brings the title, the panels of the picture area, the chrome and the info panel in line with the state.
  void Sync();
  void ShowSurfaces();
  void DescribeView(const ChromeModel& model);
  void UpdateTitle();
  void ApplyAppearance();
  std::string CurrentName() const;
  // The view that shows the pictures in the current layout.
  ShownView& View() const;

  // main_window_pointer.cpp
  void InstallViewCallbacks();
  void ShowZoomText();
  bool OnWheel(const Quarlo::Widget::WheelEvent& event);
  void PictureWheel(const Quarlo::Widget::WheelEvent& event);
  void StripWheel(const Quarlo::Widget::WheelEvent& event);
  void OnViewClick(Quarlo::Widget::Point at, int clicks, Quarlo::Widget::PointerButton button);
  void ShowContextMenu(Quarlo::Widget::Point at);

  // main_window_chrome.cpp
  ChromeState CurrentChromeState() const;
  ChromeModel CurrentChromeModel() const;
  bool AutoHide() const;
  void OnChromeAction(const ChromeAction& action);
  // Runs a tool bar or menu item once the click that chose it is over: the command may rebuild the tool
  // bar or the frame, and the button or menu that was pushed must outlive its own click.
  void RunItemLater(int32_t id);
  void ArmHideTimer();

  // main_window_dialogs.cpp
  void RegisterDropTarget();
  void ShowAbout();
  void ShowShortcutList();
  void ShowOpenFailure(const std::string& headline, const std::string& detail);

  // main_window_list.cpp
  std::unique_ptr<Quarlo::Widget::List::TileView> BuildListView();
  void ReleaseListFocus();
  // Hides the list without a trace line (a new list opens, the source closes).
  void HideListQuietly();
  void OnTileInvoked(int64_t index);
  void DeliverThumbnails(const std::vector<size_t>& indexes);

  // main_window_open.cpp
  void ReportOpenFailure(const std::string& path, Quarlo::View::ZipStatus archiveStatus,
                         std::optional<Quarlo::View::TextId> detailId);
  void Reload();

  // main_window_show.cpp
  Pagination CurrentPagination() const;
  // Where showing the picture at index lands: in two pages the start of the spread that holds it.
  size_t LandingFor(size_t index) const;
  void AskForWanted();
  Quarlo::View::PreviewBox PreviewFor() const;
  // The pictures of the current spread, or nothing while one of them is not decoded yet.
  std::optional<std::vector<Quarlo::View::PicturePtr>> SpreadPictures() const;
  // Puts decoded pictures of the current spread on screen, or the message panel when none can be shown.
  void Present(std::vector<Quarlo::View::PicturePtr> pictures, bool reset, bool startAtEnd);
  bool ShowsAnyOf(const std::vector<size_t>& indices) const;
  void OnPicturesFinished();
  void OnStripChanged();
  void TraceShow(bool failed) const;
  bool Webtoon() const;

  // main_window_navigation.cpp
  void GoToFirst();
  void GoToLast();
  void JumpBy(long delta);
  std::unique_ptr<EndCard> BuildEndCard();
  void FillEndCard(EndCard& card) const;
  void HideEndCard();

  // main_window_slideshow.cpp
  void ArmSlideTimer();

  // main_window_info.cpp
  std::unique_ptr<Quarlo::Widget::Widget> BuildInfoPanel();
  void ToggleInfo();
  void RefreshInfoPanel();

  // main_window_commands.cpp
  KeyContext CurrentKeyContext() const;
  bool RunViewCommand(CommandId id);
  void SetFit(Quarlo::View::FitMode mode);
  void Zoom(int direction);
  void SetPageMode(CommandId id);
  // Shows the open list in the layout the settings now name, coming from the previous one.
  void EnterLayout(Quarlo::View::PageMode previous);

  // main_window_settings.cpp
  void OpenSettings(SettingsPage page);
  void ApplySettingsStep(SettingsStep step, const Quarlo::View::Settings& before);

  // main_window_items.cpp: the open list changed under the window (file operations).
  void RemoveItem(size_t index);
  void RenameItem(size_t index, const std::string& newPath);
  void FollowListChange();
  void ToggleSetting(bool& setting, CommandId id);
  void NoticeOnOff(CommandId id, bool on);

  Quarlo::View::Settings& settings_;
  Hooks hooks_;
  KeyMap keyMap_;
  // Before the window: the list view reads it until the widgets are gone.
  std::unique_ptr<ListSource> listSource_;
  std::unique_ptr<ViewerWindow> window_;
  std::unique_ptr<Quarlo::Widget::Widget> detachedFrame_;  // the frame until Create gives it to the window
  Quarlo::View::PictureList list_;
  size_t current_ = 0;
  bool waiting_ = false;
  bool pendingReset_ = false;
  bool pendingAtEnd_ = false;
  bool messageShown_ = false;
  std::string headline_;
  std::string detail_;
  bool reloading_ = false;
  bool fullScreen_ = false;
  bool infoShown_ = false;  // the info panel is switched on (it shows only beside a picture list)
  bool listShown_ = false;  // the image list covers the picture area
  Placement savedPlacement_;
  bool endCardShown_ = false;
  bool endCardAtEnd_ = false;
  SlideShow slides_;
  WheelTotal wheelTotal_;
  Quarlo::View::SortKey sortKey_ = Quarlo::View::SortKey::Name;
  bool sortDescending_ = false;

  std::unique_ptr<Chrome> chrome_;
  std::unique_ptr<Quarlo::Widget::Input::ContextMenu> contextMenu_;
  PictureView* pictureView_ = nullptr;
  WebtoonView* webtoonView_ = nullptr;
  MessagePanel* messagePanel_ = nullptr;
  InfoPanel* infoPanel_ = nullptr;
  EndCard* endCard_ = nullptr;
  WelcomePanel* welcomePanel_ = nullptr;
  std::unique_ptr<Quarlo::Widget::Kit::FileDropTarget> dropTarget_;
  Quarlo::Widget::List::TileView* listView_ = nullptr;

  // Tasks the cache's loaders post hold a weak copy: they do nothing once the window is gone.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>();
  // Declared last so it is destroyed first: its loaders must end before anything they notify.
  std::unique_ptr<Quarlo::View::PictureCache> cache_;
};

}  // namespace App
