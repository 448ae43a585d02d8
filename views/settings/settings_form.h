#pragma once
// The building blocks of the settings pages: a page is a vertical stack of form grids (label and control
// per row), check boxes, notes, texts and headings, each control bound to one field of the editor's
// settings. Finish registers one commit action that reads every bound control back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/text/text_ids.h"
#include "views/settings/settings_editor.h"
#include "widget/grid.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/label.h"
#include "widget/input/number_box.h"
#include "widget/stack.h"

namespace App {

// The items of a choice: count strings starting at first, in index order.
std::vector<std::string> TextRun(Quarlo::View::TextId first, int count);

// A label in the note style: caption size, secondary tone, wrapping.
std::unique_ptr<Quarlo::Widget::Input::Label> MakeNote(const std::string& text);

class PageForm {
 public:
  explicit PageForm(SettingsEditor& editor);

  Quarlo::View::Settings& Edited() const { return editor_.settings; }
  Quarlo::Widget::Stack& Page() const { return *page_; }

  // Appends a two-column grid (labels, controls) to the page; rows are added to the last one.
  Quarlo::Widget::Grid* FormGrid();

  // A row of the last form grid: a combo box with the items, showing the field's value.
  template <typename Enum>
  Quarlo::Widget::Input::ComboBox* Choice(Quarlo::View::TextId labelId, std::vector<std::string> items,
                                          Enum Quarlo::View::Settings::*field) {
    Quarlo::View::Settings& settings = editor_.settings;
    return AddChoice(labelId, std::move(items), static_cast<int>(settings.*field),
                     [&settings, field](int index) { settings.*field = static_cast<Enum>(index); });
  }
  // A row of the last form grid: a whole number from minimum to maximum.
  Quarlo::Widget::Input::NumberBox* Number(Quarlo::View::TextId labelId, int minimum, int maximum,
                                           int Quarlo::View::Settings::*field);
  Quarlo::Widget::Input::CheckBox* Check(Quarlo::View::TextId textId, bool Quarlo::View::Settings::*field);
  Quarlo::Widget::Input::CheckBox* Check(const std::string& text, bool checked,
                                         std::function<void(bool)> store);
  void Note(Quarlo::View::TextId textId);
  void Paragraph(Quarlo::View::TextId textId);
  void Heading(Quarlo::View::TextId textId);

  // Registers the page's commit action and hands the page over.
  std::unique_ptr<Quarlo::Widget::Stack> Finish();

 private:
  Quarlo::Widget::Input::ComboBox* AddChoice(Quarlo::View::TextId labelId, std::vector<std::string> items,
                                             int selected, std::function<void(int)> store);
  // Adds the label and the control as the next row of the last form grid.
  void AddRow(Quarlo::View::TextId labelId, std::unique_ptr<Quarlo::Widget::Widget> control);

  SettingsEditor& editor_;
  std::unique_ptr<Quarlo::Widget::Stack> owned_;
  Quarlo::Widget::Stack* page_ = nullptr;
  Quarlo::Widget::Grid* grid_ = nullptr;
  std::vector<std::function<void()>> readers_;
};

}  // namespace App
