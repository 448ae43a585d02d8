#pragma once
// What the file-command tests put in place of the viewer window and the desktop: a ViewerLink that keeps
// its list as the controller does, a desktop shell that records its calls, and scripted answers to the
// dialogs the commands show.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/pictures/loaded_picture.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "fileops/viewer_link.h"
#include "platform/shell/desktop_shell.h"
#include "support/headless_window.h"
#include "support/input_events.h"
#include "widget/application.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/kit_settings.h"
#include "widget/window.h"

namespace Quarlo::View::Testing {

namespace W = Quarlo::Widget;

class TestViewer : public ViewerLink {
 public:
  PictureList list;
  size_t current = 0;
  bool slideShow = false;
  Settings settings;
  W::Window owner;
  PicturePtr picture;
  int saves = 0;
  std::vector<std::string> notices;
  std::vector<size_t> removed;

  TestViewer() { owner.Create(W::WindowOptions{}); }

  const PictureList* OpenList() const override { return &list; }
  size_t CurrentIndex() const override { return current; }
  bool SlideShowRunning() const override { return slideShow; }
  void StopSlideShow() override { slideShow = false; }
  W::NativeHandle OwnerWindow() const override { return owner.Handle(); }
  Settings& SettingsRecord() override { return settings; }
  SaveStatus SaveSettings() override {
    ++saves;
    return {};
  }
  void ReloadFolder() override {}
  std::shared_ptr<const LoadedPicture> CurrentPicture() const override { return picture; }
  void RemoveItem(size_t index) override {
    removed.push_back(index);
    View::RemoveItem(list, index);
    current = list.items.empty() ? 0 : std::min(index, list.items.size() - 1);
  }
  void RenameItem(size_t index, const std::string& newPath) override {
    View::RenameItem(list, index, newPath);
  }
  void Notice(const std::string& text) override { notices.push_back(text); }
};

class ShellDouble : public Platform::IDesktopShell {
 public:
  Platform::TrashStatus trashStatus = Platform::TrashStatus::Trashed;
  bool wallpaperTaken = true;
  std::vector<std::string> calls;
  // Runs while the Open with dialog would be open, whose loop lets anything else happen meanwhile.
  std::function<void()> whileChoosing;

  // A trashed file really leaves its folder, as the desktop's Trash does.
  Platform::TrashResult MoveToTrash(const std::string& path) override {
    calls.push_back("trash " + path);
    if (trashStatus == Platform::TrashStatus::Trashed) std::remove(path.c_str());
    return {trashStatus, 0};
  }
  void ShowItem(const std::string& path) override { calls.push_back("show " + path); }
  void ShowItemProperties(const std::string& path) override { calls.push_back("properties " + path); }
  void OpenWith(void*, const std::string& path) override {
    if (whileChoosing) whileChoosing();
    calls.push_back("open with " + path);
  }
  bool SetWallpaper(const std::string& path) override {
    calls.push_back("wallpaper " + path);
    return wallpaperTaken;
  }
};

// One dialog as it was shown: its title and the texts of its labels at that moment.
struct ShownDialog {
  std::string title;
  std::vector<std::string> texts;
  std::string defaultButton;
};

using DialogAction = std::function<void(W::Window& dialog)>;

inline std::vector<std::string> LabelTexts(W::Window& dialog) {
  std::vector<std::string> texts;
  W::ForEachInTree(dialog.Root(), [&](W::Widget* w) {
    if (auto* label = dynamic_cast<W::Input::Label*>(w); label && w->IsVisible())
      texts.push_back(label->Text());
  });
  return texts;
}

template <typename T>
T* Find(
    W::Window& dialog, const std::function<bool(T*)>& match = [](T*) { return true; }) {
  T* found = nullptr;
  W::ForEachInTree(dialog.Root(), [&](W::Widget* w) {
    if (auto* t = dynamic_cast<T*>(w); t && !found && match(t)) found = t;
  });
  return found;
}

inline DialogAction ClickButton(const std::string& text) {
  return [text](W::Window& dialog) {
    W::Input::Button* button =
        Find<W::Input::Button>(dialog, [&](W::Input::Button* b) { return b->Text() == text; });
    if (button) return button->Click();
    ADD_FAILURE() << "no button " << text;
    dialog.EndModal(2);  // closed, so that the test goes on to report instead of waiting for ever
  };
}

inline DialogAction PressEnter() {
  return [](W::Window& dialog) {
    W::Testing::HeadlessWindow::Of(dialog).KeyDown(W::Testing::Key(W::Vk::Enter));
  };
}

// Looks at a running dialog from the loop, as a person watching it would, until one of its labels reads
// text (or contains it), then answers it with action. When the dialog closes first nothing is done: the
// test's own checks tell what happened instead.
class LabelWatch : public std::enable_shared_from_this<LabelWatch> {
 public:
  LabelWatch(W::Window& dialog, std::string text, DialogAction action)
      : dialog_(dialog), alive_(dialog.AliveToken()), text_(std::move(text)), action_(std::move(action)) {}

  void Look() {
    if (alive_.expired()) return;
    for (const std::string& shown : LabelTexts(dialog_)) {
      if (shown.find(text_) != std::string::npos) return action_(dialog_);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    W::Application::Instance().Post([self = shared_from_this()] { self->Look(); });
  }

 private:
  W::Window& dialog_;
  std::weak_ptr<const char> alive_;
  std::string text_;
  DialogAction action_;
};

inline DialogAction WhenALabelReads(const std::string& text, const DialogAction& action) {
  return [text, action](W::Window& dialog) { std::make_shared<LabelWatch>(dialog, text, action)->Look(); };
}

// Answers the dialogs the commands show, in order, with the actions given; records each one. A dialog
// without an action left is closed, so that a test that did not expect it fails instead of hanging.
class DialogScript {
 public:
  explicit DialogScript(std::vector<DialogAction> actions) : actions_(actions.begin(), actions.end()) {
    W::Kit::SettingsRecord().onDialogShown = [this](W::Window& dialog, const std::string& title) {
      ShownDialog shown{title, LabelTexts(dialog), {}};
      if (auto* button = Find<W::Input::Button>(dialog, [](W::Input::Button* b) { return b->IsDefault(); }))
        shown.defaultButton = button->Text();
      shown_.push_back(shown);
      DialogAction action = actions_.empty() ? DialogAction{} : actions_.front();
      if (!actions_.empty()) actions_.pop_front();
      W::Window* window = &dialog;
      W::Application::Instance().Post([window, action] {
        if (action) return action(*window);
        window->EndModal(2);
      });
    };
  }
  ~DialogScript() { W::Kit::SettingsRecord() = W::Kit::KitSettings{}; }

  const std::vector<ShownDialog>& Shown() const { return shown_; }
  size_t Unused() const { return actions_.size(); }

 private:
  std::deque<DialogAction> actions_;
  std::vector<ShownDialog> shown_;
};

}  // namespace Quarlo::View::Testing
