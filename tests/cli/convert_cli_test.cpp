// plaindoc-convert run for real on files in a temporary directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// What one run left behind: its exit status and the full text of both output streams.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Each test has a directory of its own and runs its commands there, so the relative names in
// arguments and messages do not depend on where it lies. Arguments reach the shell as they are, so
// a test must quote its own patterns and empty words. The streams go through files whose names
// begin with a dot, which a recursive search passes by.
class ConvertCli : public ::testing::Test {
 protected:
  // Runs plaindoc-convert in the temporary directory with `args` (shell words).
  RunResult Run(const std::string& args, const std::string& input = "") {
    // The macro is a string literal and joins its neighbours; the single quotes keep a path with
    // spaces one word.
    return RunCommand("'" PLAINDOC_CONVERT_EXE "' " + args, input);
  }
  // Runs a shell command line in the temporary directory.
  RunResult RunCommand(const std::string& line, const std::string& input = "") {
    // Written for each run, even when empty, so that a run does not wait for the terminal or read
    // an earlier run's input.
    WriteFile(dir_ / ".stdin", input);
    const std::string command =
        "cd '" + dir_.path().string() + "' && " + line + " <.stdin >.stdout 2>.stderr";
    // system() gives a wait status, from which the exit code has to be taken; a shell ended by a
    // signal gives -1, which no test expects.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir_ / ".stdout"),
            ReadFile(dir_ / ".stderr")};
  }

  std::string At(std::string_view name) const { return dir_ / name; }
  void Write(std::string_view name, std::string_view bytes) { WriteFile(At(name), bytes); }
  std::string Read(std::string_view name) const { return ReadFile(At(name)); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(At(name)); }

  TempDir dir_;
};

TEST_F(ConvertCli, ConvertsEachFileNextToItsInput) {
  std::filesystem::create_directory(At("sub"));
  Write("a.htm", "<h1>A</h1>");
  Write("sub/b.html", "b");
  Write("README", "no dot");
  Write("sub/b.txt", "an older output, replaced");
  const RunResult r = Run("a.htm sub/b.html README");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("a.txt"), "-===A===-\r\n");
  EXPECT_EQ(Read("sub/b.txt"), "b\r\n");
  EXPECT_EQ(Read("README.txt"), "no dot\r\n");
}

