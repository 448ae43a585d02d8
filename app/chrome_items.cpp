/*
 * Builds the chrome's item lists afresh from a ChromeState snapshot and the window's KeyMap. Each
 * command item takes its id, label and shortcut text from its command, and its enabled and checked
 * flags from the state. The Fit and Layout menus serve both the tool bar's drop-downs and the
 * right-click menu, and the More menu is nested inside the right-click menu, so one state yields
 * the same checks everywhere. Item ids are command values shifted by one, and CommandOfItem undoes
 * the shift when a click comes back.
 */
#include "app/chrome_items.h"

#include <algorithm>
#include <cmath>

#include "app/key_map.h"
#include "core/paths.h"
#include "core/text/strings.h"
#include "views/zoom_model.h"

namespace App {

using Quarlo::View::TextId;
using namespace Quarlo::Widget::Input;
using Quarlo::View::FitMode;
using Quarlo::View::FormatText;
using Quarlo::View::PageMode;
using Quarlo::View::Text;

namespace {

// Each radio item names its group: the fit modes share one, the page layouts the other.
constexpr int32_t kFitGroup = 1;
constexpr int32_t kLayoutGroup = 2;
// Joins the two numbers of a two-picture spread in the position text.
constexpr char kEnDash[] = "\u2013";

// Shows only the first chord in the shortcut column; enabled defaults to true for commands that
// work without an open list.
MenuItem CommandItem(const KeyMap& keys, CommandId id, bool enabled = true) {
  MenuItem item = MenuItem::Command(ItemIdOf(id), Label(id), FirstChordText(keys, id));
  item.enabled = enabled;
  return item;
}

MenuItem CheckItem(const KeyMap& keys, CommandId id, bool checked, bool enabled = true) {
  MenuItem item = MenuItem::Check(ItemIdOf(id), Label(id), FirstChordText(keys, id), 0, checked);
  item.enabled = enabled;
  return item;
}

MenuItem RadioItem(const KeyMap& keys, CommandId id, int32_t group, bool checked) {
  return MenuItem::Radio(ItemIdOf(id), Label(id), FirstChordText(keys, id), 0, group, checked);
}

// Tool bar entries carry the command's label and a glyph, but no chord text.
ToolbarItem Tool(ToolbarItemKind kind, CommandId id, char32_t icon, bool enabled, bool checked = false) {
  ToolbarItem item = ToolbarItem::Make(kind, ItemIdOf(id), Label(id), icon);
  item.enabled = enabled;
  item.checked = checked;
  return item;
}

// Its id comes from the kFitMenuId family rather than from ItemIdOf.
ToolbarItem DropDown(int32_t id, TextId textId, char32_t icon, bool enabled, std::vector<MenuItem> menu) {
  ToolbarItem item = ToolbarItem::Make(ToolbarItemKind::DropDown, id, Text(textId), icon);
  item.enabled = enabled;
  item.menu = std::move(menu);
  return item;
}

// Id 0 is rejected by CommandOfItem, so a separator never maps back to a command.
ToolbarItem Separator() { return ToolbarItem::Make(ToolbarItemKind::Separator, 0, {}); }

// The number shown is index + 1, so index 2 reads as album 3. A chosen folder appends ": " and its
// FileNameOf, while an unchosen one shows the number alone.
std::string AlbumText(const ChromeState& state, size_t index) {
  std::string text = FormatText(TextId::AlbumFolder, {std::to_string(index + 1)});
  const std::string& folder = state.albums[index];
  if (!folder.empty()) text += ": " + Quarlo::View::FileNameOf(folder);
  return text;
}

// The four copy commands are listed in album order, so item i shows state.albums[i]. Each one is
// enabled whenever a list is open, whether or not its folder has been chosen.
std::vector<MenuItem> AlbumMenu(const ChromeState& state, const KeyMap& keys) {
  constexpr CommandId kAlbums[] = {CommandId::AlbumCopy1, CommandId::AlbumCopy2, CommandId::AlbumCopy3,
                                   CommandId::AlbumCopy4};
  std::vector<MenuItem> items;
  for (size_t i = 0; i < std::size(kAlbums); ++i) {
    MenuItem item = CommandItem(keys, kAlbums[i], state.listOpen);
    item.text = AlbumText(state, i);
    items.push_back(std::move(item));
  }
  return items;
}

// With zoomManual set, all five fit radios come out unchecked.
bool FitChecked(const ChromeState& state, FitMode mode) {
  // The strip's zoom is never "manual" in the picture view's sense: there the setting decides.
  return !state.zoomManual && state.fitMode == mode;
}

}  // namespace

// The shift by one keeps id 0 free for separators and submenus; a command whose value is 0 becomes
// item 1.
int32_t ItemIdOf(CommandId id) { return static_cast<int32_t>(id) + 1; }

// Rejects 0, negative ids and anything above kCommandCount. Otherwise item 5 gives the command
// whose value is 4.
std::optional<CommandId> CommandOfItem(int32_t itemId) {
  if (itemId < 1 || itemId > kCommandCount) return std::nullopt;
  return static_cast<CommandId>(itemId - 1);
}

// Reads only the front of the key map's chord list for the command, so its other chords never show
// in menus or tooltips.
std::string FirstChordText(const KeyMap& keys, CommandId id) {
  const ChordList& chords = keys.Chords(id);
  return chords.empty() ? std::string() : ChordText(chords.front());
}

std::string ChordToolTip(const KeyMap& keys, CommandId id) {
  const std::string chord = FirstChordText(keys, id);
  return chord.empty() ? Label(id) : Label(id) + " (" + chord + ")";
}

// Open, Layout, Fullscreen, More and Settings stay enabled with nothing open, while the others
// follow open or turnable. Fullscreen swaps its glyph with state.fullScreen, and Delete needs a
// picture held in a folder rather than in an archive.
std::vector<ToolbarItem> ToolBarItems(const ChromeState& state, const KeyMap& keys) {
  const bool open = state.listOpen;
  // turnable defaults to true even with nothing open, so rotation also checks that a list is open.
  const bool turnable = open && state.turnable;
  using Kind = ToolbarItemKind;
  return {
      Tool(Kind::Button, CommandId::Open, U'\uE8E5', true),
      Tool(Kind::Toggle, CommandId::ShowList, U'\uE8A9', open, state.listShown),
      Separator(),
      Tool(Kind::Button, CommandId::ZoomOut, U'\uE71F', open),
      Tool(Kind::Button, CommandId::ZoomIn, U'\uE8A3', open),
      DropDown(kFitMenuId, TextId::Fit, U'\uE9A6', open, FitMenu(state, keys)),
      Tool(Kind::Button, CommandId::RotateLeft, U'\uE7A7', turnable),
      Tool(Kind::Button, CommandId::RotateRight, U'\uE7A6', turnable),
      DropDown(kLayoutMenuId, TextId::Layout, U'\uE736', true, LayoutMenu(state, keys)),
      Separator(),
      Tool(Kind::Toggle, CommandId::Slideshow, U'\uE786', open, state.slideShow),
      Tool(Kind::Button, CommandId::Fullscreen, state.fullScreen ? U'\uE73F' : U'\uE740', true),
      Tool(Kind::Toggle, CommandId::ShowInfo, U'\uE946', open, state.infoShown),
      Separator(),
      Tool(Kind::Button, CommandId::Delete, U'\uE74D', state.folderPicture),
      DropDown(kMoreMenuId, TextId::More, U'\uE712', true, MoreMenu(state, keys)),
      Tool(Kind::Button, CommandId::Settings, U'\uE713', true),
  };
}

// Exactly one fit radio is checked unless the zoom is manual. The zoom entries use CommandItem's
// default and so stay enabled with nothing open, unlike the tool bar's own ZoomIn and ZoomOut
// buttons.
std::vector<MenuItem> FitMenu(const ChromeState& state, const KeyMap& keys) {
  return {
      RadioItem(keys, CommandId::ZoomFit, kFitGroup, FitChecked(state, FitMode::Fit)),
      RadioItem(keys, CommandId::ZoomOriginal, kFitGroup, FitChecked(state, FitMode::ActualSize)),
      RadioItem(keys, CommandId::FitWidth, kFitGroup, FitChecked(state, FitMode::FitWidth)),
      RadioItem(keys, CommandId::FitHeight, kFitGroup, FitChecked(state, FitMode::FitHeight)),
      RadioItem(keys, CommandId::FitFill, kFitGroup, FitChecked(state, FitMode::Fill)),
      MenuItem::Separator(),
      CommandItem(keys, CommandId::ZoomIn),
      CommandItem(keys, CommandId::ZoomOut),
      CheckItem(keys, CommandId::ZoomLock, state.zoomLock),
  };
}

// RightToLeft is enabled only in TwoPages mode, but it shows its checked state in every mode.
std::vector<MenuItem> LayoutMenu(const ChromeState& state, const KeyMap& keys) {
  return {
      RadioItem(keys, CommandId::SinglePage, kLayoutGroup, state.pageMode == PageMode::SinglePage),
      RadioItem(keys, CommandId::TwoPages, kLayoutGroup, state.pageMode == PageMode::TwoPages),
      RadioItem(keys, CommandId::Webtoon, kLayoutGroup, state.pageMode == PageMode::Webtoon),
      MenuItem::Separator(),
      CheckItem(keys, CommandId::RightToLeft, state.rightToLeft, state.pageMode == PageMode::TwoPages),
  };
}

// Built in three parts so that the Sort submenu can sit between the file commands and the
// navigation commands, and only when the image list has supplied one.
std::vector<MenuItem> MoreMenu(const ChromeState& state, const KeyMap& keys) {
  const bool open = state.listOpen;
  const bool folder = state.folderPicture;
  const bool turnable = open && state.turnable;
  std::vector<MenuItem> items{
      CommandItem(keys, CommandId::OpenFolder),
      CommandItem(keys, CommandId::Reload, open),
      CommandItem(keys, CommandId::CloseFile, open),
      MenuItem::Separator(),
      CommandItem(keys, CommandId::CopyImage, open),
      CommandItem(keys, CommandId::CopyPath, open),
      CommandItem(keys, CommandId::ShowInFolder, open),
      CommandItem(keys, CommandId::OpenWith, folder),
      CommandItem(keys, CommandId::Convert, open),
      CommandItem(keys, CommandId::SetWallpaper, open),
      MenuItem::Submenu(0, Text(TextId::SendToAlbum), {}, 0, AlbumMenu(state, keys)),
      CommandItem(keys, CommandId::Rename, folder),
      CommandItem(keys, CommandId::DeletePermanently, folder),
      CommandItem(keys, CommandId::Properties, open),
      MenuItem::Separator(),
  };
  // An empty sortMenu adds nothing, so the menu never shows a Sort submenu without items.
  if (!state.sortMenu.empty())
    items.push_back(MenuItem::Submenu(0, Text(TextId::Sort), {}, 0, state.sortMenu));
  items.insert(items.end(), {
                                CommandItem(keys, CommandId::GoTo, open),
                                CommandItem(keys, CommandId::NextFolder, open),
                                CommandItem(keys, CommandId::PreviousFolder, open),
                                MenuItem::Separator(),
                                CommandItem(keys, CommandId::FlipHorizontal, turnable),
                                CommandItem(keys, CommandId::FlipVertical, turnable),
                                CheckItem(keys, CommandId::AlwaysOnTop, state.alwaysOnTop),
                                CheckItem(keys, CommandId::PinBars, state.pinBars),
                                MenuItem::Separator(),
                                CommandItem(keys, CommandId::BookmarkAdd, open),
                                CommandItem(keys, CommandId::Bookmarks),
                                CommandItem(keys, CommandId::ShortcutList),
                                CommandItem(keys, CommandId::About),
                            });
  return items;
}

// Repeats a few common commands at the top and nests the whole More menu, so CopyImage and Rename
// appear both here and inside More. RotateRight comes before RotateLeft here, the reverse of the
// tool bar's order.
std::vector<MenuItem> ContextMenuItems(const ChromeState& state, const KeyMap& keys) {
  const bool open = state.listOpen;
  std::vector<MenuItem> items{
      CommandItem(keys, CommandId::Open),
      CheckItem(keys, CommandId::ShowList, state.listShown, open),
      MenuItem::Separator(),
      MenuItem::Submenu(0, Text(TextId::Fit), {}, U'\uE9A6', FitMenu(state, keys)),
      MenuItem::Submenu(0, Text(TextId::Layout), {}, U'\uE736', LayoutMenu(state, keys)),
      CommandItem(keys, CommandId::RotateRight, open && state.turnable),
      CommandItem(keys, CommandId::RotateLeft, open && state.turnable),
      CheckItem(keys, CommandId::Fullscreen, state.fullScreen),
      CheckItem(keys, CommandId::Slideshow, state.slideShow, open),
      CheckItem(keys, CommandId::ShowInfo, state.infoShown, open),
  };
  // PlayPause appears only while an animated page is shown, and it is then always enabled.
  if (state.animated) items.push_back(CommandItem(keys, CommandId::PlayPause));
  items.insert(items.end(),
               {
                   MenuItem::Separator(),
                   CommandItem(keys, CommandId::CopyImage, open),
                   CommandItem(keys, CommandId::Rename, state.folderPicture),
                   MenuItem::Submenu(0, Text(TextId::More), {}, U'\uE712', MoreMenu(state, keys)),
                   MenuItem::Separator(),
                   CommandItem(keys, CommandId::Settings),
               });
  return items;
}

// current is zero-based. For example, current 4, count 120 and twoShown give "5–6" and "120" as
// the Position text's two values.
std::string PositionText(size_t current, size_t count, bool twoShown) {
  std::string number = std::to_string(current + 1);
  if (twoShown) number += kEnDash + std::to_string(current + 2);
  return FormatText(TextId::Position, {number, std::to_string(count)});
}

std::string ZoomText(double zoom) {
  return FormatText(TextId::ZoomPercent, {std::to_string(ZoomPercent(zoom))});
}

}  // namespace App
