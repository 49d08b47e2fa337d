/*
 * Carries the program's settings to and from one section of an INI file, and works out where that
 * file lies. LoadSettings takes all values from a single snapshot and falls back to the defaults
 * key by key; SaveSettings writes its keys in one replacement of the file. The two are tied only
 * by the key names, which must be spelled alike in both. MulDiv stands apart as integer scaling
 * with rounding.
 */
#include "settings/settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "batch/errors.h"
#include "settings/profile_file.h"

namespace plaindoc {

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // An empty variable counts as unset. The folder then comes from HOME, or lies under the current
  // directory when HOME is missing too.
  if (config != nullptr && *config != '\0') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : ".") + "/.config";
  }
  return folder + "/plaindoc/" + kSettingsFileName;
}

Settings LoadSettings(const std::string& path) {
  const ProfileSnapshot file(path);
  const char* const s = kSettingsSection;
  // Stays unchanged as the source of fallbacks while the other copy is filled.
  const Settings d;
  Settings settings;
  settings.OutputFileType = file.ReadString(s, "OutputFileType", d.OutputFileType);
  // The cast keeps the low eight bits: 300 in the file becomes 44.
  settings.OutputLineLength =
      static_cast<std::uint8_t>(file.ReadInteger(s, "OutputLineLength", d.OutputLineLength));
  settings.WorkingDirectory = file.ReadString(s, "WorkingDirectory", d.WorkingDirectory);
  settings.FileMask = static_cast<std::uint8_t>(file.ReadInteger(s, "FileMask", d.FileMask));
  settings.FontColour = file.ReadInteger(s, "FontColour", d.FontColour);
  settings.FontHeight = file.ReadInteger(s, "FontHeight", d.FontHeight);
  settings.FontName = file.ReadString(s, "FontName", d.FontName);
  settings.FontPitch = file.ReadInteger(s, "FontPitch", d.FontPitch);
  settings.FontSize = file.ReadInteger(s, "FontSize", d.FontSize);
  settings.FontStyle = file.ReadInteger(s, "FontStyle", d.FontStyle);
  // Any number but 0 turns a switch on; a missing key or a text that is no number, such as "true",
  // leaves it off.
  settings.Utf8Text = file.ReadInteger(s, "Utf8Text", 0) != 0;
  settings.MainContentOnly = file.ReadInteger(s, "MainContentOnly", 0) != 0;
  settings.NoMarks = file.ReadInteger(s, "NoMarks", 0) != 0;
  settings.NoWrap = file.ReadInteger(s, "NoWrap", 0) != 0;
  const std::string links = file.ReadString(s, "Links", d.Links);
  // The match is exact, so "End" or an unknown word leaves the default in place.
  if (links == "end" || links == "none") settings.Links = links;
  return settings;
}

// Switches are stored as 1 or 0, the form LoadSettings tests. A failed write is raised again with
// its consequence added to the message.
void SaveSettings(const std::string& path, const SavedSettings& v) {
  const auto number = [](std::int32_t value) { return std::to_string(value); };
  try {
    ProfileFile(path).WriteStrings(kSettingsSection,
                                   {
                                       {"OutputFileType", v.OutputFileType},
                                       {"OutputLineLength", number(v.OutputLineLength)},
                                       {"WorkingDirectory", v.WorkingDirectory},
                                       {"FileMask", number(v.FileMask)},
                                       {"FontColour", number(v.FontColour)},
                                       {"FontHeight", number(v.FontHeight)},
                                       {"FontName", v.FontName},
                                       {"FontPitch", number(v.FontPitch)},
                                       {"FontSize", number(v.FontSize)},
                                       {"FontStyle", number(v.FontStyle)},
                                       {"Utf8Text", number(v.Utf8Text ? 1 : 0)},
                                       {"MainContentOnly", number(v.MainContentOnly ? 1 : 0)},
                                       {"NoMarks", number(v.NoMarks ? 1 : 0)},
                                       {"NoWrap", number(v.NoWrap ? 1 : 0)},
                                       {"Links", v.Links},
                                   });
  } catch (const PlaindocError& e) {
    // Saved as the window closes, which it does all the same.
    throw PlaindocError(std::string(e.what()) +
                        ", so the settings chosen in this session are lost");
  }
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return 0;
  // The product is formed in double, as it could overflow 32 bits. Halves round away from zero: 5
  // * 1 / 2 gives 3, and -5 * 1 / 2 gives -3.
  const double exact = std::round(static_cast<double>(a) * b / c);
  // Checked before the cast, which is undefined for a value out of range. The -1 returned can also
  // be a true result, so it does not by itself prove an overflow.
  if (exact < INT32_MIN || exact > INT32_MAX) return -1;
  return static_cast<std::int32_t>(exact);
}

}  // namespace plaindoc
