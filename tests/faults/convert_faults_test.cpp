// plaindoc-convert meeting faults on real files: inputs that change while an
// earlier file converts, inputs that cannot be read whole, outputs that cannot be
// written. Every file is converted in a run of its own, so a fault ends only its
// file: it is named with its message, the status is 1 and every other output is
// whole. As root, the program runs as an ordinary user, so permission bits apply.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "batch/output_file.h"
#include "faults/ordinary_user.h"
#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// The output file's bytes for `html`, converted by the engine itself.
std::string Expected(std::string_view html) {
  TestHost host;
  Converter converter(host);
  converter.ScanDocument(converter.Load(html));
  return std::string(converter.Lines().Bytes());
}

std::string Page(std::size_t size) {
  std::string text = "<h1>Page</h1><p>";
  while (text.size() < size) text += "words &amp; <b>more</b> words ";
  text.resize(size);
  return text;
}

std::string TooLarge(std::string_view name) {
  return "plaindoc-convert: " + std::string(name) +
         ": This file is larger than 409600 bytes and cannot be converted. \n"
         "Contact the author and ask for a better version! https://plaindoc.example.org/\n";
}

// Mounts a small tmpfs at `at` with `options`, in a mount namespace of the test's
// own, so that nothing outlives the test. The reason when it cannot be done here
// (it needs root), else empty.
std::string MountSmallDisk(const std::string& at, const std::string& options) {
  static const std::string no_namespace = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mount: ") + std::strerror(errno);
    }
    return "";
  }();
  if (!no_namespace.empty()) return no_namespace;
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("mount tmpfs: ") + std::strerror(errno);
  }
  return "";
}

// Names below `root` that begin with ".": what an interrupted write could leave.
std::vector<std::string> HiddenFiles(const fs::path& root) {
  std::vector<std::string> hidden;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path());
  }
  return hidden;
}

class ConvertFaults : public ::testing::Test {
 protected:
  ConvertFaults() {
    // A program that ends before reading its input must not end the test too.
    std::signal(SIGPIPE, SIG_IGN);
    // The program may run as an ordinary user: the folder is open to it, and so is
    // a copy of the program, wherever the build lies.
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(scratch_.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    fs::copy_file(PLAINDOC_CONVERT_EXE, program_);
    fs::create_directory(At("sub"));
    fs::permissions(At("sub"), fs::perms::all);
  }
  ~ConvertFaults() override { Finish(); }

  std::string At(std::string_view name) const { return dir_ / name; }
  void Write(std::string_view name, std::string_view bytes) { WriteFile(At(name), bytes); }
  std::string Read(std::string_view name) const { return ReadFile(At(name)); }
  bool Exists(std::string_view name) const { return fs::exists(fs::symlink_status(At(name))); }

  // Starts plaindoc-convert in the folder with `args`. Its standard input is a pipe
  // that stays open until Finish, so a "-" among the args holds back every file
  // after it while the test changes them. `out` is where standard output goes; a
  // `disk_left` of N bytes lets no file grow beyond N, as a disk that fills up.
  void Start(const std::vector<std::string>& args, const std::string& out = "",
             rlim_t disk_left = RLIM_INFINITY) {
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const std::string out_path = out.empty() ? scratch_ / "out" : out;
    const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err_fd =
        ::open((scratch_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out_fd, 0);
    ASSERT_GE(err_fd, 0);
    std::vector<std::string> words = run_under_;
    words.push_back(program_);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      ::close(input[1]);
      const bool as_ordinary_user =
          ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(OrdinaryUser::kGid) == 0 &&
                               ::setuid(OrdinaryUser::kUid) == 0);
      if (!as_ordinary_user || ::chdir(dir_.path().c_str()) != 0) ::_exit(125);
      if (disk_left != RLIM_INFINITY) {
        // A write past the limit then fails like one on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{disk_left, disk_left};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
      }
      // A run that hangs fails its test rather than holding up the others.
      ::alarm(120);
      // The sanitizers' leak check cannot run under a tracer.
      if (const char* asan = std::getenv("ASAN_OPTIONS"); asan != nullptr && !run_under_.empty()) {
        ::setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
      }
      ::execv(argv[0], argv.data());
      ::_exit(126);
    }
    ::close(input[0]);
    ::close(out_fd);
    ::close(err_fd);
    input_ = input[1];
  }

