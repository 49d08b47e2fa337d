// Lines handed on as they are made: to a sink a buffer at a time, into the new
// file the safe writer holds, which takes the target's place only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "batch/errors.h"
#include "batch/output_file.h"
#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

struct Collected final : LineSink {
  void Take(std::string_view bytes) override { takes.emplace_back(bytes); }
  std::vector<std::string> takes;
};

TEST(StreamedOutput, ASinkTakesTheLinesABufferAtATime) {
  Collected sink;
  OutputLines lines;
  lines.Append("held before the sink");
  lines.SetSink(&sink);
  std::string expected = "held before the sink\r\n";
  for (std::size_t i = 0; expected.size() < 3 * OutputLines::kSinkBuffer; ++i) {
    const std::string line(i % 250, static_cast<char>('a' + i % 26));
    lines.AppendPadded(i % 3, line);
    expected += std::string(i % 3, ' ') + line + "\r\n";
  }
  EXPECT_GE(sink.takes.size(), 2u);
  for (const std::string& take : sink.takes) {
    EXPECT_LE(take.size(), OutputLines::kSinkBuffer);
    EXPECT_TRUE(take.ends_with("\r\n")) << "only whole lines";
  }
  EXPECT_LE(lines.Capacity(), 3 * OutputLines::kSinkBuffer) << "the buffer stays its size";
  lines.Flush();
  EXPECT_TRUE(lines.empty());
  std::string taken;
  for (const std::string& take : sink.takes) taken += take;
  EXPECT_TRUE(taken == expected);
}

// A scan that ends without its output, after some of it was written, leaves the
// old file whole and nothing beside it.
TEST(StreamedOutput, AScanThatEndsWithoutItsOutputKeepsTheOldFile) {
  struct Case {
    const char* comment;
    bool raises;
  };
  for (const Case c : {Case{"refused once decoded", false}, Case{"out of memory", true}}) {
    SCOPED_TRACE(c.comment);
    TempDir dir;
    WriteFile(dir / "out.txt", "old");
    const auto scan = [&](LineSink& sink) {
      sink.Take(std::string(100'000, 'x'));
      if (c.raises) throw std::bad_alloc();
      return false;
    };
    if (c.raises) {
      EXPECT_THROW(SaveOutput(dir / "out.txt", scan), std::bad_alloc);
    } else {
      EXPECT_FALSE(SaveOutput(dir / "out.txt", scan));
    }
    EXPECT_EQ(ReadFile(dir / "out.txt"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(StreamedOutput, AScanWritesItsPiecesIntoOneFile) {
  TempDir dir;
  WriteFile(dir / "out.txt", "old");
  EXPECT_TRUE(SaveOutput(dir / "out.txt", [](LineSink& sink) {
    sink.Take("a\r\n");
    sink.Take("b\r\n");
    return true;
  }));
  EXPECT_EQ(ReadFile(dir / "out.txt"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace plaindoc::testing
