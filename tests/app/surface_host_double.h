#pragma once
// A surface's window in tests: an open list of pictures made in memory, a picture cache that decodes them
// on its loader threads at once, the settings, and a record of everything the surface asked of its window.
// The surface's widget is the root of a headless host laid out at a window's size. Each test program
// includes it from one file only.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/open_book.h"
#include "app/surfaces/surface.h"
#include "app/surfaces/surface_host.h"
#include "core/pictures/picture_cache.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "support/fake_host.h"
#include "support/made_pictures.h"
#include "widget/application.h"
#include "widget/events.h"

// NOLINTNEXTLINE(google-build-namespaces)
namespace {

using Quarlo::View::PicturePtr;
using Quarlo::Widget::Application;

class SurfaceTestLoop : public ::testing::Environment {
 public:
  void SetUp() override {
    Quarlo::View::SetKoreanStrings(false);
    Quarlo::Widget::AppOptions options;
    options.prewarm = false;
    Application::Instance().Initialize(options);
  }
};

const auto* const kLoop = ::testing::AddGlobalTestEnvironment(new SurfaceTestLoop);

// A picture of a size, made in memory.
inline PicturePtr Made(int32_t width, int32_t height) {
  Quarlo::Test::PictureSpec made;
  made.width = width;
  made.height = height;
  return Quarlo::Test::MakePicture(made);
}

class FakeSurfaceHost final : public App::SurfaceHost {
 public:
  FakeSurfaceHost() {
    cache_ = std::make_unique<Quarlo::View::PictureCache>(
        [this, alive = std::weak_ptr<const char>(alive_)] {
          Application::Instance().Post([this, alive] {
            if (!alive.expired()) Deliver();
          });
        },
        [this](const Quarlo::View::PictureItem& item, Quarlo::View::ArchiveReader*,
               const Quarlo::View::DecodeOptions&, bool) { return PictureOf(item); });
  }
  ~FakeSurfaceHost() override {
    cache_.reset();
    alive_.reset();
  }

  // Opens a list of these pictures (p1.png, p2.png, ...) at index 0 and tells the surface; with a book's
  // ComicInfo, the list is that book's archive.
  void Open(std::vector<PicturePtr> pictures, std::optional<Quarlo::View::ComicInfo> comicInfo = {}) {
    pictures_ = std::make_shared<const std::vector<PicturePtr>>(std::move(pictures));
    list_ = {};
    list_.kind = comicInfo ? Quarlo::View::SourceKind::Archive : Quarlo::View::SourceKind::Folder;
    list_.location = "/pictures";
    list_.comicInfo = std::move(comicInfo);
    book.Opened(list_, false);
    for (size_t i = 0; i < pictures_->size(); ++i) {
      const std::string name = "p" + std::to_string(i + 1) + ".png";
      list_.items.push_back({name, "/pictures/" + name, 0, 0, 0});
    }
    cache_->SetList(list_.items, nullptr, false);
    current_ = 0;
    delivered.clear();
    if (surface) surface->ListOpened(false);
  }

  // Runs the loop until the current picture was delivered to the surface and it waits no more.
  void Settle() {
    Application::Instance().RunUntil([this] {
      return std::find(delivered.begin(), delivered.end(), current_) != delivered.end() &&
             !surface->Facts().waiting;
    });
  }

