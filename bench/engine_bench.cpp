// The engine alone, in memory, next to a plain one-pass byte loop over the same
// data (the floor any converter must pay), on real documents and on worst cases.
// The corpus folder comes from PLAINDOC_CORPUS (bench/make-corpus.sh builds one);
// without it only the worst cases run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/converter.h"

namespace {

using plaindoc::Converter;
using plaindoc::EngineHost;

// Reports progress as the run does: about 100 times per file.
class BenchHost : public EngineHost {
 public:
  void StartFile(std::int32_t size) {
    step_ = std::max(size / 100, 1);
    shown_ = 0;
  }
  int LineLength() override { return 79; }
  void ProgressStep(std::int32_t q) override { shown_ = q / step_; }
  std::int32_t ProgressThreshold() override { return (shown_ + 1) * step_; }
  bool CancelRequested() override { return false; }

 private:
  std::int32_t step_ = 1;
  std::int32_t shown_ = 0;
};

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    const char* dir = std::getenv("PLAINDOC_CORPUS");
    if (dir == nullptr || !std::filesystem::is_directory(dir)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.file_size() > plaindoc::kLargestTextInput) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return files;
}

// The files that a mode converts: the 8-bit mode refuses those over its bound.
bool Converts(const plaindoc::EngineOptions& options, const std::string& file) {
  return file.size() <= static_cast<std::size_t>(plaindoc::LargestInputOf(options));
}

std::int64_t TotalBytes(const std::vector<std::string>& files,
                        const plaindoc::EngineOptions& options = {
                            .mode = plaindoc::TextMode::kUtf8}) {
  std::int64_t total = 0;
  for (const std::string& f : files) {
    if (Converts(options, f)) total += static_cast<std::int64_t>(f.size());
  }
  return total;
}

void Convert(Converter& converter, BenchHost& host, const std::string& data) {
  const std::int32_t size = converter.Load(data);
  host.StartFile(size);
  converter.ScanDocument(size);
  benchmark::DoNotOptimize(converter.Lines().Bytes().data());
}

// The floor: one pass that looks at every byte and writes an output byte for it.
void ByteLoop(const std::string& data, std::string& out) {
  out.resize(2 * data.size());
  std::size_t o = 0;
  for (const char c : data) {
    if (c == '\n') out[o++] = '\r';
    out[o++] = c;
  }
  benchmark::DoNotOptimize(out.data());
  benchmark::DoNotOptimize(o);
}

// The benchmark's argument: 0 for the 8-bit mode, 1 for the UTF-8 mode, 2 for the
// UTF-8 mode writing the main content only.
plaindoc::EngineOptions ModeOf(const benchmark::State& state) {
  plaindoc::EngineOptions options{.mode = state.range(0) == 0 ? plaindoc::TextMode::kEightBit
                                                              : plaindoc::TextMode::kUtf8};
  options.text.main_content = state.range(0) == 2;
  return options;
}

void BM_EngineCorpus(benchmark::State& state) {
  const auto& files = Corpus();
  if (files.empty()) {
    state.SkipWithError("set PLAINDOC_CORPUS to a folder of HTML files");
    return;
  }
  BenchHost host;
  const plaindoc::EngineOptions options = ModeOf(state);
  Converter converter(host, options);
  for (auto _ : state) {
    for (const std::string& file : files) {
      if (Converts(options, file)) Convert(converter, host, file);
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files, options));
}
BENCHMARK(BM_EngineCorpus)->ArgName("utf8")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ByteLoopCorpus(benchmark::State& state) {
  const auto& files = Corpus();
  if (files.empty()) {
    state.SkipWithError("set PLAINDOC_CORPUS to a folder of HTML files");
    return;
  }
  std::string out;
  for (auto _ : state) {
    for (const std::string& file : files) ByteLoop(file, out);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files));
}
BENCHMARK(BM_ByteLoopCorpus)->Unit(benchmark::kMillisecond);

// Hostile inputs of the largest size: each must stay linear.
std::string Repeat(std::string_view piece, std::size_t size) {
  std::string out;
  while (out.size() + piece.size() <= size) out += piece;
  return out;
}

