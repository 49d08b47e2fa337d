// The settings file at its worst: 50 MB of a million junk lines inside the
// program's own section, before its ten keys. Reading them at start-up and
// writing them at a close must stay linear in the file's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"

namespace {

constexpr int kJunkLines = 1'000'000;

// A file of kJunkLines lines of about 50 bytes: keys, comments, stray brackets.
const std::string& JunkFile() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "plaindoc-settings-bench.ini").string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[Plaindoc32]\r\n";
    char line[64];
    for (int i = 0; i < kJunkLines; ++i) {
      const int kind = i % 4;
      const int n = kind == 0   ? std::snprintf(line, sizeof line, "Junk%07d = \"%038d\"\r\n", i, i)
                    : kind == 1 ? std::snprintf(line, sizeof line, "; comment %038d\r\n", i)
                    : kind == 2
                        ? std::snprintf(line, sizeof line, "  no equals sign here %027d\r\n", i)
                        : std::snprintf(line, sizeof line, "[ not closed %036d\r\n", i);
      out.write(line, n);
    }
    out << "OutputFileType=txt\r\nOutputLineLength=79\r\n";
    return file;
  }();
  return path;
}

void LoadAtStartUp(benchmark::State& state) {
  const std::string& path = JunkFile();
  for (auto _ : state) benchmark::DoNotOptimize(plaindoc::LoadSettings(path));
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(LoadAtStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

void SaveAtClose(benchmark::State& state) {
  const std::string& path = JunkFile();
  const plaindoc::SavedSettings saved{"txt", 79, "/home/user", 0, 0, -11, "DejaVu Sans", 0, 8, 0};
  for (auto _ : state) plaindoc::SaveSettings(path, saved);
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(SaveAtClose)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