  // Gives the program `stdin_bytes` and the end of its input, and waits for it.
  RunResult Finish(std::string_view stdin_bytes = "") {
    if (child_ <= 0) return {-1, "", ""};
    for (std::string_view rest = stdin_bytes; !rest.empty();) {
      const ssize_t n = ::write(input_, rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(input_);
    int raw = 0;
    while (::waitpid(child_, &raw, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_NE(status, 125) << "could not start plaindoc-convert as an ordinary user";
    return {status, ReadFile(scratch_ / "out"), ReadFile(scratch_ / "err")};
  }

  RunResult Run(const std::vector<std::string>& args) {
    Start(args);
    return Finish();
  }

  // Each named output is the whole conversion of its input.
  void ExpectWhole(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::string input = std::string(name) + ".htm";
      const std::string output = std::string(name) + ".txt";
      EXPECT_EQ(Read(output), Expected(Read(input))) << output;
    }
  }

  TempDir dir_;
  TempDir scratch_;
  const std::string program_ = scratch_ / "plaindoc-convert";
  // A program that runs plaindoc-convert, with its arguments before it (strace).
  std::vector<std::string> run_under_;
  pid_t child_ = -1;
  int input_ = -1;
};

TEST_F(ConvertFaults, InputsChangedWhileAnEarlierFileConverts) {
  // What happens to an input while the files before it convert, and what must
  // then hold: the message for that file alone, and every other output whole.
  struct Change {
    const char* what;
    std::function<void()> change;
    int status;
    std::string err;
    std::vector<std::string> whole;  // outputs that must be whole, without extension
    std::vector<std::string> absent;
  };
  const Change cases[] = {
      {"input vanishes",
       [&] { fs::remove(At("b.htm")); },
       1,
       "plaindoc-convert: b.htm: File not found.\n",
       {"a", "sub/d", "c"},
       {"b.txt"}},
      {"input shrinks", [&] { Write("b.htm", "b"); }, 0, "", {"a", "b", "sub/d", "c"}, {}},
      {"input grows past the limit",
       [&] { Write("b.htm", std::string(409601, 'x')); },
       1,
       TooLarge("b.htm"),
       {"a", "sub/d", "c"},
       {"b.txt"}},
      {"input made unreadable",
       [&] { fs::permissions(At("b.htm"), fs::perms::none); },
       1,
       "plaindoc-convert: b.htm: File access denied.\n",
       {"a", "sub/d", "c"},
       {"b.txt"}},
      {"folder removed",
       [&] { fs::remove_all(At("sub")); },
       1,
       "plaindoc-convert: sub/d.htm: File not found.\n",
       {"a", "b", "c"},
       {"sub"}},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.what);
    Write("a.htm", Page(3000));
    Write("b.htm", "<b>bee</b> and more");
    Write("c.htm", "sea");
    fs::create_directory(At("sub"));
    fs::permissions(At("sub"), fs::perms::all);
    Write("sub/d.htm", "dee");
    // "-" converts standard input to standard output and holds the rest back.
    Start({"a.htm", "-", "b.htm", "sub/d.htm", "c.htm"});
    c.change();
    const RunResult r = Finish("piped");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "piped\r\n");
    ExpectWhole(c.whole);
    for (const std::string& name : c.absent) EXPECT_FALSE(Exists(name)) << name;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "b.htm", "sub"}) fs::remove_all(At(name));
  }
}