const std::vector<std::pair<const char*, std::string>>& WorstCases() {
  static const std::vector<std::pair<const char*, std::string>> cases = {
      {"open brackets", std::string(plaindoc::MaxFileSize, '<')},
      {"ampersand hash", Repeat("&#", plaindoc::MaxFileSize)},
      {"one word", std::string(plaindoc::MaxFileSize, 'w')},
      // The indent grows with the depth, so the output grows with its square.
      {"nested lists", Repeat("<ul><li>", 32768)},
      {"long link labels",
       Repeat("<a href=\"http://example.org/\">" + std::string(4000, 'L') + "</a> ",
              plaindoc::MaxFileSize)},
      {"unclosed links", Repeat("<a href=\"http://x/\">x ", plaindoc::MaxFileSize)},
      {"words", Repeat("lorem ipsum dolor sit amet ", plaindoc::MaxFileSize)},
      // For the UTF-8 mode: wide characters and no space, an unclosed script, an
      // unclosed comment, bytes that are not UTF-8.
      {"wide characters", Repeat("\u8A9E", plaindoc::MaxFileSize)},
      {"unclosed script", "<script>" + Repeat("</scrip", plaindoc::MaxFileSize - 8)},
      {"unclosed comment", "<!--" + Repeat("--!>", plaindoc::MaxFileSize - 4)},
      {"not UTF-8", Repeat("caf\xE9 \x93quoted\x94 ", plaindoc::MaxFileSize)},
  };
  return cases;
}

void BM_EngineWorstCase(benchmark::State& state) {
  const auto& [name, data] = WorstCases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  BenchHost host;
  Converter converter(host, {.mode = state.range(1) == 0 ? plaindoc::TextMode::kEightBit
                                                         : plaindoc::TextMode::kUtf8});
  for (auto _ : state) Convert(converter, host, data);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_EngineWorstCase)
    ->ArgNames({"case", "utf8"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ByteLoopWorstCase(benchmark::State& state) {
  const auto& [name, data] = WorstCases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  std::string out;
  for (auto _ : state) ByteLoop(data, out);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_ByteLoopWorstCase)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// The UTF-8 mode's block layout at its worst, each case at half and at full size:
// the time must double, not grow by four.
std::string LayoutCase(std::size_t which, std::size_t size) {
  switch (which) {
    case 0:  // many rows
      return "<table>" + Repeat("<tr><td>row<td>a cell of a few words", size);
    case 1:  // many columns
      return "<table><tr>" + Repeat("<td>c", size / 2) + "<tr>" + Repeat("<td>d", size / 2);
    case 2:  // cells of 100 KB
      return "<table><tr>" + Repeat("<td>" + Repeat("word ", 100000), size);
    case 3:  // tables nested as deep as the input allows
      return Repeat("<table><tr><td>a", size);
    case 4:  // columns spanned at will
      return "<table>" + Repeat("<tr><td colspan=100000>a<td rowspan=0>b<td rowspan=-1>c", size);
    case 5:  // lists, definitions and quotes nested as deep as the input allows
      return Repeat("<ol reversed><li>item<dl><dd>definition<blockquote>quote", size);
    case 6:  // one preformatted line
      return "<pre>" + std::string(size - 5, 'p');
    case 7:  // one preformatted line of tabs in a table cell
      return "<table><tr><td><pre>" + Repeat("a\t", size);
    default:  // a table wider than the line, one cell a line
      return "<table>" + Repeat(
                             "<tr><td>abcdefghijklmnopqrstuvwxyz<td>abcdefghijklmnopqrstuvwxyz<td>"
                             "abcdefghijklmnopqrstuvwxyz<td>abcdefghijklmnopqrstuvwxyz",
                             size);
  }
}

constexpr const char* kLayoutCases[] = {"many rows",
                                        "many columns",
                                        "100 KB cells",
                                        "deep tables",
                                        "spans",
                                        "deep lists",
                                        "one pre line",
                                        "tabs in a cell's pre line",
                                        "too wide, one cell a line"};

void BM_LayoutWorstCase(benchmark::State& state) {
  const auto which = static_cast<std::size_t>(state.range(0));
  const auto size = static_cast<std::size_t>(plaindoc::MaxFileSize / state.range(1));
  const std::string data = LayoutCase(which, size);
  state.SetLabel(kLayoutCases[which]);
  BenchHost host;
  Converter converter(host, {.mode = plaindoc::TextMode::kUtf8});
  for (auto _ : state) Convert(converter, host, data);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_LayoutWorstCase)
    ->ArgNames({"case", "fraction"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kLayoutCases) - 1, 1), {2, 1}})
    ->Unit(benchmark::kMillisecond);

