// Plaindoc's entry: the window, and the event loop until it closes. Arguments are
// files or folders to open (as a file manager's "Open With" passes them).
#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

#include "batch/messages.h"
#include "batch/safe_file.h"
#include "settings/settings.h"
#include "ui/main_form.h"
#include "ui/open_request.h"

int main(int argc, char** argv) {
  // The settings are read before the application and its window exist.
  const std::string settings_path = plaindoc::SettingsFilePath();
  plaindoc::Settings settings = plaindoc::LoadSettings(settings_path);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plaindoc");
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("plaindoc");

  // What Qt left of the arguments, as bytes: a file name need not be valid text.
  // Relative paths are resolved now, before the window changes the directory.
  const std::vector<std::string> paths(argv + 1, argv + argc);
  const plaindoc::OpenRequest request = plaindoc::ResolveOpenPaths(paths);

  // A kill during a run leaves no output half written: exit status 143.
  plaindoc::EndWritesOnSignals({SIGTERM});
  plaindoc::TMainForm MainForm(std::move(settings), settings_path);
  MainForm.show();
  if (!paths.empty()) MainForm.OpenPaths(request);
  return QApplication::exec();
}
