/*
 * Checks the reading and writing of INI text: how one value is parsed as an integer, how a
 * ProfileSnapshot finds strings and integers by section and key, and how ProfileFile changes keys
 * on disk. The read tests put hand-written text in a temporary folder and query a snapshot of it.
 * The write tests go the other way and compare the whole file byte for byte, so that a lost
 * comment, a moved line or a changed line end fails. The last ones cover what surrounds the text:
 * read-only files, symbolic links and permissions.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/errors.h"
#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

TEST(ProfileInteger, ReadsLikeTheProfileFunctions) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Decimal text must fit a signed 32-bit number, while "$" and "0x" text may fill all 32 bits. So
  // 2147483648 is refused, but $FFFFFFFF is taken and reads as -1. The lowest value is written as
  // a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {"79", 79},
      {"-11", -11},
      {"+5", 5},
      {"  42", 42},  // leading spaces are skipped
      {"0x50", 80},  // "0x" stands for "$"
      {"0X50", 80},
      {"$50", 80},
      {"$FFFFFFFF", -1},  // the bit pattern
      {"$100000000", std::nullopt},
      {"0x", std::nullopt},  // too short to be "0x" and digits
      {"-0x50", std::nullopt},
      {"-$50", std::nullopt},  // no sign before "$"
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"42 ", std::nullopt},  // nothing after the digits
      {"4 2", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadProfileInteger(c.text), c.value) << '"' << c.text << '"';
}

class ProfileFileTest : public ::testing::Test {
 protected:
  // The cfg folder does not exist until WriteIni or a first write creates it, so a test that calls
  // neither sees a missing file in a missing folder.
  std::string Path() const { return dir_ / "cfg/Plaindoc.ini"; }
  void WriteIni(std::string_view text) {
    std::filesystem::create_directories(dir_ / "cfg");
    WriteFile(Path(), text);
  }
  // One key written, as a save writes each of its keys.
  void Set(std::string_view section, std::string_view key, std::string_view value,
           const std::string& path = "") {
    // An empty path stands for the fixture's own file. Each call builds a new ProfileFile, so two
    // calls in a row share nothing but what is on disk.
    ProfileFile(path.empty() ? Path() : path).WriteStrings(section, {{key, std::string(value)}});
  }
  TempDir dir_;
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(ProfileSnapshot(Path()).ReadString("S", "K", "dflt"), "dflt");
  EXPECT_EQ(ProfileSnapshot(Path()).ReadInteger("S", "K", 7), 7);
  // K exists only in another section and S holds only another key, so a lookup that ignored either
  // name would find a value here.
  WriteIni("[Other]\nK=1\n[S]\nJ=2\n");
  const ProfileSnapshot file(Path());
  EXPECT_EQ(file.ReadString("Missing", "K", "dflt"), "dflt");
  EXPECT_EQ(file.ReadString("S", "K", "dflt"), "dflt");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "cfg/other"));
}

TEST_F(ProfileFileTest, ReadsHandEditedText) {
  // The section header differs from the name asked for in case and has spaces inside its brackets,
  // and the keys differ in case too. The same Name key in [other] and in a comment must not be
  // picked up.
  WriteIni(
      "; a comment\r\n"
      "[other]\r\n"
      "Name=wrong section\r\n"
      "  [ PLAINDOC32 ]  \r\n"
      "; Name=commented out\r\n"
      "  name   =   spaced value  \r\n"
      "Quoted=\"  kept spaces  \"\r\n"
      "Single='x'\r\n"
      "Unmatched=\"x'\r\n"
      "Empty=\r\n"
      "Hex = 0x1F\r\n"
      "Twice=first\r\n"
      "Twice=second\r\n"
      "no equals sign here\r\n"
      "Last=no line end");
  const ProfileSnapshot file(Path());
  const char* s = "Plaindoc32";
  EXPECT_EQ(file.ReadString(s, "Name", "-"), "spaced value");
  EXPECT_EQ(file.ReadString(s, "quoted", "-"), "  kept spaces  ");
  EXPECT_EQ(file.ReadString(s, "Single", "-"), "x");
  // Quotes are taken off only when the same sign stands at both ends, so this value keeps both of
  // its signs.
  EXPECT_EQ(file.ReadString(s, "Unmatched", "-"), "\"x'");
  EXPECT_EQ(file.ReadString(s, "Empty", "-"), "");  // empty, not the default
  // The same empty value gives an empty string when read as text, but the default when read as an
  // integer, since it holds no number.
  EXPECT_EQ(file.ReadInteger(s, "Empty", 9), 9);
  EXPECT_EQ(file.ReadInteger(s, "HEX", 0), 31);
  // Of two lines with the same key, the first wins.
  EXPECT_EQ(file.ReadString(s, "Twice", "-"), "first");
  EXPECT_EQ(file.ReadString(s, "Last", "-"), "no line end");
}

TEST_F(ProfileFileTest, LongValuesAreCutTo1023Characters) {
  WriteIni("[S]\nK=" + std::string(2000, 'v') + "\n");
  EXPECT_EQ(ProfileSnapshot(Path()).ReadString("S", "K", ""), std::string(1023, 'v'));
}

TEST_F(ProfileFileTest, WritesKeepEveryOtherLine) {
  const std::string before =
      "; keep this comment\r\n"
      "[Other]\r\n"
      "Key=other value\r\n"
      "\r\n"
      "[plaindoc32]\r\n"
      "outputlinelength = 60\r\n"
      "Unrelated=stays\r\n"
      "\r\n"
      "[Third]\r\n"
      "X=1\r\n";
  WriteIni(before);
  // One key exists and one is new. The existing line is replaced where it stands, taking the
  // caller's spelling and losing the spaces around "=". The new key goes after the section's last
  // key and before the blank line that separates it from [Third].
  ProfileFile(Path()).WriteStrings("Plaindoc32",
                                   {{"OutputLineLength", "72"}, {"FontName", "Courier New"}});
  // A section that isn't there yet is added at the end of the file. Its lines end in \r\n like the
  // rest of the file.
  Set("New", "A", "b");
  EXPECT_EQ(ReadFile(Path()),
            "; keep this comment\r\n"
            "[Other]\r\n"
            "Key=other value\r\n"
            "\r\n"
            "[plaindoc32]\r\n"
            "OutputLineLength=72\r\n"
            "Unrelated=stays\r\n"
            "FontName=Courier New\r\n"
            "\r\n"
            "[Third]\r\n"
            "X=1\r\n"
            "[New]\r\n"
            "A=b\r\n");
  EXPECT_EQ(ProfileSnapshot(Path()).ReadInteger("PLAINDOC32", "outputLineLength", 0), 72);
}

TEST_F(ProfileFileTest, FirstWriteCreatesTheFolderAndTheFile) {
  Set("S", "A", "1");
  Set("S", "B", "-11");
  // A file made from nothing has plain \n line ends, and the second write adds its key to the
  // section made by the first.
  EXPECT_EQ(ReadFile(Path()), "[S]\nA=1\nB=-11\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "cfg"), {}), 1);
}

TEST_F(ProfileFileTest, AFileWithoutALastLineEndGetsOne) {
  WriteIni("[S]\nA=1");
  // Without a line end added after A=1, the new key would run into it as "A=1B=2".
  Set("S", "B", "2");
  EXPECT_EQ(ReadFile(Path()), "[S]\nA=1\nB=2\n");
}

TEST_F(ProfileFileTest, AnUnwritableFileRaisesAndStaysAsItWas) {
  WriteIni("[S]\nA=1\n");
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
  try {
    Set("S", "A", "2");
    // This records the failure without leaving the test, so the checks on the file's content and
    // on leftovers still run.
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to Plaindoc.ini");
  }
  EXPECT_EQ(ReadFile(Path()), "[S]\nA=1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "cfg"), {}), 1);
}

TEST_F(ProfileFileTest, ALinkedFileStaysLinked) {
  WriteIni("[S]\nA=1\n");
  const std::string link = dir_ / "link.ini";
  std::filesystem::create_symlink(Path(), link);
  // The write goes through the link. Putting a new file in the link's place would leave the target
  // with its old value and turn the link into a plain file.
  Set("S", "A", "2", link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(Path()), "[S]\nA=2\n");
}

TEST_F(ProfileFileTest, ALinkToSomethingElseThanAFileIsNeverReplaced) {
  std::filesystem::create_directories(dir_ / "cfg");
  std::filesystem::create_symlink("/dev/null", Path());
  // The link leads to a device, not a regular file, so the write must fail and leave both the link
  // and the device in place.
  EXPECT_THROW(Set("S", "A", "1"), PlaindocError);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
}

TEST_F(ProfileFileTest, AWriteKeepsTheFilesPermissions) {
  WriteIni("[S]\nA=1\n");
  std::filesystem::permissions(
      Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Set("S", "A", "2");
  // The mask keeps only the read, write and execute bits. A write that swapped in a new file with
  // default permissions could open a private file to other users.
  EXPECT_EQ(std::filesystem::status(Path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace plaindoc::testing
