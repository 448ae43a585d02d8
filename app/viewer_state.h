#pragma once
// A snapshot of what the viewer window shows, as plain values: what tests and the screenshot run read
// instead of reaching into the controller's widgets.

#include <cstddef>
#include <string>
#include <vector>

#include "app/surfaces/surface.h"
#include "core/pictures/loaded_picture.h"
#include "core/settings/setting_choices.h"
#include "core/sources/picture_list.h"
#include "views/chrome.h"
#include "widget/geometry.h"

namespace App {

struct ViewerState {
  SurfaceKind surface = SurfaceKind::Welcome;
  size_t current = 0;
  size_t count = 0;
  bool waiting = false;
  bool messageShown = false;  // the message panel replaces the pictures
  std::string headline;
  std::string detail;

  // The picture view: the pages on screen (left to right), the zoom and how it was chosen.
  std::vector<Quarlo::View::PicturePtr> pages;
  double zoom = 0;
  Quarlo::View::FitMode fitMode = Quarlo::View::FitMode::Fit;
  bool zoomManual = false;
  Quarlo::Widget::Size rotatedSize;
  bool canPanY = false;
  double panY = 0;
  bool loadingShown = false;
  // The strip's zoom as the bottom bar shows it.
  double stripZoom = 0;

  bool fullScreen = false;
  bool slideShow = false;
  bool listShown = false;  // the image list
  bool infoShown = false;  // the info panel is switched on (it shows only beside a picture list)
  bool infoVisible = false;
  bool endCardShown = false;
  bool endCardAtEnd = false;
  std::string endCardTitle;
  bool endCardFolderEnabled = false;
  size_t recentButtons = 0;  // the welcome panel's recent entries
  size_t listBitmaps = 0;    // thumbnails the image list holds
  Quarlo::View::SortKey sortKey = Quarlo::View::SortKey::Name;
  bool sortDescending = false;

  bool contextMenuOpen = false;
  ChromeSnapshot chrome;
};

}  // namespace App
