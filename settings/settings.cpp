#include "settings/settings.h"

#include <cmath>
#include <cstdlib>

#include "settings/profile_file.h"

namespace plaindoc {

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && *config != '\0') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : ".") + "/.config";
  }
  return folder + "/plaindoc/" + kSettingsFileName;
}

Settings LoadSettings(const std::string& path) {
  const ProfileFile file(path);
  const char* const s = kSettingsSection;
  const Settings d;
  Settings settings;
  settings.OutputFileType = file.ReadString(s, "OutputFileType", d.OutputFileType);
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
  settings.Utf8Text = file.ReadInteger(s, "Utf8Text", 0) != 0;
  return settings;
}

void SaveSettings(const std::string& path, const SavedSettings& v) {
  ProfileFile file(path);
  const char* const s = kSettingsSection;
  file.WriteString(s, "OutputFileType", v.OutputFileType);
  file.WriteInteger(s, "OutputLineLength", v.OutputLineLength);
  file.WriteString(s, "WorkingDirectory", v.WorkingDirectory);
  file.WriteInteger(s, "FileMask", v.FileMask);
  file.WriteInteger(s, "FontColour", v.FontColour);
  file.WriteInteger(s, "FontHeight", v.FontHeight);
  file.WriteString(s, "FontName", v.FontName);
  file.WriteInteger(s, "FontPitch", v.FontPitch);
  file.WriteInteger(s, "FontSize", v.FontSize);
  file.WriteInteger(s, "FontStyle", v.FontStyle);
  file.WriteInteger(s, "Utf8Text", v.Utf8Text ? 1 : 0);
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return 0;
  const double exact = static_cast<double>(a) * b / c;
  return static_cast<std::int32_t>(std::lround(exact));
}

}  // namespace plaindoc
