#pragma once
// What a start does when the display is open but the viewer's own window cannot be created.

namespace App {

// Says why on stderr and, outside the screenshot run, in a message box titled with the program's name (the
// display is open, so a message box may still be drawn where the viewer's window could not be); returns the
// exit code of the failed start. Callers: RunStart, when MainWindow::Create fails.
int ReportWindowNotCreated(bool shots);

}  // namespace App
