/*
 * Checks how settings travel between the [Plaindoc32] section of the file and the Settings and
 * SavedSettings structures, where that file lives, and the rounding of MulDiv. Load tests write a
 * few key lines and look at the fields that come back, with defaults for what is absent or
 * unusable. Save tests compare the file's text, because the order of the keys and the lines
 * already there matter as well as the values. Some tests load again after saving to close the
 * circle.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_ / "Plaindoc.ini"; }
  // The section header is added here, so callers pass only key lines, and an empty string gives a
  // section without keys.
  Settings LoadWith(const std::string& lines) {
    WriteFile(Path(), "[Plaindoc32]\n" + lines);
    return LoadSettings(Path());
  }
  TempDir dir_;
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
  const Settings s = LoadSettings(Path());
  EXPECT_EQ(s.OutputFileType, "txt");
  EXPECT_EQ(s.OutputLineLength, 79);
  EXPECT_EQ(s.WorkingDirectory, ".");
  EXPECT_EQ(s.FileMask, 0);
  EXPECT_EQ(s.FontColour, 0);
  EXPECT_EQ(s.FontHeight, -11);
  EXPECT_EQ(s.FontName, "MS Sans Serif");
  EXPECT_EQ(s.FontPitch, 0);
  EXPECT_EQ(s.FontSize, 8);
  EXPECT_EQ(s.FontStyle, 0);
  EXPECT_FALSE(s.Utf8Text);
}

TEST_F(SettingsTest, EightBitKeysKeepTheLowByte) {
  struct Case {
    const char* text;
    int line_length;
  };
  // A number is cut to its low byte: 300 is 256 + 44 and gives 44, and -1 gives 255. Loading does
  // not hold it to a usable range, so 20 stays 20. Text that is no number gives the default 79
  // instead.
  const Case cases[] = {
      {"300", 44},  {"-1", 255}, {"256", 0}, {"20", 20},    {"abc", 79},
      {"0x50", 80}, {"$50", 80}, {"0x", 79}, {"-0x50", 79},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadWith(std::string("OutputLineLength=") + c.text + "\n").OutputLineLength,
              c.line_length)
        << c.text;
  }
  EXPECT_EQ(LoadWith("FileMask=256\n").FileMask, 0);
  EXPECT_EQ(LoadWith("FileMask=-1\n").FileMask, 255);
}

TEST_F(SettingsTest, EmptyTextValuesStayEmpty) {
  // An empty text value overrides the default, so "txt", "." and the font name do not come back.
  // Only a missing key brings those.
  const Settings s = LoadWith("OutputFileType=\nWorkingDirectory=\nFontName=\nFontSize=\n");
  EXPECT_EQ(s.OutputFileType, "");
  EXPECT_EQ(s.WorkingDirectory, "");
  EXPECT_EQ(s.FontName, "");
  EXPECT_EQ(s.FontSize, 8);  // an empty integer is the default
}

TEST_F(SettingsTest, SaveWritesTheFifteenKeysInOrder) {
  // Only eleven of the fifteen values are given. The four left out keep their defaults and are
  // still written, as three zeros and "inline".
  SaveSettings(Path(),
               SavedSettings{"txt", 79, "/home/user", 0, 0, -11, "MS Sans Serif", 0, 8, 5, true});
  EXPECT_EQ(ReadFile(Path()),
            "[Plaindoc32]\n"
            "OutputFileType=txt\n"
            "OutputLineLength=79\n"
            "WorkingDirectory=/home/user\n"
            "FileMask=0\n"
            "FontColour=0\n"
            "FontHeight=-11\n"
            "FontName=MS Sans Serif\n"
            "FontPitch=0\n"
            "FontSize=8\n"
            "FontStyle=5\n"
            "Utf8Text=1\n"
            "MainContentOnly=0\n"
            "NoMarks=0\n"
            "NoWrap=0\n"
            "Links=inline\n");
  const Settings s = LoadSettings(Path());
  EXPECT_EQ(s.WorkingDirectory, "/home/user");
  EXPECT_EQ(s.FontStyle, 5);
  EXPECT_TRUE(s.Utf8Text);
}

TEST_F(SettingsTest, TextModeKeyIsOnOnlyForANumberOtherThanZero) {
  struct Case {
    const char* line;
    bool utf8;
  };
  // The value is read as an integer, so a word such as "yes" doesn't switch the mode on, while 2
  // does as well as 1.
  const Case cases[] = {
      {"Utf8Text=1\n", true},
      {"Utf8Text=0\n", false},
      {"utf8text = 2\n", true},
      {"Utf8Text=\n", false},
      {"Utf8Text=yes\n", false},  // no number: the default
      {"", false},                // a file from before the key
  };
  for (const Case& c : cases) EXPECT_EQ(LoadWith(c.line).Utf8Text, c.utf8) << c.line;
}

// A file written before the keys: the new keys go after the ten, which keep their
// place and values, and a save of the 8-bit mode writes them with their defaults.
TEST_F(SettingsTest, SavingIntoAnOlderFileAddsTheKeyAfterTheTen) {
  const std::string older =
      "[Plaindoc32]\r\n"
      "OutputFileType=text\r\n"
      "OutputLineLength=100\r\n"
      "WorkingDirectory=/docs\r\n"
      "FileMask=1\r\n"
      "FontColour=255\r\n"
      "FontHeight=-13\r\n"
      "FontName=Sans\r\n"
      "FontPitch=0\r\n"
      "FontSize=10\r\n"
      "FontStyle=1\r\n";
  WriteFile(Path(), older);
  // The ten values repeat those in the file, so its old text must come back unchanged. Only the
  // five added lines differ, and they take the file's \r\n ends.
  SaveSettings(Path(), SavedSettings{"text", 100, "/docs", 1, 255, -13, "Sans", 0, 10, 1, false});
  EXPECT_EQ(ReadFile(Path()),
            older + "Utf8Text=0\r\nMainContentOnly=0\r\nNoMarks=0\r\nNoWrap=0\r\nLinks=inline\r\n");
}

TEST_F(SettingsTest, TheUtf8ModesChoicesAreKeysOfTheirOwn) {
  const Settings none = LoadWith("");
  EXPECT_FALSE(none.MainContentOnly);
  EXPECT_FALSE(none.NoMarks);
  EXPECT_FALSE(none.NoWrap);
  EXPECT_EQ(none.Links, "inline");
  // NoMarks is 2 to show that these switches, too, are on for a number other than 1.
  const Settings chosen = LoadWith("MainContentOnly=1\nNoMarks=2\nNoWrap=1\nLinks=end\n");
  EXPECT_TRUE(chosen.MainContentOnly);
  EXPECT_TRUE(chosen.NoMarks);
  EXPECT_TRUE(chosen.NoWrap);
  EXPECT_EQ(chosen.Links, "end");
  EXPECT_EQ(LoadWith("Links=sideways\n").Links, "inline");  // not a choice: the default

  SavedSettings state{"txt", 79, ".", 0, 0, -11, "Sans", 0, 8, 0, true};
  state.MainContentOnly = true;
  state.Links = "none";
  // The load above left a file that holds only the Links key. A save keeps existing keys in their
  // place, so Links would stay first and the run of five lines looked for below would not appear.
  std::remove(Path().c_str());  // a new file: the keys in their order
  SaveSettings(Path(), state);
  const Settings read = LoadSettings(Path());
  EXPECT_TRUE(read.MainContentOnly);
  EXPECT_EQ(read.Links, "none");
  EXPECT_NE(
      ReadFile(Path()).find("Utf8Text=1\nMainContentOnly=1\nNoMarks=0\nNoWrap=0\nLinks=none\n"),
      std::string::npos);
}

TEST_F(SettingsTest, TheFileLivesInTheConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because changing the environment may invalidate the pointer from getenv.
  // After this, the pointer only tells whether the variable was set at all.
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
  EXPECT_EQ(SettingsFilePath(), "/some/config/plaindoc/Plaindoc.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(),
            std::string(std::getenv("HOME")) + "/.config/plaindoc/Plaindoc.ini");
  // The environment belongs to the whole process, so the variable is put back for later tests. If
  // it was not set before, it stays unset. The checks above are EXPECTs, which let the test go on
  // to this line after a failure.
  if (saved != nullptr) ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}

TEST(MulDiv, RoundsToTheNearest) {
  EXPECT_EQ(MulDiv(8, 96, 72), 11);  // 10.67
  EXPECT_EQ(MulDiv(11, 72, 96), 8);  // 8.25
  EXPECT_EQ(MulDiv(-8, 96, 72), -11);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);  // halves away from zero
  // The exact result is -1.5, which goes to -2 and not up to -1, so negative values mirror
  // positive ones.
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 5, 0), 0);
  // The exact result is about 2863311529, above the largest 32-bit value 2147483647, so -1 is
  // returned instead of a wrapped number. A zero divisor, as in the line before, gives 0.
  EXPECT_EQ(MulDiv(INT32_MAX, 96, 72), -1);  // too large for the result
  EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), INT32_MIN);
}

}  // namespace
}  // namespace plaindoc::testing
