/*
 * Checks that EventRecorder notices an output that stops accepting data, and keeps its events in
 * memory all the same. Events reach it as prefixed lines in the engine's log; Collect turns those
 * logged since the last call into timed lines, and Finish ends the run. One failing stream refuses
 * characters at once, the other not until its buffer is flushed.
 */
#include "app/EventRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"

namespace app {
namespace {

// A disk that fills up after `room` characters.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  std::string written;

 protected:
  // The buffer has no put area, so every character written arrives here and room_ is exact.
  // Returning eof makes the stream report a failure.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (written.size() >= room_) return traits_type::eof();
    written.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t room_;
};

void LogEvent(const std::string& name) {
  engine::Debug::Log(std::string(EventRecorder::kEventLinePrefix) + name);
}

TEST(EventRecorderTest, AFailedWriteIsToldAndNothingMoreIsWritten) {
  engine::Debug::SetLogEnabled(true);
  // "1.00 a" with its newline takes 7 of the 12 characters, so the next line cannot fit.
  FillingBuffer disk(12);
  std::ostream out(&disk);
  EventRecorder recorder;
  recorder.SetOutput(&out);
  LogEvent("a");
  recorder.Collect(1.0);
  EXPECT_FALSE(recorder.outputFailed());
  LogEvent("too_long_for_the_disk");
  LogEvent("b");
  recorder.Collect(2.0);
  recorder.Finish();
  EXPECT_TRUE(recorder.outputFailed());
  EXPECT_EQ(recorder.lines(),
            (std::vector<std::string>{"1.00 a", "2.00 too_long_for_the_disk", "2.00 b"}))
      << "the run keeps every event in memory";
  EXPECT_EQ(disk.written.rfind("1.00 a\n", 0), 0u);
  EXPECT_EQ(disk.written.find("2.00 b"), std::string::npos) << disk.written;
}

TEST(EventRecorderTest, AFailureThatShowsOnlyAtTheFlushIsToldToo) {
  engine::Debug::SetLogEnabled(true);
  // On Linux this device opens normally but fails each write as if the disk were full.
  std::ofstream full("/dev/full");
  ASSERT_TRUE(full.is_open());
  EventRecorder recorder;
  recorder.SetOutput(&full);
  LogEvent("a");
  recorder.Collect(0.5);
  EXPECT_FALSE(recorder.outputFailed()) << "still in the buffer";
  recorder.Finish();
  EXPECT_TRUE(recorder.outputFailed());
}

}  // namespace
}  // namespace app
