/*
 * Turns a failed window creation into the failed-start exit code, after printing the localized
 * reason prefixed with the program's command name.
 */
#include "app/window_failure.h"

#include <cstdio>
#include <string>

#include "app/start_up.h"
#include "core/text/strings.h"
#include "widget/kit/message_dialogs.h"

namespace App {

int ReportWindowNotCreated(bool shots) {
  const std::string& reason = Quarlo::View::Text(Quarlo::View::TextId::CannotDrawWindow);
  std::fprintf(stderr, "quarloview: %s\n", reason.c_str());
  // No window of the viewer exists, so the box has no owner.
  if (!shots)
    Quarlo::Widget::Kit::ShowMessage(nullptr, Quarlo::View::Text(Quarlo::View::TextId::ProgramName), reason);
  return kExitFailed;
}

}  // namespace App
