/*
 * Runs the options dialog of the Convert images command and then the conversion itself.
 * OptionsDialog builds three sections (which pictures, format and resizing, where to save) from
 * the stored options. Update shows, hides and enables controls after every change. Accept checks
 * the chosen folder before ending the dialog, and Store writes the controls back into the options
 * only after the user accepts. ShowConvertDialog chains AskConvertOptions, MakeConvertJob and
 * RunConvertJob.
 */
#include "fileops/convert_dialog.h"

#include <array>

#include "core/paths.h"
#include "core/text/strings.h"
#include "fileops/convert_job.h"
#include "fileops/convert_run.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/number_box.h"
#include "widget/input/radio_button.h"
#include "widget/input/text_box.h"
#include "widget/kit/dialog_builder.h"
#include "widget/kit/pickers.h"
#include "widget/stack.h"

namespace Quarlo::View {

namespace {

namespace W = Quarlo::Widget;
using W::Input::CheckBox;
using W::Input::CheckState;
using W::Input::ComboBox;
using W::Input::Label;
using W::Input::NumberBox;
using W::Input::RadioButton;

// Sizes in the dialog kit's units; every line caption takes kLabelColumn, so the controls after
// the captions start at one edge.
constexpr float kDialogWidth = 480;
constexpr float kRowSpacing = 8;
constexpr float kLabelColumn = 140;
constexpr float kNumberWidth = 110;
constexpr float kFolderBoxWidth = 330;
// Run compares the dialog's end value with kConvertResult; only Accept ends the dialog with it.
constexpr int32_t kConvertResult = 1, kCancelResult = 2;
// The combo boxes list item i as ConvertFormat(i) and as text KeepSize + i, so these counts must
// match the enums and that run of texts.
constexpr int kFormatCount = 6, kResizeModes = 4;

// Formats without a case of their own, including any added later, get the first-frame note.
TextId FormatNote(ConvertFormat format) {
  switch (format) {
    case ConvertFormat::Jpeg:
      return TextId::JpegNote;
    case ConvertFormat::Gif:
      return TextId::GifNote;
    case ConvertFormat::WebP:
      return TextId::WebpNote;
    default:
      return TextId::FirstFrameNote;
  }
}

// A line's caption, in a column as wide for every line so that the controls after it align, and centred
// on them.
std::unique_ptr<W::Input::Label> LineLabel(const std::string& text) {
  auto label = W::Kit::MakeLabel(text, false);
  label->SetWidth(kLabelColumn);
  label->SetVerticalAlignment(W::Alignment::Center);
  return label;
}

// A horizontal line of controls, with kRowSpacing between them.
W::Stack* AddLine(W::Widget* parent) {
  return parent->AddChild(std::make_unique<W::Stack>(false, kRowSpacing));
}

// Whole numbers only. The value is set with false, and the name goes to accessibility, since the
// line's caption may change with the resize mode.
NumberBox* AddNumber(W::Widget* parent, double minimum, double maximum, double value,
                     const std::string& name) {
  auto* box = parent->AddChild(std::make_unique<NumberBox>());
  box->SetRange(minimum, maximum);
  box->SetDecimals(0);
  box->SetValue(value, false);
  box->SetAccessibleName(name);
  box->SetWidth(kNumberWidth);
  return box;
}

bool Checked(const CheckBox* box) { return box->State() == CheckState::Checked; }

// The dialog's controls and the rules that show, hide and enable them.
class OptionsDialog {
 public:
  // Update runs once here, before the dialog is shown, so the first view already matches the
  // stored format and resize mode. The Convert button's own result is 0, and its click goes
  // through Accept, which ends the dialog only once the folder check passes.
  OptionsDialog(const ConvertOptions& options, const ConvertSource& source)
      : dialog_(kDialogWidth), source_(source) {
    W::Widget* content = dialog_.Content();
    BuildImages(content);
    BuildConversion(content, options);
    BuildSaveTo(content, options);
    auto* convert = dialog_.AddButton(Text(TextId::Convert), 0, true, false);
    convert->onClick = [this] { Accept(); };
    dialog_.AddButton(Text(TextId::Cancel), kCancelResult, false, true);
    Update();
  }