// Blocks nested inside one another by a piece repeated to the input's end, in
// both modes: the time and the output must grow with the input, not its square.
constexpr std::pair<const char*, std::string_view> kNestings[] = {
    {"lists in tables", "<table><tr><td><ul><li>a"},
    {"tables in lists", "<ul><li><table><tr><td>a"},
    {"tables in quotes", "<blockquote><table><tr><td>a"},
    {"tables in definitions", "<dl><dd><table><tr><td>a"},
    {"quotes in tables", "<table><tr><td><blockquote>a"},
    {"definitions in tables", "<table><tr><td><dl><dd>a"},
    {"nested lists", "<ul><li>a"},
};

// The process's peak resident memory since the last ResetPeakMemory, in bytes;
// 0 where the kernel does not tell it. The memory freed before is handed back
// first, so that the peak shows what is taken anew rather than hidden in it.
void ResetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) * 1024;
  }
  return 0;
}

double SecondsToConvert(Converter& converter, BenchHost& host, const std::string& data) {
  const auto start = std::chrono::steady_clock::now();
  Convert(converter, host, data);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The 4 MB size is tried only when 400 KB took at most six times what 100 KB
// did: a square growth would take a hundred times the 400 KB run's time and
// memory, minutes and tens of gigabytes.
bool GrowsLinearly(benchmark::State& state, Converter& converter, BenchHost& host,
                   std::string_view piece) {
  const double small = SecondsToConvert(converter, host, Repeat(piece, 100 * 1024));
  const double large = SecondsToConvert(converter, host, Repeat(piece, 400 * 1024));
  if (large <= 6 * std::max(small, 1e-6)) return true;
  state.SkipWithError(("400 KB took " + std::to_string(large / small).substr(0, 4) +
                       " times 100 KB's time: 4 MB would take at least " +
                       std::to_string(static_cast<int>(large * 100)) + " s")
                          .c_str());
  return false;
}

void BM_NestingWorstCase(benchmark::State& state) {
  const auto& [name, piece] = kNestings[static_cast<std::size_t>(state.range(0))];
  const bool utf8 = state.range(1) != 0;
  const auto size = static_cast<std::size_t>(state.range(2)) * 1024;
  state.SetLabel(name);
  BenchHost host;
  Converter converter(
      host, {.mode = utf8 ? plaindoc::TextMode::kUtf8 : plaindoc::TextMode::kEightBit,
             .largest_input =
                 static_cast<std::int32_t>(std::max<std::size_t>(size, plaindoc::MaxFileSize))});
  if (size > plaindoc::MaxFileSize && !GrowsLinearly(state, converter, host, piece)) return;
  const std::string data = Repeat(piece, size);
  const double before = (ResetPeakMemory(), PeakMemory());
  for (auto _ : state) Convert(converter, host, data);
  const auto input = static_cast<double>(data.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
  state.counters["output_per_input_byte"] =
      static_cast<double>(converter.Lines().Bytes().size()) / input;
  // What the conversion added to the memory already held, the input and the
  // benchmark's own included.
  state.counters["peak_memory_per_input_byte"] = std::max(PeakMemory() - before, 0.0) / input;
}
// 100 KB and 400 KB in both modes, 4 MB in the UTF-8 mode alone: the 8-bit mode
// converts at most MaxFileSize bytes.
BENCHMARK(BM_NestingWorstCase)
    ->ArgNames({"case", "utf8", "KiB"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (std::int64_t which = 0; which < static_cast<std::int64_t>(std::size(kNestings));
           ++which) {
        for (const std::int64_t kib : {100, 400}) b->Args({which, 0, kib})->Args({which, 1, kib});
        b->Args({which, 1, 4000});
      }
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
