// What screen readers are told about editing: offsets in characters (code points), never UTF-8 bytes or
// UTF-16 units; the caret and selection of a text box read and moved through its element; a change told as
// the stretch removed and the stretch inserted; and the caret's event after the text's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_window.h"
#include "support/input_events.h"
#include "widget/access/events.h"
#include "widget/access/provider.h"
#include "widget/access/text_change.h"
#include "widget/input/number_box.h"
#include "widget/input/text_box.h"
#include "widget/input/virtual_keys.h"
#include "widget/stack.h"
#include "widget/utf_text.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

using Input::TextBox;

// "사진 😀.jpg": Korean syllables take three bytes, the emoji four bytes and two UTF-16 units.
const std::string kName = "사진 \xF0\x9F\x98\x80.jpg";

TEST(TextOffsets, CodePointsAndBytesConvertBothWays) {
  struct Case {
    const char* what;
    std::string text;
    size_t byteOffset;
    size_t codePoints;  // before the byte offset
    size_t backToByte;  // the offset of that many code points
  };
  const Case cases[] = {
      {"start", kName, 0, 0, 0},
      {"after one syllable", kName, 3, 1, 3},
      {"inside a syllable counts it", kName, 4, 2, 6},
      {"after the space", kName, 7, 3, 7},
      {"after the emoji", kName, 11, 4, 11},
      {"the end", kName, kName.size(), 8, kName.size()},
      {"past the end", kName, kName.size() + 5, 8, kName.size()},
      {"an invalid byte is one",
       "a\xFF"
       "b",
       2, 2, 2},
      {"empty", "", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodePointsBefore(c.text, c.byteOffset), c.codePoints);
    EXPECT_EQ(ByteOffsetOfCodePoint(c.text, c.codePoints), c.backToByte);
  }
  EXPECT_EQ(CodePointCount(kName), 8u);
  EXPECT_EQ(Utf16Length(kName), 9u);  // not what clients count
  EXPECT_EQ(ByteOffsetOfCodePoint(kName, 100), kName.size());
}

TEST(TextOffsets, AChangeIsTheStretchRemovedAndTheStretchInsertedInCharacters) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    TextChange change;
  };
  const Case cases[] = {
      {"typed at the end", "사진", "사진들", {2, "", "들"}},
      {"typed in the middle", "사진.jpg", "사진 2.jpg", {2, "", " 2"}},
      {"a syllable composed in place", "사지", "사진", {1, "지", "진"}},
      {"deleted before an emoji",
       "a\xF0\x9F\x98\x80"
       "b",
       "\xF0\x9F\x98\x80"
       "b",
       {0, "a", ""}},
      {"a repeated letter keeps the earliest place", "aa", "aaa", {2, "", "a"}},
      {"replaced whole", "가나", "다", {0, "가나", "다"}},
      {"no change", "같음", "같음", {2, "", ""}},
      {"from nothing", "", "새 이름", {0, "", "새 이름"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChangeBetween(c.before, c.after), c.change);
  }
}

// A shown headless window holding a column of one text box and one number box.
struct Fixture {
  Fixture() {
    auto* column = window.SetRoot(std::make_unique<Stack>(true, 4.0f));
    box = column->AddChild(std::make_unique<TextBox>(kName));
    box->SetAccessibleName("Name");
    number = column->AddChild(std::make_unique<Input::NumberBox>());
    WindowOptions options;
    options.title = "Rename";
    options.size = {400, 200};
    EXPECT_TRUE(window.Create(options));
    window.Show(true);
    window.UpdateLayout();
  }
  Window window;
  TextBox* box = nullptr;
  Input::NumberBox* number = nullptr;
};