  // False for Cancel, and for any end of the dialog other than Accept's.
  bool Run(W::NativeHandle owner) {
    return dialog_.RunDialog(owner, Text(TextId::ConvertTitle)) == kConvertResult;
  }

  bool AllPictures() const { return all_->IsChecked(); }

  // The values the settings take; the number boxes commit their typed text first.
  void Store(ConvertOptions& o) const {
    // Commit first, so text still being typed in a box is not lost when Value is read.
    for (NumberBox* box : {quality_, longEdge_, percent_, boxWidth_, boxHeight_}) box->Commit();
    // A negative selection (no item) counts as item 0.
    o.format = ConvertFormat(std::max(format_->Selected(), 0));
    o.quality = int(quality_->Value());
    o.lossless = Checked(lossless_);
    o.resize = ConvertResize(std::max(resize_->Selected(), 0));
    o.longEdge = int(longEdge_->Value());
    o.percent = int(percent_->Value());
    o.boxWidth = int(boxWidth_->Value());
    o.boxHeight = int(boxHeight_->Value());
    o.enlarge = Checked(enlarge_);
    // An empty folder stands for the original folder; BuildSaveTo reads it the same way when the
    // dialog opens.
    o.folder = other_->IsChecked() ? folder_->GetText() : std::string();
    o.overwrite = Checked(overwrite_);
    o.removeLocation = Checked(removeLocation_);
  }

 private:
  void BuildImages(W::Widget* content) {
    content->AddChild(
        W::Kit::MakeLabel(Text(TextId::ConvertImagesSection), false, W::Input::LabelStyle::Subtitle));
    // An index past the list gives an empty name in the caption.
    const std::string current = source_.currentIndex < source_.items.size()
                                    ? FileNameOf(source_.items[source_.currentIndex].name)
                                    : "";
    // Both buttons share the group "images". The choice is not stored: each opening starts on the
    // current picture, and All stays disabled for a single picture.
    current_ = content->AddChild(
        std::make_unique<RadioButton>(FormatText(TextId::ConvertCurrentImage, {current}), "images"));
    const TextId allText = source_.isArchive ? TextId::ConvertAllInArchive : TextId::ConvertAllInFolder;
    all_ = content->AddChild(std::make_unique<RadioButton>(
        FormatText(allText, {FormatThousands(source_.items.size())}), "images"));
    current_->SetChecked(true);
    all_->SetEnabled(source_.items.size() > 1);
  }

  void BuildConversion(W::Widget* content, const ConvertOptions& o) {
    content->AddChild(
        W::Kit::MakeLabel(Text(TextId::ConversionSection), false, W::Input::LabelStyle::Subtitle));
    W::Stack* formatLine = AddLine(content);
    W::Input::Label* formatLabel = formatLine->AddChild(LineLabel(Text(TextId::FormatLabel)));
    format_ = formatLine->AddChild(std::make_unique<ComboBox>());
    formatLabel->SetTarget(format_);
    std::vector<std::string> formats;
    // The list position equals the enum value, so SetSelected can take the stored format directly.
    for (int i = 0; i < kFormatCount; ++i) formats.emplace_back(FormatLabel(ConvertFormat(i)));
    format_->SetItems(formats);
    format_->SetSelected(int(o.format));
    format_->SetAccessibleName(Text(TextId::FormatLabel));
    qualityLine_ = AddLine(content);
    W::Input::Label* qualityLabel = qualityLine_->AddChild(LineLabel(Text(TextId::QualityLabel)));
    quality_ = AddNumber(qualityLine_, kMinQuality, kMaxQuality, o.quality, Text(TextId::QualityLabel));
    qualityLabel->SetTarget(quality_);
    lossless_ = W::Kit::AddCheckBox(content, Text(TextId::LosslessWebp), o.lossless);
    W::Stack* resizeLine = AddLine(content);
    W::Input::Label* resizeLabel = resizeLine->AddChild(LineLabel(Text(TextId::ResizeLabel)));
    resize_ = resizeLine->AddChild(std::make_unique<ComboBox>());
    resizeLabel->SetTarget(resize_);
    std::vector<std::string> modes;
    for (int i = 0; i < kResizeModes; ++i) modes.push_back(Text(TextId::KeepSize + i));
    resize_->SetItems(modes);
    resize_->SetSelected(int(o.resize));
    resize_->SetAccessibleName(Text(TextId::ResizeLabel));
    valueLine_ = AddLine(content);
    // The value's caption is the longest ("Max width × height (pixels)"): it wraps inside the column
    // instead of pushing its boxes out of line with the controls above.
    valueLabel_ = valueLine_->AddChild(LineLabel(std::string()));
    valueLabel_->SetWrap(true);
    // All four boxes sit on one line; Update shows only those of the chosen mode and swaps the
    // caption text.
    longEdge_ = AddNumber(valueLine_, kMinSide, kMaxSide, o.longEdge, Text(TextId::LongSideLabel));
    percent_ = AddNumber(valueLine_, kMinPercent, kMaxPercent, o.percent, Text(TextId::PercentLabel));
    boxWidth_ = AddNumber(valueLine_, kMinSide, kMaxSide, o.boxWidth, Text(TextId::BoxLabel));
    times_ = valueLine_->AddChild(W::Kit::MakeLabel("×", false));
    times_->SetVerticalAlignment(W::Alignment::Center);
    boxHeight_ = AddNumber(valueLine_, kMinSide, kMaxSide, o.boxHeight, Text(TextId::BoxLabel));
    enlarge_ = W::Kit::AddCheckBox(content, Text(TextId::EnlargeSmaller), o.enlarge);
    removeLocation_ = W::Kit::AddCheckBox(content, Text(TextId::RemoveLocation), o.removeLocation);
    // Any change of format, resize mode or lossless runs Update, so the visible controls always
    // follow the three.
    format_->SetOnSelectionChanged([this](int) { Update(); });
    resize_->SetOnSelectionChanged([this](int) { Update(); });
    lossless_->onStateChanged = [this](CheckState) { Update(); };
  }

