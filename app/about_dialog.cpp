/*
 * Builds the About dialog as a fixed-width DialogBuilder whose content is a column of labels: the
 * program name as a subtitle, the version in secondary tone, wrapping about and licence texts, a
 * bold Components heading, then one wrapping label per component text. A single Close button ends
 * it. ShowAboutDialog builds a fresh dialog on each call and runs it modally over the owner.
 */
#include "app/about_dialog.h"

#include "app/program_version.h"
#include "core/text/strings.h"
#include "widget/input/label.h"
#include "widget/kit/dialog_builder.h"
#include "widget/stack.h"

namespace App {

using Quarlo::View::TextId;
using namespace Quarlo::Widget;
using namespace Quarlo::Widget::Input;
using Quarlo::View::FormatText;
using Quarlo::View::Text;

namespace {

constexpr float kWidth = 440;
constexpr int32_t kCloseResult = 1;

}  // namespace

std::unique_ptr<Kit::DialogBuilder> BuildAboutDialog() {
  auto dialog = std::make_unique<Kit::DialogBuilder>(kWidth);
  Stack& content = *dialog->Content();
  content.AddChild(Kit::MakeLabel(Text(TextId::ProgramName), false, LabelStyle::Subtitle));
  auto version = Kit::MakeLabel(FormatText(TextId::Version, {kProgramVersion}), false);
  version->SetTone(TextTone::Secondary);
  content.AddChild(std::move(version));
  content.AddChild(Kit::MakeLabel(Text(TextId::AboutText), true));
  content.AddChild(Kit::MakeLabel(Text(TextId::FreeSoftwareLicence), true));
  auto heading = Kit::MakeLabel(Text(TextId::Components), false);
  heading->SetBold(true);
  heading->SetMargin(0, 6, 0, 0);
  content.AddChild(std::move(heading));
  // Walks every text id from FirstComponent to LastComponent inclusive, so a component is listed
  // only when its text id lies inside that range.
  for (TextId id = TextId::FirstComponent; id <= TextId::LastComponent; id = id + 1)
    content.AddChild(Kit::MakeLabel(Text(id), true));
  dialog->AddButton(Text(TextId::Close), kCloseResult, true, true);
  return dialog;
}

void ShowAboutDialog(NativeHandle owner) { BuildAboutDialog()->RunDialog(owner, Text(TextId::AboutTitle)); }

}  // namespace App