  // --- SurfaceHost ---
  const Quarlo::View::PictureList& List() const override { return list_; }
  size_t Current() const override { return current_; }
  Quarlo::View::PictureCache* Cache() const override { return cache_.get(); }
  Quarlo::View::Settings& SettingsRecord() const override { return settings; }
  const App::OpenBook& Book() const override { return book; }
  void SetCurrent(size_t index) override { current_ = index; }
  void GoTo(size_t index, bool startAtEnd) override {
    goTos.push_back(index);
    surface->GoTo(std::min(index, list_.items.size() - 1), startAtEnd);
  }
  void EndReached(bool atEnd) override { ends.push_back(atEnd); }
  void ShowMessage(const std::string& headline, const std::string& detail) override {
    messages.push_back(headline + " | " + detail);
  }
  void ClearMessage() override { ++messagesCleared; }
  void Notice(const std::string& text) override { notices.push_back(text); }
  void ToggleFullScreen() override { ++fullScreenToggles; }
  void ShowContextMenu(Quarlo::Widget::Point) override { ++contextMenus; }
  void ChooseFromList(size_t index) override { chosen.push_back(index); }
  void ChooseFile() override {}
  void ChooseFolder() override {}
  void OpenRecent(const std::string&) override {}
  void UpdateLayout() override { widgets.UpdateLayout(); }
  void ReleaseFocus() override { ++focusReleases; }
  void Changed(App::Change change) override { ++(change == App::Change::State ? stateChanges : zoomChanges); }
  void BeginEvent() override { ++openEvents; }
  void EndEvent() override { --openEvents; }

  // The surface under test, its widget the root of the headless host at a window's size.
  template <typename S>
  S& Host(std::unique_ptr<S> made, Quarlo::Widget::Size size = {800, 600}) {
    S& result = *made;
    owned_ = std::move(made);
    surface = &result;
    widgets.SetRoot(surface->Build());
    widgets.SetClientSize(size);
    widgets.UpdateLayout();
    surface->ApplySettings();
    return result;
  }

  mutable Quarlo::View::Settings settings;
  App::OpenBook book;
  Quarlo::Widget::Testing::FakeHost widgets;
  App::Surface* surface = nullptr;

  std::vector<size_t> goTos;
  std::vector<bool> ends;
  std::vector<std::string> messages;
  int messagesCleared = 0;
  std::vector<std::string> notices;
  int fullScreenToggles = 0;
  int contextMenus = 0;
  std::vector<size_t> chosen;
  int focusReleases = 0;
  int stateChanges = 0;
  int zoomChanges = 0;
  int openEvents = 0;
  std::vector<size_t> delivered;  // pictures handed to the surface, in delivery order

 private:
  PicturePtr PictureOf(const Quarlo::View::PictureItem& item) const {
    const size_t index = std::stoul(item.name.substr(1)) - 1;
    return index < pictures_->size() ? (*pictures_)[index] : nullptr;
  }

  void Deliver() {
    const Quarlo::View::PictureCache::Finished finished = cache_->TakeFinished();
    delivered.insert(delivered.end(), finished.pictures.begin(), finished.pictures.end());
    if (surface) {
      surface->ThumbnailsDecoded(finished.thumbnails);
      if (!finished.pictures.empty()) surface->PicturesDecoded(finished.pictures);
    }
  }

  std::shared_ptr<const std::vector<PicturePtr>> pictures_ = std::make_shared<std::vector<PicturePtr>>();
  Quarlo::View::PictureList list_;
  size_t current_ = 0;
  std::unique_ptr<App::Surface> owned_;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>();
  std::unique_ptr<Quarlo::View::PictureCache> cache_;
};

// A wheel notch over the middle of an 800 × 600 view: away from the user (+1, up) or towards it (-1, down).
inline Quarlo::Widget::WheelEvent Notch(double deltaY, uint8_t modifiers = 0) {
  Quarlo::Widget::WheelEvent event;
  event.deltaY = deltaY;
  event.modifiers = modifiers;
  event.position = {400, 300};
  return event;
}

// A finger gesture over the view at a moment of the desktop's input clock (seconds).
inline Quarlo::Widget::GestureEvent Finger(Quarlo::Widget::GestureKind kind, double time, double dx = 0,
                                           double dy = 0) {
  Quarlo::Widget::GestureEvent event;
  event.kind = kind;
  event.time = time;
  event.deltaX = static_cast<float>(dx);
  event.deltaY = static_cast<float>(dy);
  event.position = {400, 300};
  return event;
}

}  // namespace