  void BuildSaveTo(W::Widget* content, const ConvertOptions& o) {
    content->AddChild(W::Kit::MakeLabel(Text(TextId::SaveSection), false, W::Input::LabelStyle::Subtitle));
    original_ = content->AddChild(std::make_unique<RadioButton>(Text(TextId::OriginalFolder), "folder"));
    other_ = content->AddChild(std::make_unique<RadioButton>(Text(TextId::OtherFolder), "folder"));
    (o.folder.empty() ? original_ : other_)->SetChecked(true);
    W::Stack* folderLine = AddLine(content);
    folder_ = folderLine->AddChild(std::make_unique<W::Input::TextBox>(o.folder));
    folder_->SetWidth(kFolderBoxWidth);
    folder_->SetAccessibleName(Text(TextId::OtherFolder));
    browse_ = folderLine->AddChild(std::make_unique<W::Input::Button>(Text(TextId::Browse)));
    browse_->onClick = [this] { Browse(); };
    overwrite_ = W::Kit::AddCheckBox(content, Text(TextId::ReplaceSameName), o.overwrite);
    content->AddChild(W::Kit::MakeCaption(Text(TextId::ReplaceNote)));
    // Hidden until Accept rejects the folder.
    chooseNote_ = content->AddChild(W::Kit::MakeCaption(Text(TextId::ChooseSaveFolder)));
    chooseNote_->SetVisible(false);
    formatNote_ = content->AddChild(W::Kit::MakeCaption(std::string()));
    original_->onCheckedChanged = [this](bool) { Update(); };
    other_->onCheckedChanged = [this](bool) { Update(); };
  }

