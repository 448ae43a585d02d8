// The "Go to number" dialog.

#include "app/picture_number_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/text/strings.h"
#include "widget/input/number_box.h"
#include "widget/input/text_box.h"
#include "widget/kit/dialog_builder.h"
#include "widget/stack.h"

namespace App {
using Quarlo::View::TextId;

namespace {

using Quarlo::View::FormatText;
using Quarlo::View::FormatThousands;
using Quarlo::View::Text;

constexpr float kDialogWidth = 360;
constexpr int32_t kGoResult = 1;
constexpr int32_t kCancelResult = 2;

}  // namespace

// Returns a number in 1..count. It returns nothing when count is zero or the dialog closes with
// anything but Go. current is the value the box starts with.
std::optional<uint64_t> AskPictureNumber(Quarlo::Widget::NativeHandle owner, uint64_t count,
                                         uint64_t current) {
  namespace W = Quarlo::Widget;
  // With no pictures there is no range 1..count, so the dialog is never built.
  if (count == 0) return std::nullopt;
  W::Kit::DialogBuilder dialog(kDialogWidth);
  const std::string prompt = FormatText(TextId::ImageNumberPrompt, {FormatThousands(count)});
  auto* caption = dialog.Content()->AddChild(W::Kit::MakeLabel(prompt, true));
  auto* box = dialog.Content()->AddChild(std::make_unique<W::Input::NumberBox>());
  caption->SetTarget(box);
  box->SetRange(1, static_cast<double>(count));
  box->SetDecimals(0);
  box->SetValue(static_cast<double>(current), false);
  // Both the number box and its inner text box carry the prompt as their accessible name,
  // whichever of them holds focus.
  box->SetAccessibleName(prompt);
  box->Box().SetAccessibleName(prompt);
  dialog.AddButton(Text(TextId::Go), kGoResult, true, false);
  dialog.AddButton(Text(TextId::Cancel), kCancelResult, false, true);
  // The number starts selected, so that typing replaces it.
  box->Box().Focus(W::FocusReason::Keyboard);
  if (dialog.RunDialog(owner, Text(TextId::GoToNumber)) != kGoResult) return std::nullopt;
  // Commit runs before Value is read, so the value follows the text as typed.
  box->Commit();
  // The value is clamped again after truncation: 7.9 with a count of 5 becomes 7, then 5.
  const double value = std::clamp(std::trunc(box->Value()), 1.0, static_cast<double>(count));
  return static_cast<uint64_t>(value);
}

}  // namespace App