TEST_F(ConvertCli, TypeOptionNamesTheOutputButNeverReplacesTheInput) {
  Write("page.htm", "<b>x</b>");
  EXPECT_EQ(Run("-t out page.htm").status, 0);
  EXPECT_EQ(Read("page.out"), "_x_\r\n");
  // The type puts "htm" in place of "htm", so the output's path is the input's own.
  const RunResult r = Run("--type htm page.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "plaindoc-convert: page.htm: Cannot create file page.htm: Is the input file.\n");
  EXPECT_EQ(Read("page.htm"), "<b>x</b>");
}

// No output replaces another input of the run or one of its web pages, and no two
// inputs write one output: the input that would is refused, named, and the others
// are converted.
TEST_F(ConvertCli, OutputsClaimedByAnotherFileAreRefused) {
  struct Case {
    const char* args;
    // Begins after the first "plaindoc-convert: ", which the check below adds; later messages of
    // the same case carry their own.
    const char* err;
    const char* written;  // a.txt
  };
  // The file counts and not its spelling: ./a.txt is refused because it is the a.txt of a.htm. The
  // earlier input keeps the output even with two jobs. b.htm is protected as a web page when the
  // command line does not name it, but with -r it is an input as well, so the reason given for
  // b.html changes.
  const Case cases[] = {
      {"a.htm a.html", "a.html: Cannot create file a.txt: Is the output of a.htm.\n", "_a_\r\n"},
      {"-j 2 a.htm ./a.html", "./a.html: Cannot create file ./a.txt: Is the output of a.htm.\n",
       "_a_\r\n"},
      {"-t htm a.html a.htm",
       "a.html: Cannot create file a.htm: Is another input of this run.\n"
       "plaindoc-convert: a.htm: Cannot create file a.htm: Is the input file.\n",
       ""},
      {"-t htm b.html", "b.html: Cannot create file b.htm: Is a web page.\n", ""},
      {"-r -t htm .",
       "./a.htm: Cannot create file ./a.htm: Is the input file.\n"
       "plaindoc-convert: ./a.html: Cannot create file ./a.htm: Is another input of this run.\n"
       "plaindoc-convert: ./b.htm: Cannot create file ./b.htm: Is the input file.\n"
       "plaindoc-convert: ./b.html: Cannot create file ./b.htm: Is another input of this run.\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Write("a.htm", "<b>a</b>");
    Write("a.html", "<i>a</i>");
    Write("b.html", "<i>b</i>");
    Write("b.htm", "b's own page");
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plaindoc-convert: " + std::string(c.err));
    EXPECT_EQ(Read("a.htm"), "<b>a</b>");
    EXPECT_EQ(Read("b.htm"), "b's own page");
    // An empty text stands for a missing file, since the converted a.txt is not empty in these
    // cases.
    EXPECT_EQ(Exists("a.txt") ? Read("a.txt") : "", c.written);
    // Otherwise a case that expects no a.txt would find the one before it; removing a missing file
    // is no error.
    std::filesystem::remove(At("a.txt"));
  }
}

TEST_F(ConvertCli, LineLengthIsAWholeNumberBroughtIntoRange) {
  // Without a space to break at, and longer than the longest line, the text is cut exactly at the
  // limit, so the place of the first CR LF is the line length in use.
  const std::string text(300, 'x');
  Write("long.htm", text);
  struct Case {
    const char* arg;
    std::size_t first_line;
  };
  // A number out of range goes to the nearer bound: 5 and -5 give 32, 999 gives 250. Leading zeros
  // do not make a number octal.
  const Case cases[] = {
      {"", 79},         {"-w 40", 40},
      {"-w +50", 50},   {"-w 999", 250},
      {"-w 5", 32},     {"--line-length=-5", 32},
      {"-w 00072", 72}, {"-w 99999999999999999999999", 250},  // too large for any integer
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string(c.arg) + " long.htm").status, 0) << c.arg;
    EXPECT_EQ(Read("long.txt").find("\r\n"), c.first_line) << c.arg;
  }
  // What the window's box would read as 32 or as hexadecimal is no number here.
  for (const char* arg : {"-w abc", "-w 12x", "-w ''", "-w ' 72'", "-w '$40'", "-w -", "-w 7.5"}) {
    const RunResult r = Run(std::string(arg) + " long.htm");
    // Status 2 means that the command line itself was refused; 1, in the other tests, that the run
    // went ahead and an input failed.
    EXPECT_EQ(r.status, 2) << arg;
    EXPECT_NE(r.err.find("--line-length"), std::string::npos) << arg << ": " << r.err;
  }
}

TEST_F(ConvertCli, TooLargeFileIsRefusedAndTheOthersConverted) {
  Write("big.htm", std::string(409601, 'x'));
  Write("limit.htm", std::string(409600, 'x'));
  Write("small.htm", "small");
  const RunResult r = Run("big.htm limit.htm small.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: big.htm: This file is larger than 409600 bytes and cannot be "
            "converted. \nContact the author and ask for a better version! "
            "https://plaindoc.example.org/\n");
  EXPECT_FALSE(Exists("big.txt"));
  // 409600 / 79 is 5184 full lines with 64 bytes over, hence the + 1. Each of the 5185 lines adds
  // two bytes for its CR LF, 419970 bytes in all.
  EXPECT_EQ(Read("limit.txt").size(), 409600u + 2 * (409600u / 79 + 1));
  EXPECT_EQ(Read("small.txt"), "small\r\n");
}

TEST_F(ConvertCli, TheUtf8ModeTakesFilesUpToItsOwnBound) {
  Write("big.htm", std::string(409601, 'x'));
  // One byte over the bound, made sparse: refused by its size, before it is read.
  Write("huge.htm", "");
  // The shift binds tighter than the |, so this is 1073741825.
  std::filesystem::resize_file(At("huge.htm"), std::uintmax_t{1} << 30 | 1);
  const RunResult r = Run("-u big.htm huge.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: huge.htm: This file is larger than 1073741824 bytes, or than "
            "2147482624 bytes once decoded, and cannot be converted in the UTF-8 mode.\n");
  EXPECT_FALSE(Exists("huge.txt"));
  EXPECT_EQ(Read("big.txt").size(), 409601u + 2 * (409601u / 79 + 1));
  // Standard input: over the 8-bit bound only.
  EXPECT_EQ(Run("-", std::string(409601, 'x')).status, 1);
  // The same bytes must give the same lines from standard input as from the file, whose output is
  // still there to compare.
  EXPECT_EQ(Run("-u -", std::string(409601, 'x')).out, Read("big.txt"));
}

