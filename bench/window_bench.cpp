// The window, headless, over a folder of HTML files: browses to it, selects every
// file and presses Start, as a user would; prints how long the run took. The
// settings go to a temporary folder, never to the user's own.
// Usage: QT_QPA_PLATFORM=offscreen window_bench FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"

int main(int argc, char** argv) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench FOLDER\n");
    return 2;
  }
  plaindoc::TMainForm form;
  form.show();
  form.Dir->SetDirectory(QString::fromLocal8Bit(argv[1]));
  form.Files->selectAll();
  QElapsedTimer timer;
  timer.start();
  form.OpenButtonClick();
  std::printf("%d files in %.3f s\n", form.Files->count(), timer.nsecsElapsed() / 1e9);
  return 0;
}