TEST(TextCaret, TheCaretAndSelectionAreReadAndSetInCharacters) {
  Fixture f;
  const Provider p = Provider::For(*f.box);
  // A new text puts the caret at its end.
  EXPECT_EQ(p.Caret().value, (TextCaret{8, 8, 8}));

  // Selecting backwards from after the emoji to after the first syllable.
  f.box->Model().Select(11, 3);
  EXPECT_EQ(p.Caret().value, (TextCaret{1, 1, 4}));

  // A client selects "😀.jpg" and then puts the caret after "사진".
  EXPECT_EQ(p.SelectText(3, 8), Status::Ok);
  EXPECT_EQ(f.box->Model().Anchor(), 7u);
  EXPECT_EQ(f.box->Model().Caret(), kName.size());
  EXPECT_EQ(f.box->Model().SelectedText(), "\xF0\x9F\x98\x80.jpg");
  EXPECT_EQ(p.SelectText(2, 2), Status::Ok);
  EXPECT_EQ(f.box->Model().Caret(), 6u);
  EXPECT_FALSE(f.box->Model().HasSelection());
  EXPECT_EQ(p.SelectText(100, 100), Status::Ok);  // past the end is the end
  EXPECT_EQ(f.box->Model().Caret(), kName.size());
  EXPECT_EQ(p.SelectText(-1, 2), Status::InvalidArgument);

  f.box->SetEnabled(false);
  EXPECT_EQ(p.SelectText(0, 0), Status::NotEnabled);
}

TEST(TextCaret, AMultiLineFieldCountsEachLineBreakAsOneCharacter) {
  Fixture f;
  f.box->SetMultiLine(true);
  f.box->SetText("첫 줄\n둘째");
  const Provider p = Provider::For(*f.box);
  EXPECT_EQ(p.Caret().value.caret, 6);
  EXPECT_EQ(p.SelectText(4, 5), Status::Ok);  // the character after the line break
  EXPECT_EQ(f.box->Model().SelectedText(), "둘");
}

TEST(TextCaret, APasswordFieldGivesNoCaretAndTakesNoSelection) {
  Fixture f;
  f.box->SetPassword(true);
  const Provider p = Provider::For(*f.box);
  EXPECT_EQ(p.Caret().status, Status::AccessDenied);
  EXPECT_EQ(p.SelectText(0, 1), Status::AccessDenied);
  EXPECT_FALSE(f.box->Model().HasSelection());
}

TEST(TextCaret, ANumberBoxReportsItsFieldsCaretAndOtherElementsHaveNone) {
  Fixture f;
  f.number->SetRange(1, 500);
  f.number->SetValue(120, false);
  const Provider p = Provider::For(*f.number);
  EXPECT_EQ(p.Caret().value, (TextCaret{3, 3, 3}));
  EXPECT_EQ(p.SelectText(0, 1), Status::Ok);
  EXPECT_EQ(f.number->Box().Model().SelectedText(), "1");
  EXPECT_EQ(Provider::Root(f.window).Caret().status, Status::NotSupported);
}

class RecordingSink : public IEventSink {
 public:
  RecordingSink() { SetEventSink(this); }
  ~RecordingSink() override { SetEventSink(nullptr); }
  bool Listening() const override { return true; }
  void Raise(const Provider& element, AutomationEvent kind) override {
    if (kind != AutomationEvent::ValueChanged && kind != AutomationEvent::TextSelectionChanged) return;
    const auto caret = element.Caret();
    raised.push_back((kind == AutomationEvent::ValueChanged ? "value " : "caret ") +
                     std::to_string(caret.value.caret));
  }
  std::vector<std::string> raised;
};

TEST(TextCaret, EditsTellTheTextFirstThenTheCaretAndCaretMovesTellOnlyTheCaret) {
  Fixture f;
  MarkClientsSeen();
  RecordingSink sink;
  auto& native = Testing::HeadlessWindow::Of(f.window);
  ASSERT_TRUE(f.box->Focus(FocusReason::Programmatic));
  native.KeyDown(Testing::Key(Vk::Home));
  native.KeyDown(Testing::Key(Vk::Right));
  native.KeyDown(Testing::Key(Vk::Right, Modifier::Shift));
  EXPECT_EQ(sink.raised, (std::vector<std::string>{"caret 0", "caret 1", "caret 2"}));

  sink.raised.clear();
  ASSERT_TRUE(native.Commit("새"));  // replaces the selected "진"
  EXPECT_EQ(sink.raised, (std::vector<std::string>{"value 2", "caret 2"}));
  EXPECT_EQ(f.box->GetText(), "사새 \xF0\x9F\x98\x80.jpg");

  // A password field tells nothing.
  sink.raised.clear();
  f.box->SetPassword(true);
  native.KeyDown(Testing::Key(Vk::Home));
  EXPECT_TRUE(sink.raised.empty());
}

}  // namespace
}  // namespace Quarlo::Widget::Access