TEST_F(ConvertCli, ErrorsNameTheFileAndTheRestGoesOn) {
  Write("ok.htm", "ok");
  Write("locked.htm", "locked");
  Write("locked.txt", "keep");
  // Only the old output is locked. Its input can be read, so this failure comes at the write,
  // unlike that of missing.htm.
  std::filesystem::permissions(At("locked.txt"), std::filesystem::perms::owner_read);
  const RunResult r = Run("missing.htm locked.htm ok.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: missing.htm: File not found.\n"
            "plaindoc-convert: locked.htm: Cannot create file locked.txt: Permission denied.\n");
  EXPECT_EQ(Read("locked.txt"), "keep");
  EXPECT_EQ(Read("ok.txt"), "ok\r\n");
}

// The files differ in size, so three jobs may finish them out of turn, while the messages must
// still follow the arguments. Files 3, 10, 17, 24, 31 and 38 are named but not written, which
// spreads the failures over the whole run.
TEST_F(ConvertCli, ParallelJobsReportInTheOrderOfTheFiles) {
  std::string args = "-j 3";
  std::string expected_err;
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::string("f").append(std::to_string(i)).append(".htm");
    if (i % 7 == 3) {
      expected_err += "plaindoc-convert: " + name + ": File not found.\n";
    } else {
      Write(name, std::string(1000 + 997 * i, 'a' + i % 26));
    }
    args += " " + name;
  }
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected_err);
  for (int i = 0; i < 40; ++i) {
    if (i % 7 == 3) continue;
    const std::string out = Read(std::string("f").append(std::to_string(i)).append(".txt"));
    // Adding 78 before the division rounds up to whole lines: f0 has 1000 bytes, 1078 / 79 gives
    // 13 lines, and 26 bytes of line ends make 1026.
    EXPECT_EQ(out.size(), 1000 + 997 * i + 2 * ((1000 + 997 * i + 78) / 79)) << i;
  }
  // f0.htm exists and converts, so the refusal can only come from the option.
  for (const char* jobs : {"-j 0", "-j -1", "--jobs=-3", "-j x"}) {
    const RunResult usage = Run(std::string(jobs) + " f0.htm");
    EXPECT_EQ(usage.status, 2) << jobs;
    EXPECT_NE(usage.err.find("--jobs"), std::string::npos) << jobs << ": " << usage.err;
  }
}

// A tree with every kind of entry that the search must take or leave.
class ConvertTree : public ConvertCli {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    for (const char* folder : {"docs/sub", "docs/a-sub", "docs/.git", "docs/.hidden-dir"}) {
      fs::create_directories(At(folder));
    }
    for (const char* file :
         {"docs/b.htm", "docs/A.html", "docs/sub/c.SHTML", "docs/a-sub/x.htm", "docs/notes.txt",
          "docs/.hidden.htm", "docs/.git/x.htm", "docs/.hidden-dir/y.htm"}) {
      // The first five characters are "docs/", so docs/sub/c.SHTML holds "sub/c.SHTML". What
      // --stdout prints is then a list of the files taken, in order.
      Write(file, std::string(file).substr(5));  // each converts to its own name
    }
    // A link's target is read from the link's own folder, so ".." here is docs, and following it
    // would never end.
    fs::create_directory_symlink("..", At("docs/sub/loop"));    // a loop, not followed
    fs::create_directory_symlink("sub", At("docs/also.html"));  // a folder link that matches
    fs::create_symlink("sub/c.SHTML", At("docs/link.htm"));     // a link to a file: taken
    fs::create_symlink("gone.htm", At("docs/broken.htm"));      // a broken link: left out
    fs::create_directory(At("docs/page.html"));                 // a folder that matches
    Write("docs/page.html/in.htm", "page.html/in.htm");
  }
};

