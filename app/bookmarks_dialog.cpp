// The bookmark dialog. Its rows are rebuilt whenever the list changes; a rebuild after a row's own button
// is posted, so that the row is never destroyed inside its own click.

#include "app/bookmarks_dialog.h"

#include <algorithm>
#include <memory>

#include "app/bookmarks.h"
#include "core/paths.h"
#include "core/text/strings.h"
#include "widget/application.h"
#include "widget/grid.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/kit/dialog_builder.h"
#include "widget/kit/message_dialogs.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"

namespace App {
namespace {

using namespace Quarlo::Widget;
using Quarlo::View::Bookmark;
using Quarlo::View::FormatText;
using Quarlo::View::Text;
using Quarlo::View::TextId;

constexpr float kWidth = 620;
constexpr float kListHeight = 380;
constexpr float kRowSpacing = 4;
constexpr float kColumnSpacing = 8;
constexpr char32_t kDeleteGlyph = U'\uE74D';
constexpr int kOpenResult = 1;
constexpr int kCloseResult = 2;
// The answers of the two questions, by their place in the button row.
constexpr int kDeleteAnswer = 0;
constexpr int kCancelAnswer = 1;

// "location · date", or the location alone when the time has no date text (0, or out of the calendar).
std::string DetailLine(const Bookmark& bookmark) {
  const std::string date = Quarlo::View::FormatDateTime(bookmark.added);
  return date.empty() ? bookmark.location : bookmark.location + " \u00B7 " + date;
}

std::unique_ptr<Input::Label> RowLabel(const std::string& text) {
  auto label = std::make_unique<Input::Label>(text, Input::LabelStyle::Body);
  label->SetEllipsis(true);
  return label;
}

class BookmarksDialog : public Kit::DialogBuilder {
 public:
  BookmarksDialog(std::vector<Bookmark>& bookmarks, const std::string& addChord)
      : DialogBuilder(kWidth), bookmarks_(bookmarks) {
    hint_ = Content()->AddChild(Kit::MakeLabel(addChord.empty()
                                                   ? Text(TextId::BookmarksHintWithoutChord)
                                                   : FormatText(TextId::BookmarksHintWithChord, {addChord}),
                                               true));
    auto list = std::make_unique<ScrollViewer>();
    list->SetHeight(kListHeight);
    list->SetAccessibleName(Text(TextId::BookmarksTitle));
    rows_ = list->AddChild(std::make_unique<Stack>(true, kRowSpacing));
    list_ = Content()->AddChild(std::move(list));
    deleteAll_ = AddButton(Text(TextId::DeleteAllBookmarks), 0, false, false);
    deleteAll_->onClick = [this] { AskDeleteAll(); };
    close_ = AddButton(Text(TextId::Close), kCloseResult, true, true);
    RebuildRows();
  }

  std::optional<Bookmark> Chosen() const { return chosen_; }

 private:
  void RebuildRows() {
    rows_->ClearChildren();
    const bool empty = bookmarks_.empty();
    hint_->SetVisible(empty);
    list_->SetVisible(!empty);
    deleteAll_->SetEnabled(!empty);
    for (const Bookmark& bookmark : bookmarks_) rows_->AddChild(Row(bookmark));
  }

  // Removes the bookmark of a row and rebuilds the rows on the next turn of the loop: the button that asked
  // for it is inside one of them. The focus, which goes with that button, moves to the delete button now at
  // the same place (the one above when the last row went), or to "Close" when no row is left.
  void RemoveAndPostRebuild(const Bookmark& bookmark) {
    const std::optional<size_t> position = RemoveBookmark(bookmarks_, bookmark);
    if (!position) return;
    Application::Instance().Post([this, position = *position, link = rows_->Link()] {
      if (!link->widget) return;
      RebuildRows();
      FocusNear(position);
    });
  }

  void FocusNear(size_t position) {
    const auto& rows = rows_->Children();
    if (rows.empty()) {
      close_->Focus(FocusReason::Programmatic);
      return;
    }
    rows[std::min(position, rows.size() - 1)]->Children().back()->Focus(FocusReason::Programmatic);
  }

  std::unique_ptr<Grid> Row(const Bookmark& bookmark) {
    auto row = std::make_unique<Grid>();
    row->AddRow(TrackDefinition::Auto());
    row->AddColumn(TrackDefinition::Star());
    row->AddColumn(TrackDefinition::Auto());
    row->AddColumn(TrackDefinition::Auto());
    row->SetSpacing(0, kColumnSpacing);
    row->SetMargin(0, 2, 12, 2);
    const std::string name = Quarlo::View::FileNameOf(bookmark.item);
    auto texts = std::make_unique<Stack>(true, 0);
    texts->AddChild(RowLabel(name));
    texts->AddChild(RowLabel(DetailLine(bookmark)))->SetTone(TextTone::Secondary);
    row->AddChildAt(std::move(texts), 0, 0);
    auto open = std::make_unique<Input::Button>(Text(TextId::OpenBookmark), Input::ButtonStyle::Standard);
    open->SetVerticalAlignment(Alignment::Center);
    open->onClick = [this, bookmark] { OpenOrOfferDelete(bookmark); };
    row->AddChildAt(std::move(open), 0, 1);
    auto remove = std::make_unique<Input::Button>(std::string(), Input::ButtonStyle::Subtle);
    remove->SetIcon(kDeleteGlyph);
    remove->SetVerticalAlignment(Alignment::Center);
    remove->toolTip = Text(TextId::DeleteBookmark);
    remove->SetAccessibleName(Text(TextId::DeleteBookmark) + ": " + name);
    remove->onClick = [this, bookmark] { RemoveAndPostRebuild(bookmark); };
    row->AddChildAt(std::move(remove), 0, 2);
    return row;
  }

  void OpenOrOfferDelete(const Bookmark& bookmark) {
    if (LocationExists(bookmark)) {
      chosen_ = bookmark;
      EndModal(kOpenResult);
      return;
    }
    const int answer = Kit::AskChoice(Handle(), Text(TextId::BookmarksTitle),
                                      FormatText(TextId::AskDeleteMissingBookmark, {bookmark.location}),
                                      {Text(TextId::DeleteBookmark), Text(TextId::Cancel)}, kDeleteAnswer,
                                      Kit::MessageKind::Question);
    if (answer == kDeleteAnswer) RemoveAndPostRebuild(bookmark);
  }

  void AskDeleteAll() {
    const int answer = Kit::AskChoice(
        Handle(), Text(TextId::BookmarksTitle),
        FormatText(TextId::AskDeleteAllBookmarks, {std::to_string(bookmarks_.size())}),
        {Text(TextId::DeleteAllBookmarks), Text(TextId::Cancel)}, kCancelAnswer, Kit::MessageKind::Warning);
    if (answer != kDeleteAnswer) return;
    bookmarks_.clear();
    RebuildRows();
    close_->Focus(FocusReason::Programmatic);
  }

  std::vector<Bookmark>& bookmarks_;
  std::optional<Bookmark> chosen_;
  Input::Label* hint_ = nullptr;
  ScrollViewer* list_ = nullptr;
  Stack* rows_ = nullptr;
  Input::Button* deleteAll_ = nullptr;
  Input::Button* close_ = nullptr;
};

}  // namespace

std::optional<Bookmark> ShowBookmarksDialog(NativeHandle owner, std::vector<Bookmark>& bookmarks,
                                            const std::string& addChord) {
  BookmarksDialog dialog(bookmarks, addChord);
  if (dialog.RunDialog(owner, Text(TextId::BookmarksTitle)) != kOpenResult) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace App
