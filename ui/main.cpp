// Plaindoc's entry: the window, and the event loop until it closes.
#include <QApplication>

#include "batch/messages.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plaindoc");

  plaindoc::TMainForm MainForm;
  MainForm.show();
  return QApplication::exec();
}