// Files and folders are sorted together with case ignored: a-sub, A.html, b.htm, link.htm,
// page.html, sub. "-" comes before ".", which puts a-sub ahead of A.html. "sub/c.SHTML" is printed
// twice, first through link.htm and then from its own folder.
TEST_F(ConvertTree, RecursiveTakesMatchingFilesInNameOrderEachFolderAtItsPlace) {
  const RunResult r = Run("--stdout -r docs");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "a-sub/x.htm\r\nA.html\r\nb.htm\r\nsub/c.SHTML\r\npage.html/in.htm\r\n"
            "sub/c.SHTML\r\n");
}

TEST_F(ConvertTree, RecursiveWritesEachOutputNextToItsInput) {
  const RunResult r = Run("-r -j 2 docs/");
  EXPECT_EQ(r.status, 0) << r.err;
  // link.txt lands beside the link and not beside the file it points to, which gets its own c.txt.
  for (const char* output : {"docs/a-sub/x.txt", "docs/A.txt", "docs/b.txt", "docs/sub/c.txt",
                             "docs/link.txt", "docs/page.html/in.txt"}) {
    EXPECT_TRUE(Exists(output)) << output;
  }
  EXPECT_EQ(Read("docs/notes.txt"), "notes.txt");  // not matched, so not replaced by its output
  for (const char* skipped :
       {"docs/.hidden.txt", "docs/.git/x.txt", "docs/.hidden-dir/y.txt", "docs/broken.txt"}) {
    EXPECT_FALSE(Exists(skipped)) << skipped;
  }
}

TEST_F(ConvertTree, MaskChoosesTheFilesLikeTheWindowsFilter) {
  // Either pattern may match, and case is ignored, so "NOTES.*" takes notes.txt. "?" is exactly
  // one character: b.htm and x.htm fit, link.htm and in.htm do not. The mask applies to files
  // only, since a-sub is entered without matching it. The quotes keep the shell from ending the
  // command at the ";".
  const RunResult r = Run("--stdout -r --mask 'NOTES.*;?.htm' docs");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a-sub/x.htm\r\nb.htm\r\nnotes.txt\r\n");
  EXPECT_EQ(Run("--mask '*' docs/b.htm").status, 2);  // a mask means nothing without -r
}

TEST_F(ConvertTree, FolderWithoutRecursiveIsAnErrorAndTheOthersAreConverted) {
  Write("one.htm", "one");
  Write("two.htm", "two");
  // The folder stands between two files, so two.txt shows that the run went on after the error.
  const RunResult r = Run("one.htm docs two.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: docs: Is a folder; -r (--recursive) converts the files in it.\n");
  EXPECT_EQ(Read("one.txt"), "one\r\n");
  EXPECT_EQ(Read("two.txt"), "two\r\n");
  EXPECT_FALSE(Exists("docs/b.txt"));
}

TEST_F(ConvertTree, NamedFilesAndFolderLinksAreTakenAsGiven) {
  // A file named on the command line needs no matching name; a link to a folder
  // named there is followed.
  std::filesystem::create_directory_symlink("docs/sub", At("sublink"));
  // sublink is followed because it is an argument; docs/also.html, a link met during a search, is
  // not.
  const RunResult r = Run("--stdout -r docs/notes.txt sublink");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "notes.txt\r\nsub/c.SHTML\r\n");
}

TEST_F(ConvertCli, RecursiveConvertsAManyFileTree) {
  // Many files in many folders, far more than one folder's listing holds at once.
  constexpr int kFolders = 40;
  constexpr int kFilesPerFolder = 100;
  for (int f = 0; f < kFolders; ++f) {
    // The forty folders are shared out among four parents, ten to each. Folder 39 lies under 39 %
    // 4 = 3, which gives the path read at the end.
    const std::string folder = "tree/" + std::to_string(f % 4) + "/" + std::to_string(f);
    std::filesystem::create_directories(At(folder));
    for (int i = 0; i < kFilesPerFolder; ++i) {
      Write(folder + "/" + std::to_string(i) + ".html", "<p>" + std::to_string(i));
    }
  }
  const RunResult r = Run("-r tree");
  EXPECT_EQ(r.status, 0) << r.err;
  int outputs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(At("tree"))) {
    if (entry.path().extension() == ".txt") ++outputs;
  }
  EXPECT_EQ(outputs, kFolders * kFilesPerFolder);
  EXPECT_EQ(Read("tree/3/39/99.txt"), "\r\n99\r\n");
}

