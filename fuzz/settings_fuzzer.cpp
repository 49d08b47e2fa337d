// Coverage-guided fuzzing of the settings file reader and writer. The input picks a
// section, a key and a value made of plain characters; the rest is the file's text.
// Reading must never throw; a write must read back as written and leave every
// other line of the file as it was. Built with the window, each file is also read
// by the whole start-up, settings loaded and applied to an offscreen window, which
// must come up with a usable font and line length and save them at its close.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_file.h"
#include "settings/settings.h"

#ifdef PLAINDOC_FUZZ_WINDOW
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "ui/main_form.h"
#include "ui/platform/line_length_edit.h"
#include "ui/window_font.h"
#endif

namespace {

using plaindoc::ProfileFile;
using plaindoc::ProfileSnapshot;
using plaindoc::ReadProfileInteger;

// What the current input did, shown when a check fails.
std::string g_story;

// The bytes with CR, LF and other control bytes made visible.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "settings invariant broken: %s\n%s\n", what, g_story.c_str());
  std::abort();
}

// One folder for the whole run, in memory where possible: every write syncs. It
// outlives static destruction, so that the exit handler can still remove it.
const std::string& Folder() {
  static const std::string* const folder = [] {
    const bool shm = ::access("/dev/shm", W_OK) == 0;
    std::string pattern =
        (shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        "plaindoc-fuzz-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    return new std::string(pattern);
  }();
  static const int removed_at_exit = std::atexit([] { std::filesystem::remove_all(*folder); });
  (void)removed_at_exit;
  return *folder;
}

void WriteText(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name or value of plain characters, as the settings themselves are: letters,
// digits and a few marks, with spaces only inside a value.
std::string Plain(FuzzedDataProvider& in, std::size_t longest, bool spaces, bool may_be_empty) {
  static constexpr std::string_view kChars =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-/";
  std::string out;
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(may_be_empty ? 0 : 1, longest);
  for (std::size_t i = 0; i < n; ++i) {
    const bool space = spaces && i > 0 && i + 1 < n && in.ConsumeIntegralInRange(0, 7) == 0;
    out += space ? ' ' : kChars[in.ConsumeIntegralInRange<std::size_t>(0, kChars.size() - 1)];
  }
  return out;
}

struct Line {
  std::string text;
  std::string end;
};

// Lines split where the profile text splits them: at LF, a CR before it belonging
// to the line end.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    Line line{std::string(text.substr(0, lf)), lf == std::string_view::npos ? "" : "\n"};
    if (!line.end.empty() && !line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end = "\r\n";
    }
    lines.push_back(std::move(line));
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

// `after` is `before` with one line replaced, or with lines added in one place,
// every other line byte for byte; only a last line without a line end may gain one.
bool OnlyOnePlaceChanged(std::string_view before_text, std::string_view after_text, bool replaced) {
  const std::vector<Line> before = SplitLines(before_text);
  const std::vector<Line> after = SplitLines(after_text);
  const auto same = [&](std::size_t b, std::size_t a) {
    if (before[b].text == after[a].text && before[b].end == after[a].end) return true;
    // The last line gains a line end after its bytes (a CR of its own then joins it).
    if (b + 1 != before.size() || !before[b].end.empty()) return false;
    const std::string joined = after[a].text + after[a].end;
    return joined == before[b].text + "\n" || joined == before[b].text + "\r\n";
  };
  if (replaced) {
    if (after.size() != before.size()) return false;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += same(i, i) ? 0 : 1;
    return changed <= 1;
  }
  if (after.size() < before.size() || after.size() > before.size() + 2) return false;
  const std::size_t added = after.size() - before.size();
  std::size_t at = 0;
  while (at < before.size() && same(at, at)) ++at;
  for (std::size_t i = at; i < before.size(); ++i) {
    if (!same(i, i + added)) return false;
  }
  return true;
}

void CheckIntegerRule(std::string_view text) {
  const std::optional<std::int32_t> value = ReadProfileInteger(text);
  if (!value) return;
  // Whatever a text stands for, its decimal form stands for the same.
  Check(ReadProfileInteger(std::to_string(*value)) == value,
        "an integer does not read back from its decimal form");
}

#ifdef PLAINDOC_FUZZ_WINDOW
// Starts the window on the settings file as the program does, then closes it,
// which saves. Error boxes shown meanwhile (a directory that cannot be entered)
// are closed as a user would.
void StartWindow(const std::string& path) {
  // A relative directory in the file is taken from the same place every time, and
  // the fuzzer's own directory is restored after: its corpus paths may be relative.
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(home >= 0 && ::chdir(Folder().c_str()) == 0, "cannot enter the temporary folder");
  struct Restore {
    int home;
    ~Restore() {
      Check(::fchdir(home) == 0, "cannot go back to the fuzzer's directory");
      ::close(home);
    }
  } restore{home};
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  closer.start(0);
  plaindoc::TMainForm form(plaindoc::LoadSettings(path), path);
  const int pixels = plaindoc::FontPixels(form.font(), plaindoc::PixelsPerInch());
  Check(pixels > 0 && pixels <= 400, "the window's font is no usable size");
  const int line_length = form.LineLen->Value();
  Check(line_length >= 32 && line_length <= 250, "the line length is out of its range");
  try {
    form.FormClose();
  } catch (...) {
    Check(false, "saving the window's settings raised an error");
  }
}

// What the event loop would have done after the window went: objects whose deletion
// was posted are deleted, so that memory stays flat from one input to the next.
void AfterWindow() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
#endif

}  // namespace

#ifdef PLAINDOC_FUZZ_WINDOW
// Fontconfig as the system sets it up, but loaded once: by default it looks for
// changed fonts every 30 s and then builds its configuration anew, which leaves the
// old one's memory behind for the leak check and makes memory grow during a run.
void LoadFontconfigOnce() {
  const std::string file = Folder() + "/fonts.conf";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n"
                         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig>\n"
                         "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                         "  <config><rescan><int>0</int></rescan></config>\n"
                         "</fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  LoadFontconfigOnce();
  static int argc = 1;
  static char name[] = "settings_fuzzer";
  static char* argv[] = {name, nullptr};
  // Lives for the whole run, as the program's own does, and goes before the leak
  // check at exit, so that the font libraries under it are shut down as in the program.
  static QApplication* app = new QApplication(argc, argv);
  std::atexit([] { delete app; });
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool ours = in.ConsumeBool();
  const std::string section = ours ? "Plaindoc32" : Plain(in, 12, false, false);
  const std::string key = Plain(in, 16, false, false);
  const std::string value = Plain(in, 40, true, true);
  const std::int32_t number = in.ConsumeIntegral<std::int32_t>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  g_story = "section [" + section + "], key " + key + ", value \"" + value + "\", number " +
            std::to_string(number) + "\n--- file before:\n" + Visible(text);
  const std::string path = Folder() + "/Plaindoc.ini";
#ifdef PLAINDOC_FUZZ_WINDOW
  WriteText(path, text);
  StartWindow(path);
  AfterWindow();
#endif
  WriteText(path, text);
  // One key written, as a save writes each of its keys; the file read afresh.
  const auto write = [&](const std::string& k, std::string v) {
    ProfileFile(path).WriteStrings(section, {{k, std::move(v)}});
  };
  const auto read = [&](const std::string& k, std::string_view fallback) {
    return ProfileSnapshot(path).ReadString(section, k, fallback);
  };

  std::optional<std::string> before;
  try {
    // The fallback is never a value the file can hold, so it tells a missing key.
    const std::string missing = "\n";
    const ProfileSnapshot file(path);
    const std::string value_read = file.ReadString(section, key, missing);
    if (value_read != missing) before = value_read;
    CheckIntegerRule(value_read);
    file.ReadInteger(section, key, 0);
    file.ReadInteger("Plaindoc32", "OutputLineLength", 79);
    plaindoc::LoadSettings(path);
  } catch (...) {
    Check(false, "reading raised an error");
  }
  // Lines of the file as integer texts too.
  for (const Line& line : SplitLines(text)) {
    CheckIntegerRule(line.text);
    const std::size_t equals = line.text.find('=');
    if (equals != std::string::npos) CheckIntegerRule(line.text.substr(equals + 1));
  }

  try {
    write(key, value);
  } catch (...) {
    Check(false, "writing raised an error");
  }
  g_story += "\n--- after writing the value:\n" + Visible(ReadText(path));
  Check(read(key, "\n") == value, "a written value does not read back");
  Check(OnlyOnePlaceChanged(text, ReadText(path), before.has_value()),
        "a write changed lines other than its own");

  const std::string written = ReadText(path);
  const std::string other_key = key + "_n";
  const bool had_other = read(other_key, "\n") != "\n";
  try {
    // A number as a save writes it.
    write(other_key, std::to_string(number));
  } catch (...) {
    Check(false, "writing raised an error");
  }
  g_story += "\n--- after writing the number as " + other_key + ":\n" + Visible(ReadText(path));
  Check(ProfileSnapshot(path).ReadInteger(section, other_key, number == 0 ? 1 : 0) == number,
        "a written number does not read back");
  Check(read(key, "\n") == value, "a later write changed an earlier value");
  Check(OnlyOnePlaceChanged(written, ReadText(path), had_other),
        "a write changed lines other than its own");
  return 0;
}
