// Plaindoc's entry: the window, and the event loop until it closes.
#include <QApplication>

#include "batch/messages.h"
#include "settings/settings.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  // The settings are read before the application and its window exist.
  const std::string settings_path = plaindoc::SettingsFilePath();
  plaindoc::Settings settings = plaindoc::LoadSettings(settings_path);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plaindoc");
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("plaindoc");

  plaindoc::TMainForm MainForm(std::move(settings), settings_path);
  MainForm.show();
  return QApplication::exec();
}