TEST_F(ConvertCli, ReadOnlyInputConvertsNormally) {
  Write("ro.htm", "read only");
  std::filesystem::permissions(At("ro.htm"), std::filesystem::perms::owner_read);
  EXPECT_EQ(Run("ro.htm").status, 0);
  EXPECT_EQ(Read("ro.txt"), "read only\r\n");
}

TEST_F(ConvertCli, StandardInputAndStandardOutput) {
  RunResult r = Run("-", "<p>a&#0;b");
  EXPECT_EQ(r.status, 0);
  // The seven bytes are CR LF, a, NUL, b, CR LF; without the count the text would stop at the NUL.
  EXPECT_EQ(r.out, std::string("\r\na\0b\r\n", 7));  // the NUL is kept

  Write("one.htm", "one");
  Write("two.htm", "two");
  r = Run("--stdout one.htm two.htm");
  EXPECT_EQ(r.status, 0);
  // The outputs follow each other in the order of the arguments, with nothing between them.
  EXPECT_EQ(r.out, "one\r\ntwo\r\n");
  EXPECT_FALSE(Exists("one.txt"));

  r = Run("-", std::string(409601, 'x'));
  EXPECT_EQ(r.status, 1);
  // The refusal comes before any output, so a reader of the pipe gets nothing rather than a part.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("plaindoc-convert: -: This file is larger"), std::string::npos);
}

TEST_F(ConvertCli, UsageHelpAndVersion) {
  Write("a.htm", "a");
  struct Case {
    const char* args;
    const char* message;  // the first line on standard error
  };
  // An unknown option is reported ahead of a missing FILE: "--no-such-option" alone has both
  // faults, and the message names the option.
  const Case cases[] = {
      {"", "plaindoc-convert: FILE is required"},
      {"--no-such-option a.htm", "plaindoc-convert: unknown option: --no-such-option"},
      {"--no-such-option", "plaindoc-convert: unknown option: --no-such-option"},
      {"-w", "plaindoc-convert: --line-length: 1 required N missing"},
      {"-t '' a.htm", "plaindoc-convert: --type: must not be empty"},
      {"-t x/../../escaped a.htm",
       "plaindoc-convert: --type: must not contain \"/\": an output stays in its input's folder"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // Only the first line is compared; when there is no line end, find gives npos and substr takes
    // the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.args;
  }
  // "a." is the name that an empty type would have given the output.
  EXPECT_FALSE(Exists("a."));
  const RunResult help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--line-length"), std::string::npos);
  EXPECT_NE(help.out.find("-u,--utf8"), std::string::npos);
  EXPECT_TRUE(help.out.ends_with("docs.\n")) << "the shell's next line runs into the help";
  const RunResult version = Run("--version");
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only there, so this asks whether the text begins
  // with the name.
  EXPECT_EQ(version.out.rfind("plaindoc-convert ", 0), 0u);
}

// On a terminal the batch ends with one summary line; on a pipe (every other test)
// nothing but the messages is written.
TEST_F(ConvertCli, TerminalGetsASummaryLine) {
  Write("a.htm", std::string(1500, 'a'));
  Write("big.htm", std::string(409601, 'x'));
  // script runs the command on a pseudo-terminal, which is what brings out the summary. What the
  // program writes there comes back on script's standard output, hence the check of r.out.
  // /dev/null takes the recording that script would otherwise leave in a file.
  const RunResult r =
      RunCommand("script -qec \"'" PLAINDOC_CONVERT_EXE "' a.htm big.htm\" /dev/null");
  // The size counts a.htm's 1500 bytes and not the refused file's. The text after the last comma
  // is left unchecked.
  EXPECT_NE(r.out.find("1 file converted, 1.5 kB, 1 refused or failed, "), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace plaindoc::testing
