/*
 * Feeds whole inputs to FileConversion, from a file and from a pipe, and compares the lines that
 * come out. The helper calls Read first, and only when that accepts the input does it call Scan
 * and copy the lines. One test walks along the size bounds, with a plain Engine supplying the
 * expected lines; the other keeps one conversion for several inputs, to see that nothing of a
 * larger one remains.
 */
#include "batch/file_conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "batch/fixed_line_length_host.h"
#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

// `bytes` read by `conversion` as a file, or as a stream through a pipe; the lines'
// bytes when it was taken, nothing when it was refused.
std::optional<std::string> ReadAndScan(FileConversion& conversion, const std::string& bytes,
                                       bool stream) {
  bool taken = false;
  if (stream) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
    // A pipe holds a limited number of bytes, so writing a large input here before reading it
    // would block for good; a second thread writes while this one reads.
    std::thread writer([&] {
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::write(ends[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // the reader stopped: a refusal reads no further
        done += static_cast<std::size_t>(n);
      }
      ::close(ends[1]);
    });
    {
      InputFile input = InputFile::FromDescriptor(ends[0]);
      taken = conversion.Read(input);
    }
    ::close(ends[0]);
    writer.join();
  } else {
    TempDir dir;
    WriteFile(dir / "in.htm", bytes);
    InputFile input(dir / "in.htm");
    taken = conversion.Read(input);
  }
  if (!taken) return std::nullopt;
  EXPECT_EQ(conversion.Size(), static_cast<std::int32_t>(bytes.size()));
  EXPECT_TRUE(conversion.Scan());
  // Copied, because the bytes belong to the conversion and the next input read into it replaces
  // them.
  return std::string(conversion.Lines().Bytes());
}

// Words and spaces of `size` bytes, so that a cut in the wrong place shows.
std::string Words(std::size_t size) {
  std::string text;
  // The letters repeat every 26 bytes and the spaces every 7, so the pattern as a whole repeats
  // only after 182.
  for (std::size_t i = 0; text.size() < size; ++i) text += i % 7 == 6 ? ' ' : char('a' + i % 26);
  text.resize(size);
  return text;
}

TEST(FileConversion, TakesInputsUpToTheLargestOfItsModeAndNoMore) {
  struct Case {
    const char* comment;
    EngineOptions options;
    std::size_t size;
    bool taken;
  };
  constexpr std::size_t kStreamRead = 64 << 10;  // a stream's buffer grows past its first read
  const Case cases[] = {
      {"a bound of its own", {.largest_input = 10}, 10, true},
      {"one byte more", {.largest_input = 10}, 11, false},
      {"a stream's growing buffer", {.largest_input = 3 * kStreamRead}, 3 * kStreamRead, true},
      {"one byte more", {.largest_input = 3 * kStreamRead}, 3 * kStreamRead + 1, false},
      {"the 8-bit mode's bound", {}, MaxFileSize, true},
      {"one byte more", {}, MaxFileSize + 1, false},
      {"the UTF-8 mode's, far above it", {.mode = TextMode::kUtf8}, 2 * MaxFileSize, true},
  };
  for (const Case& c : cases) {
    for (const bool stream : {false, true}) {
      SCOPED_TRACE(std::string(c.comment) + (stream ? ", a stream" : ", a file"));
      FixedLineLengthHost host(40);
      FileConversion conversion(host, c.options);
      const std::string bytes = Words(c.size);
      const std::optional<std::string> lines = ReadAndScan(conversion, bytes, stream);
      ASSERT_EQ(lines.has_value(), c.taken);
      if (!c.taken) continue;
      // An engine given the same bytes in one piece sets the expected result, so the wrapping
      // rules need not be repeated here.
      Engine engine(host, c.options);
      ASSERT_TRUE(engine.Load(bytes) && engine.Scan());
      EXPECT_EQ(*lines, engine.Lines().Bytes());
    }
  }
}

TEST(FileConversion, ASmallFileAfterALargeOneGivesOnlyItsOwnLines) {
  FixedLineLengthHost host(40);
  FileConversion conversion(host, {.mode = TextMode::kUtf8});
  for (const bool stream : {false, true}) {
    // 300,000 bytes, then 8: anything left in a reused buffer would show after "small".
    ASSERT_TRUE(ReadAndScan(conversion, Words(300'000), stream));
    EXPECT_EQ(ReadAndScan(conversion, "<p>small", stream), "small\r\n");
  }
}

}  // namespace
}  // namespace plaindoc::testing
