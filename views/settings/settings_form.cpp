// Form grids, choices, numbers, checks and notes bound to the settings being edited.

#include "views/settings/settings_form.h"

#include <cmath>
#include <utility>

#include "core/text/strings.h"
#include "widget/input/text_box.h"
#include "widget/kit/dialog_builder.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::Settings;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

constexpr float kPageSpacing = 8;
constexpr float kFormRowSpacing = 8;
constexpr float kFormColumnSpacing = 12;
constexpr float kNumberWidth = 160;
// Choices share one least width, so that the column of controls has an even right edge where it can.
constexpr float kChoiceMinWidth = 240;
constexpr float kHeadingTopMargin = 12;

}  // namespace

// Relies on the ids of a run being consecutive: item i is the text of first + i, so an item's
// index is also the value a Choice stores for it.
std::vector<std::string> TextRun(TextId first, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(Text(first + i));
  return items;
}

std::unique_ptr<Input::Label> MakeNote(const std::string& text) { return Kit::MakeCaption(text); }

// The form owns the page stack until Finish hands it over; page_ keeps pointing at the same stack,
// so every control goes straight into it.
PageForm::PageForm(SettingsEditor& editor)
    : editor_(editor), owned_(std::make_unique<Stack>(true, kPageSpacing)), page_(owned_.get()) {}

// Labels take an auto-sized column and controls the rest. Check boxes, notes and headings go onto
// the page, not the grid, so a row added after them without a new FormGrid still lands in the
// earlier grid above them.
Grid* PageForm::FormGrid() {
  auto grid = std::make_unique<Grid>();
  grid->AddColumn(TrackDefinition::Auto());
  grid->AddColumn(TrackDefinition::Star(1));
  grid->SetSpacing(kFormRowSpacing, kFormColumnSpacing);
  grid_ = page_->AddChild(std::move(grid));
  return grid_;
}

void PageForm::AddRow(TextId labelId, std::unique_ptr<Widget> control) {
  if (!grid_) FormGrid();
  // Each row holds two children, a label and its control, so half the child count is the next row:
  // after three rows there are six children and the new row is 3. The grid is created on first
  // use.
  const int index = static_cast<int>(grid_->Children().size() / 2);
  grid_->AddRow(TrackDefinition::Auto());
  auto label = Kit::MakeLabel(Text(labelId), false);
  label->SetVerticalAlignment(Alignment::Center);
  label->SetTarget(control.get());
  grid_->AddChildAt(std::move(label), index, 0);
  grid_->AddChildAt(std::move(control), index, 1);
}

Input::ComboBox* PageForm::AddChoice(TextId labelId, std::vector<std::string> items, int selected,
                                     std::function<void(int)> store) {
  auto combo = std::make_unique<Input::ComboBox>();
  Input::ComboBox* raw = combo.get();
  combo->SetItems(std::move(items));
  // An out-of-range value shows nothing selected: a stored 5 with three items shows an empty box,
  // and its reader then stores 0.
  combo->SetSelected(selected >= 0 && selected < static_cast<int>(combo->Items().size()) ? selected : -1);
  combo->SetAccessibleName(Text(labelId));
  combo->SetHorizontalAlignment(Alignment::Start);
  combo->SetMinSize(Size{kChoiceMinWidth, 0});
  AddRow(labelId, std::move(combo));
  // Nothing selected reads as the first item.
  readers_.push_back([raw, store = std::move(store)] { store(raw->Selected() < 0 ? 0 : raw->Selected()); });
  return raw;
}

Input::NumberBox* PageForm::Number(TextId labelId, int minimum, int maximum, int Settings::*field) {
  auto box = std::make_unique<Input::NumberBox>();
  Input::NumberBox* raw = box.get();
  box->SetRange(minimum, maximum);
  box->SetDecimals(0);
  box->SetValue(editor_.settings.*field, false);
  box->SetAccessibleName(Text(labelId));
  box->Box().SetAccessibleName(Text(labelId));
  box->SetWidth(kNumberWidth);
  box->SetHorizontalAlignment(Alignment::Start);
  AddRow(labelId, std::move(box));
  Settings& settings = editor_.settings;
  // A value typed but not yet confirmed counts: the text is committed before it is read.
  readers_.push_back([raw, &settings, field] {
    raw->Commit();
    // trunc drops a fraction toward zero, so 12.7 stores 12.
    settings.*field = static_cast<int>(std::trunc(raw->Value()));
  });
  return raw;
}

Input::CheckBox* PageForm::Check(TextId textId, bool Settings::*field) {
  Settings& settings = editor_.settings;
  return Check(Text(textId), settings.*field, [&settings, field](bool on) { settings.*field = on; });
}

Input::CheckBox* PageForm::Check(const std::string& text, bool checked, std::function<void(bool)> store) {
  Input::CheckBox* box = Kit::AddCheckBox(page_, text, checked);
  // Only Checked stores true; any other state stores false.
  readers_.push_back([box, store = std::move(store)] { store(box->State() == Input::CheckState::Checked); });
  return box;
}

void PageForm::Note(TextId textId) { page_->AddChild(MakeNote(Text(textId))); }

void PageForm::Paragraph(TextId textId) { page_->AddChild(Kit::MakeLabel(Text(textId), true)); }

void PageForm::Heading(TextId textId) {
  auto heading = Kit::MakeLabel(Text(textId), true, Input::LabelStyle::Subtitle);
  heading->SetMargin(0, kHeadingTopMargin, 0, 0);
  page_->AddChild(std::move(heading));
}

std::unique_ptr<Stack> PageForm::Finish() {
  // All readers become one action, so commitActions gets one entry per page that bound a control
  // and none for a page of notes alone; the readers are moved out, leaving the form's list empty.
  if (!readers_.empty()) {
    editor_.commitActions.push_back([readers = std::move(readers_)] {
      for (const auto& read : readers) read();
    });
  }
  return std::move(owned_);
}

}  // namespace App
