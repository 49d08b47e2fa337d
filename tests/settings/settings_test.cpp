#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_ / "Plaindoc.ini"; }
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
}

TEST_F(SettingsTest, EightBitKeysKeepTheLowByte) {
  struct Case {
    const char* text;
    int line_length;
  };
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
  const Settings s = LoadWith("OutputFileType=\nWorkingDirectory=\nFontName=\nFontSize=\n");
  EXPECT_EQ(s.OutputFileType, "");
  EXPECT_EQ(s.WorkingDirectory, "");
  EXPECT_EQ(s.FontName, "");
  EXPECT_EQ(s.FontSize, 8);  // an empty integer is the default
}

TEST_F(SettingsTest, SaveWritesTheTenKeysInOrder) {
  SaveSettings(Path(), SavedSettings{"txt", 79, "/home/user", 0, 0, -11, "MS Sans Serif", 0, 8, 5});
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
            "FontStyle=5\n");
  const Settings s = LoadSettings(Path());
  EXPECT_EQ(s.WorkingDirectory, "/home/user");
  EXPECT_EQ(s.FontStyle, 5);
}

TEST_F(SettingsTest, TheFileLivesInTheConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
  EXPECT_EQ(SettingsFilePath(), "/some/config/plaindoc/Plaindoc.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(),
            std::string(std::getenv("HOME")) + "/.config/plaindoc/Plaindoc.ini");
  if (saved != nullptr) ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}

TEST(MulDiv, RoundsToTheNearest) {
  EXPECT_EQ(MulDiv(8, 96, 72), 11);  // 10.67
  EXPECT_EQ(MulDiv(11, 72, 96), 8);  // 8.25
  EXPECT_EQ(MulDiv(-8, 96, 72), -11);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);  // halves away from zero
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 5, 0), 0);
  EXPECT_EQ(MulDiv(INT32_MAX, 96, 72), -1);  // too large for the result
  EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), INT32_MIN);
}

}  // namespace
}  // namespace plaindoc::testing