  void Update() {
    const auto format = ConvertFormat(std::max(format_->Selected(), 0));
    const auto mode = ConvertResize(std::max(resize_->Selected(), 0));
    const bool webp = format == ConvertFormat::WebP;
    qualityLine_->SetVisible(format == ConvertFormat::Jpeg || webp);
    // Example: WebP with Lossless checked keeps the quality line visible but disables its box; GIF
    // hides the whole line.
    quality_->SetEnabled(format == ConvertFormat::Jpeg || (webp && !Checked(lossless_)));
    lossless_->SetVisible(webp);
    valueLine_->SetVisible(mode != ConvertResize::KeepSize);
    longEdge_->SetVisible(mode == ConvertResize::LongSide);
    percent_->SetVisible(mode == ConvertResize::Percentage);
    for (W::Widget* part : std::array<W::Widget*, 3>{boxWidth_, times_, boxHeight_})
      part->SetVisible(mode == ConvertResize::FitInBox);
    valueLabel_->SetText(Text(mode == ConvertResize::LongSide     ? TextId::LongSideLabel
                              : mode == ConvertResize::Percentage ? TextId::PercentLabel
                                                                  : TextId::BoxLabel));
    // Example: Percentage shows only the percent box under the PercentLabel caption and hides
    // Enlarge; Keep size hides the whole value line.
    enlarge_->SetVisible(mode == ConvertResize::LongSide || mode == ConvertResize::FitInBox);
    folder_->SetEnabled(other_->IsChecked());
    browse_->SetEnabled(other_->IsChecked());
    formatNote_->SetText(Text(FormatNote(format)));
    // Before the first show the dialog has no size to fix, and the constructor's Update must not
    // size it.
    if (dialog_.IsShown()) dialog_.SizeToContent(kDialogWidth);
  }

  void Browse() {
    // Starts in the typed folder, or else in the folder of the pictures.
    const std::string start = folder_->GetText().empty() ? source_.folder : folder_->GetText();
    W::Kit::PickerResult picked =
        W::Kit::PickFolder(dialog_.Handle(), Text(TextId::SaveFolderPickerTitle), start);
    // A cancelled picker leaves the box and the radio buttons as they were.
    if (!picked.ok) return;
    folder_->SetText(picked.path);
    // Choosing a folder also selects Other and clears an earlier rejection.
    other_->SetChecked(true);
    chooseNote_->SetVisible(false);
    Update();
  }

  void Accept() {
    // A relative path would name a folder below wherever the viewer happened to be started: it names none.
    const std::string& folder = folder_->GetText();
    // Example: Other with "pictures/out" fails the leading '/' check, and the note appears while
    // the dialog stays open. The original folder needs no check.
    if (other_->IsChecked() && (!folder.starts_with('/') || !FolderExists(folder))) {
      chooseNote_->SetVisible(true);
      dialog_.SizeToContent(kDialogWidth);
      return;
    }
    dialog_.EndModal(kConvertResult);
  }

  W::Kit::DialogBuilder dialog_;
  // Held by reference: the ConvertSource must outlive the dialog, and AskConvertOptions's caller
  // holds it for the whole call.
  const ConvertSource& source_;
  // Set once by the Build steps; the widgets belong to dialog_'s tree.
  RadioButton *current_ = nullptr, *all_ = nullptr, *original_ = nullptr, *other_ = nullptr;
  ComboBox *format_ = nullptr, *resize_ = nullptr;
  W::Stack *qualityLine_ = nullptr, *valueLine_ = nullptr;
  NumberBox *quality_ = nullptr, *longEdge_ = nullptr, *percent_ = nullptr, *boxWidth_ = nullptr,
            *boxHeight_ = nullptr;
  Label *valueLabel_ = nullptr, *times_ = nullptr, *chooseNote_ = nullptr, *formatNote_ = nullptr;
  CheckBox *lossless_ = nullptr, *enlarge_ = nullptr, *overwrite_ = nullptr, *removeLocation_ = nullptr;
  W::Input::TextBox* folder_ = nullptr;
  W::Input::Button* browse_ = nullptr;
};

}  // namespace

// Empty when cancelled, and options is then left untouched. Otherwise the options are stored and
// the result says whether All was chosen.
std::optional<bool> AskConvertOptions(W::NativeHandle owner, ConvertOptions& options,
                                      const ConvertSource& source) {
  OptionsDialog dialog(options, source);
  if (!dialog.Run(owner)) return std::nullopt;
  dialog.Store(options);
  return dialog.AllPictures();
}

// Returns 0 for an empty list or a cancelled dialog, without any job; otherwise whatever
// RunConvertJob returns. The options are updated even when the job then converts nothing.
uint64_t ShowConvertDialog(W::NativeHandle owner, ConvertOptions& options, const ConvertSource& source) {
  if (source.items.empty()) return 0;
  const std::optional<bool> all = AskConvertOptions(owner, options, source);
  if (!all) return 0;
  return RunConvertJob(owner, MakeConvertJob(source, options, *all));
}

}  // namespace Quarlo::View
