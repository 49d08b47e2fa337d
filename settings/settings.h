#pragma once

#include <cstdint>
#include <string>

namespace plaindoc {

// The user's choices carried from one use to the next, as read at start-up.
// OutputLineLength and FileMask keep only the low 8 bits of what the file holds.
struct Settings {
  std::string WorkingDirectory = ".";
  std::string OutputFileType = "txt";
  std::uint8_t OutputLineLength = 79;
  std::uint8_t FileMask = 0;
  std::int32_t FontColour = 0;
  std::string FontName = "MS Sans Serif";
  std::int32_t FontHeight = -11;
  std::int32_t FontSize = 8;
  std::int32_t FontPitch = 0;
  std::int32_t FontStyle = 0;
  // The UTF-8 text mode rather than the 8-bit one; any number but 0 chooses it.
  bool Utf8Text = false;
  // The UTF-8 mode's choices: the page's main content only, bare text without
  // marks, paragraphs unwrapped (each: any number but 0), and how link targets
  // show ("inline", "end" or "none"; anything else is "inline").
  bool MainContentOnly = false;
  bool NoMarks = false;
  bool NoWrap = false;
  std::string Links = "inline";
};

// The section that holds the settings, and the file's name.
inline constexpr const char* kSettingsSection = "Plaindoc32";
inline constexpr const char* kSettingsFileName = "Plaindoc.ini";

// Where the settings file lives: Plaindoc.ini in $XDG_CONFIG_HOME/plaindoc, or in
// ~/.config/plaindoc when that is unset.
std::string SettingsFilePath();

// Reads the fifteen keys from the file at `path`, read once, each with its default
// when missing; reports no error: a file that cannot be read gives every default.
Settings LoadSettings(const std::string& path);

// The state to save, in the file's key order. The keys are written in one
// replacement of the file: a failure writes none of them and raises "Unable to
// write to Plaindoc.ini, so the settings chosen in this session are lost".
struct SavedSettings {
  std::string OutputFileType;
  std::int32_t OutputLineLength;
  std::string WorkingDirectory;
  std::int32_t FileMask;
  std::int32_t FontColour;
  std::int32_t FontHeight;
  std::string FontName;
  std::int32_t FontPitch;
  std::int32_t FontSize;
  std::int32_t FontStyle;
  bool Utf8Text = false;
  bool MainContentOnly = false;
  bool NoMarks = false;
  bool NoWrap = false;
  std::string Links = "inline";
};
void SaveSettings(const std::string& path, const SavedSettings& settings);

// Rounds a × b / c to the nearest whole number, halves away from zero; 0 when c is 0
// and -1 when the result does not fit, as the system function does.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace plaindoc