// A file that is shorter than the size it reports gives fewer bytes than were
// measured: the short read is an error for that file alone. A kernel attribute
// file reports a whole page and holds a few bytes.
TEST_F(ConvertFaults, InputShorterThanItsSizeIsAReadError) {
  const fs::path attribute = "/sys/devices/system/cpu/online";
  std::error_code error;
  if (fs::file_size(attribute, error) <= ReadFile(attribute).size() || error) {
    GTEST_SKIP() << attribute << " does not report more bytes than it holds here";
  }
  fs::create_symlink(attribute, At("short.htm"));
  Write("a.htm", Page(2000));
  Write("c.htm", "sea");
  const RunResult r = Run({"a.htm", "short.htm", "c.htm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "plaindoc-convert: short.htm: Read beyond end of file.\n");
  ExpectWhole({"a", "c"});
  EXPECT_FALSE(Exists("short.txt"));
}

TEST_F(ConvertFaults, OutputsThatCannotBeWritten) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string err;
  };
  const Case cases[] = {
      {"read-only output file",
       [&] {
         Write("sub/b.txt", "locked");
         fs::permissions(At("sub/b.txt"), fs::perms::owner_read | fs::perms::group_read);
       },
       "plaindoc-convert: sub/b.htm: Cannot create file sub/b.txt: Permission denied.\n"},
      {"read-only folder",
       [&] {
         fs::permissions(At("sub"),
                         fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
       },
       "plaindoc-convert: sub/b.htm: Cannot create file sub/b.txt: Permission denied.\n"},
      // A link's target is never written: here it would be a full disk.
      {"a link at the output's name", [&] { fs::create_symlink("/dev/full", At("sub/b.txt")); },
       "plaindoc-convert: sub/b.htm: Cannot create file sub/b.txt: Is a symbolic link.\n"},
      // Opening it would wait for a reader for ever.
      {"a named pipe at the output's name",
       [&] {
         ASSERT_EQ(::mkfifo(At("sub/b.txt").c_str(), 0666), 0);
         fs::permissions(At("sub/b.txt"), fs::perms::all);
       },
       "plaindoc-convert: sub/b.htm: Cannot create file sub/b.txt: Is a named pipe.\n"},
      {"unreadable input", [&] { fs::permissions(At("sub/b.htm"), fs::perms::none); },
       "plaindoc-convert: sub/b.htm: File access denied.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("a.htm", Page(2000));
    Write("sub/b.htm", "bee");
    Write("c.htm", "sea");
    c.prepare();
    const RunResult r = Run({"a.htm", "sub/b.htm", "c.htm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    ExpectWhole({"a", "c"});
    if (fs::is_regular_file(fs::symlink_status(At("sub/b.txt")))) {
      EXPECT_EQ(Read("sub/b.txt"), "locked");  // a read-only output stays as it was
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    fs::permissions(At("sub"), fs::perms::all);
    for (const char* name : {"a.txt", "c.txt", "sub/b.txt", "sub/b.htm"}) fs::remove(At(name));
  }
}

// A folder of the tree that cannot be read is named with its reason in its place;
// the search and the conversion go on around it.
TEST_F(ConvertFaults, UnreadableFolderInATreeIsNamedAndTheRestConverted) {
  fs::create_directories(At("sub/locked"));
  Write("a.htm", Page(500));
  Write("sub/locked/hidden.htm", "never read");
  Write("sub/z.htm", Page(700));
  fs::permissions(At("sub/locked"), fs::perms::none);
  const RunResult r = Run({"-r", "."});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "plaindoc-convert: ./sub/locked: File access denied.\n");
  ExpectWhole({"a", "sub/z"});
  EXPECT_FALSE(Exists("sub/locked/hidden.txt"));
}

// A folder in which no file can be made may still hold an output that could be
// written in place; that would cut it short on a full disk, so it is kept whole.
TEST_F(ConvertFaults, WritableOutputInAReadOnlyFolderIsKeptWhole) {
  Write("sub/b.htm", "bee");
  Write("sub/b.txt", "the output of an earlier run");
  fs::permissions(At("sub/b.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::group_write |
                                       fs::perms::others_read | fs::perms::others_write);
  fs::permissions(At("sub"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  const RunResult r = Run({"sub/b.htm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: sub/b.htm: Cannot create file sub/b.txt: Permission denied.\n");
  EXPECT_EQ(Read("sub/b.txt"), "the output of an earlier run");
}

// A disk that fills up in the middle of an output: the error names that file, the
// others are converted, the output of an earlier run that the file was to replace
// is not left cut short, and a new output is not left at all.
TEST_F(ConvertFaults, DiskFillingUpDuringAnOutput) {
  Write("a.htm", "a");
  Write("b.htm", Page(20000));
  Write("b.txt", "the output of an earlier run");
  fs::permissions(At("b.txt"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                   ~fs::perms::others_exec);
  Write("c.htm", "sea");
  Write("d.htm", Page(20000));
  Start({"a.htm", "b.htm", "c.htm", "d.htm"}, "", 4096);
  const RunResult r = Finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: b.htm: Stream write error: File too large.\n"
            "plaindoc-convert: d.htm: Stream write error: File too large.\n");
  ExpectWhole({"a", "c"});
  EXPECT_FALSE(fs::exists(At("d.txt")));
  const std::string left = Read("b.txt");
  EXPECT_TRUE(left == "the output of an earlier run")
      << "b.txt holds " << left.size() << " bytes: the start of its new output";
}

// Two inputs that name the same output, converted at once: the later file on the
// command line is refused, named, and the earlier one gives the output, whole. The
// earlier takes far longer to convert, so it would finish last if both ran. A
// folder reached through a link is the same folder.
TEST_F(ConvertFaults, InputsNamingTheSameOutputGiveItOnce) {
  fs::create_directory_symlink(".", At("alias"));
  Write("page.htm", Page(400000));
  Write("page.html", "<b>the later file</b>");
  for (const std::string later : {"page.html", "alias/page.html"}) {
    SCOPED_TRACE(later);
    fs::remove(At("page.txt"));
    const RunResult r = Run({"-j", "2", "page.htm", later});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plaindoc-convert: " + later + ": Cannot create file " +
                         later.substr(0, later.size() - 4) + "txt: Is the output of page.htm.\n");
    const std::string output = Read("page.txt");
    EXPECT_TRUE(output == Expected(Read("page.htm")))
        << "page.txt holds " << output.size() << " bytes, not the output of page.htm";
  }
}

TEST_F(ConvertFaults, StandardOutputOnAFullDisk) {
  Write("a.htm", "a");
  Write("c.htm", "c");
  Start({"--stdout", "a.htm", "-", "c.htm"}, "/dev/full");
  const RunResult r = Finish("piped");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: a.htm: Stream write error: No space left on device.\n"
            "plaindoc-convert: -: Stream write error: No space left on device.\n"
            "plaindoc-convert: c.htm: Stream write error: No space left on device.\n");
  EXPECT_FALSE(Exists("a.txt") || Exists("c.txt"));
}

// A disk with no room left, or no file left to make: the old output stays whole,
// no new one is left behind, and the message says why.
TEST_F(ConvertFaults, FullDiskKeepsTheOldOutputWhole) {
  struct Case {
    const char* what;
    const char* options;
    std::string err;
  };
  const Case cases[] = {
      {"no room left", "size=128k,nr_inodes=64,mode=0777",
       "plaindoc-convert: disk/b.htm: Stream write error: No space left on device.\n"},
      {"no file left", "size=1m,nr_inodes=8,mode=0777",
       "plaindoc-convert: disk/b.htm: Cannot create file disk/b.txt: No space left on device.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directory(At("disk"));
    if (const std::string why = MountSmallDisk(At("disk"), c.options); !why.empty()) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << why << ")";
    }
    Write("disk/b.htm", Page(60000));
    Write("disk/b.txt", "the output of an earlier run");
    // Fill what is left: the bytes with one file, or the files with empty ones.
    const bool fill_bytes = std::string_view(c.what) == "no room left";
    for (int i = 0;; ++i) {
      const std::string filler = At("disk/filler" + std::to_string(i));
      const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) break;
      const std::string block(4096, 'f');
      while (fill_bytes && ::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
      if (fill_bytes) break;
    }
    const RunResult r = Run({"disk/b.htm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Read("disk/b.txt"), "the output of an earlier run");
    EXPECT_TRUE(HiddenFiles(At("disk")).empty());
    ::umount2(At("disk").c_str(), MNT_DETACH);
    fs::remove_all(At("disk"));
  }
}

// Interrupted in the middle of a tree: every output is absent or whole, nothing is
// left half written or hidden, and Ctrl-C and a kill end with 130 and 143. Run
// twice: with unnamed new files, and with hidden names beside the outputs, which
// the program uses where it cannot name an unnamed file (no /proc to do it with).
TEST_F(ConvertFaults, InterruptedRunLeavesOnlyWholeOutputs) {
  for (int i = 0; i < 300; ++i) Write("sub/p" + std::to_string(i) + ".htm", Page(100000));
  struct Case {
    int signal;
    int status;  // -1: killed, no status
  };
  for (const bool hidden_names : {false, true}) {
    SCOPED_TRACE(hidden_names ? "hidden names" : "unnamed files");
    if (hidden_names) {
      if (const std::string why = MountSmallDisk("/proc", "size=4k"); !why.empty()) {
        GTEST_SKIP() << "/proc cannot be hidden here (" << why << ")";
      }
    }
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGKILL, -1}}) {
      if (hidden_names && c.signal == SIGKILL) continue;  // nothing can remove them then
      SCOPED_TRACE(c.signal);
      Start({"-r", "-j", "2", "sub"});
      // Until the first outputs appear, then at once.
      for (int wait = 0; wait < 10000 && !fs::exists(At("sub/p1.txt")); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ::kill(child_, c.signal);
      const RunResult r = Finish();
      EXPECT_EQ(r.status, c.status);
      int whole = 0;
      for (int i = 0; i < 300; ++i) {
        const std::string name = "sub/p" + std::to_string(i);
        if (!Exists(name + ".txt")) continue;
        ++whole;
        EXPECT_EQ(Read(name + ".txt"), Expected(Read(name + ".htm"))) << name;
      }
      EXPECT_LT(whole, 300) << "the run ended before the signal";
      EXPECT_EQ(HiddenFiles(At("sub")), std::vector<std::string>{});
      for (int i = 0; i < 300; ++i) fs::remove(At("sub/p" + std::to_string(i) + ".txt"));
    }
    if (hidden_names) ::umount2("/proc", MNT_DETACH);
  }
}

// Without /proc a sanitizer build's leak check fails the exit, whatever the run did.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kStatusWithoutProc = false;
#else
constexpr bool kStatusWithoutProc = true;
#endif

// strace's arguments that stop every rename of plaindoc-convert and deliver `signal`
// there instead: after the new file is linked under its hidden name, before it
// replaces the old one. Empty where there is no strace.
std::vector<std::string> SignalAtTheRename(int signal) {
  const std::string strace = "/usr/bin/strace";
  if (!fs::exists(strace)) return {};
  const std::string renames = "rename,renameat,renameat2";
  return {strace,
          "-f",
          "-qq",
          "-o",
          "/dev/null",
          "-e",
          "trace=" + renames,
          "-e",
          "inject=" + renames + ":error=EIO:signal=SIG" + sigabbrev_np(signal)};
}

// Every signal that ends a run, between the link under the hidden name and the
// rename: the hidden file goes, the old output stays whole and the status is 128 +
// the signal. kill -9 there leaves the whole new file under its hidden name, and the
// next run of that output removes it. Twice: with unnamed new files, and with hidden
// names from the start (no /proc to name an unnamed file with).
TEST_F(ConvertFaults, EndingSignalsBeforeTheRenameLeaveNoHiddenFileForLong) {
  if (SignalAtTheRename(SIGHUP).empty()) GTEST_SKIP() << "no strace";
  Write("b.htm", "<b>bee</b>");
  for (const bool hidden_names : {false, true}) {
    SCOPED_TRACE(hidden_names ? "hidden names" : "unnamed files");
    if (hidden_names) {
      if (const std::string why = MountSmallDisk("/proc", "size=4k"); !why.empty()) {
        GTEST_SKIP() << "/proc cannot be hidden here (" << why << ")";
      }
    }
    for (const int signal : {SIGHUP, SIGQUIT, SIGPIPE, SIGINT, SIGTERM, SIGKILL}) {
      SCOPED_TRACE(sigabbrev_np(signal));
      Write("b.txt", "the output of an earlier run");
      fs::permissions(At("b.txt"), fs::perms::all);
      run_under_ = SignalAtTheRename(signal);
      RunResult r = Run({"b.htm"});
      run_under_.clear();
      EXPECT_EQ(Read("b.txt"), "the output of an earlier run");
      if (signal != SIGKILL) {
        EXPECT_EQ(r.status, 128 + signal);
        EXPECT_EQ(HiddenFiles(dir_.path()), std::vector<std::string>{});
        continue;
      }
      EXPECT_EQ(r.status, -1);
      const std::vector<std::string> left = HiddenFiles(dir_.path());
      ASSERT_EQ(left, std::vector<std::string>{At(".b.txt.plaindoc-0")});
      EXPECT_EQ(ReadFile(left[0]), Expected(Read("b.htm")));
      r = Run({"b.htm"});
      if (kStatusWithoutProc || !hidden_names) {
        EXPECT_EQ(r.status, 0) << r.err;
      }
      EXPECT_EQ(HiddenFiles(dir_.path()), std::vector<std::string>{});
      EXPECT_EQ(Read("b.txt"), Expected(Read("b.htm")));
    }
    if (hidden_names) ::umount2("/proc", MNT_DETACH);
  }
}

// The umask decides a new output's mode, and a replacement keeps the old one, also
// where /proc, in which a process can read its umask, is missing or unreadable.
TEST_F(ConvertFaults, OutputModesHoldWithoutProc) {
  Write("b.htm", "<b>bee</b>");
  const mode_t mask = ::umask(077);
  // strace fails every opening of the process's status, where the umask stands.
  run_under_ = {"/usr/bin/strace",
                "-qq",
                "-o",
                "/dev/null",
                "-P",
                "/proc/self/status",
                "-e",
                "trace=open,openat",
                "-e",
                "inject=open,openat:error=ENOENT"};
  if (fs::exists(run_under_[0])) {
    Write("b.txt", "the output of an earlier run");
    fs::permissions(At("b.txt"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                     ~fs::perms::others_exec & ~fs::perms::group_write &
                                     ~fs::perms::others_write);
    const RunResult r = Run({"b.htm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::status(At("b.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    fs::remove(At("b.txt"));
  }
  run_under_.clear();
  if (const std::string why = MountSmallDisk("/proc", "size=4k"); !why.empty()) {
    ::umask(mask);
    GTEST_SKIP() << "/proc cannot be hidden here (" << why << ")";
  }
  const RunResult r = Run({"b.htm"});
  ::umount2("/proc", MNT_DETACH);
  ::umask(mask);
  if (kStatusWithoutProc) {
    EXPECT_EQ(r.status, 0) << r.err;
  }
  EXPECT_EQ(fs::status(At("b.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A deep tree: each folder is opened from the one above it, not by its path resolved
// from the top, and no path is resolved link by link for each folder.
TEST_F(ConvertFaults, DeepTreeIsWalkedWithoutResolvingPathsPerFolder) {
  const std::string strace = "/usr/bin/strace";
  if (!fs::exists(strace)) GTEST_SKIP() << "no strace";
  constexpr int kDepth = 300;
  std::string folder = "deep";
  for (int level = 0; level < kDepth; ++level) {
    fs::create_directory(At(folder));
    fs::permissions(At(folder), fs::perms::all);
    Write(folder + "/a.htm", "<p>level</p>");
    folder += "/d";
  }
  const std::string log = At("calls");  // where the program, as an ordinary user, may write
  run_under_ = {strace, "-f", "-qq", "-o", log, "-e", "trace=readlink,readlinkat,open,openat"};
  const RunResult r = Run({"-r", "deep"});
  run_under_.clear();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read(folder.substr(0, folder.size() - 2) + "/a.txt"), Expected("<p>level</p>"));
  std::ifstream calls(log);
  int resolved = 0;
  int folders_by_path = 0;
  for (std::string call; std::getline(calls, call);) {
    resolved += call.find("readlink") != std::string::npos;
    folders_by_path += call.find("O_DIRECTORY") != std::string::npos &&
                       call.find("O_PATH") == std::string::npos &&
                       call.find("deep/d/d") != std::string::npos;
  }
  EXPECT_LT(resolved, 10);
  EXPECT_EQ(folders_by_path, 0);
}

// A named pipe is read to its end, not by its size (0), and refused over the limit.
TEST_F(ConvertFaults, PipesGivenAsFilesAreReadToTheirEnd) {
  ASSERT_EQ(::mkfifo(At("pipe.htm").c_str(), 0666), 0);
  fs::permissions(At("pipe.htm"), fs::perms::all);
  const std::string html = Page(100000);
  Start({"pipe.htm"});
  {
    std::ofstream pipe(At("pipe.htm"), std::ios::binary);
    pipe << html;
  }
  RunResult r = Finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Read("pipe.txt") == Expected(html)) << Read("pipe.txt").size() << " bytes";

  Start({"pipe.htm"});
  {
    std::ofstream pipe(At("pipe.htm"), std::ios::binary);
    pipe << std::string(409601, 'x');
  }
  r = Finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, TooLarge("pipe.htm"));
}

}  // namespace
}  // namespace plaindoc::testing
