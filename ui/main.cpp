// Plaindoc's entry: the window, and the event loop until it closes. Arguments are
// files or folders to open (as a file manager's "Open With" passes them).
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/messages.h"
#include "batch/safe_file.h"
#include "settings/settings.h"
#include "ui/main_form.h"
#include "ui/open_request.h"

namespace {

constexpr const char* kHelp =
    "Usage: plaindoc [FILE... | FOLDER]\n"
    "Opens the window that converts HTML documents into plain text files.\n"
    "With FILEs, the window opens in their folder with them selected, ready for\n"
    "Start; with a FOLDER, in that folder. Use -- before a name that begins with -.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The window keeps its settings in $XDG_CONFIG_HOME/plaindoc/Plaindoc.ini\n"
    "(~/.config/plaindoc/ when XDG_CONFIG_HOME is unset). plaindoc-convert runs the\n"
    "same conversion from the command line.\n";

// --help and --version are answered without a window; the exit status, or nothing
// when the window is to open.
std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("plaindoc " PLAINDOC_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

// Qt ends the program with a long story when it cannot reach a display; one line,
// the first thing Qt said about it, and status 1 say it plainly. Messages of a start
// that succeeds are passed on afterwards.
std::vector<std::pair<QtMsgType, QString>> startup_messages;
void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    startup_messages.emplace_back(type, message);
    return;
  }
  const std::string reason =
      startup_messages.empty() ? "no display" : startup_messages.front().second.toStdString();
  std::fprintf(stderr, "plaindoc: cannot open the window: %s\n", reason.c_str());
  std::_Exit(1);
}

void PassOnStartupMessages() {
  for (const auto& [type, message] : startup_messages) qt_message_output(type, {}, message);
  startup_messages.clear();
}

bool NoDisplay() {
  return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerInformationOptions(argc, argv)) return *status;
  if (NoDisplay()) {
    std::fputs("plaindoc: no display to open the window on (DISPLAY is not set)\n", stderr);
    return 1;
  }
  // The settings are read before the application and its window exist.
  const std::string settings_path = plaindoc::SettingsFilePath();
  plaindoc::Settings settings = plaindoc::LoadSettings(settings_path);
  const QtMessageHandler qt_messages = qInstallMessageHandler(HoldStartupMessage);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_messages);
  PassOnStartupMessages();
  QApplication::setApplicationName("Plaindoc");
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("plaindoc");

  // What Qt left of the arguments, as bytes: a file name need not be valid text.
  // Relative paths are resolved now, before the window changes the directory.
  std::vector<std::string> paths(argv + 1, argv + argc);
  if (!paths.empty() && paths.front() == "--") paths.erase(paths.begin());
  const plaindoc::OpenRequest request = plaindoc::ResolveOpenPaths(paths);

  // A signal that ends the window (a kill, Ctrl-C or Ctrl-\ in its terminal, the
  // terminal closed, a broken pipe on its output) leaves nothing of an output being
  // written, hidden or not: exit status 128 + the signal's number.
  plaindoc::EndWritesOnSignals({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE});
  plaindoc::TMainForm MainForm(std::move(settings), settings_path);
  MainForm.show();
  if (!paths.empty()) MainForm.OpenPaths(request);
  return QApplication::exec();
}
