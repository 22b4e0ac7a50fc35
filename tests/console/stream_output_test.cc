// The plain stream as it reaches a descriptor: every byte, in order, however the descriptor
// takes them, and on every way the console ends.
#include "console/stream_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "tests/support/output_file.h"

namespace {

using console::Console;
using console::StreamOutput;

// Collects everything written to a pipe on a thread of its own. A slow reader keeps the pipe
// full, so that writes have to wait for it.
class PipeReader {
 public:
  enum Pace { kFast, kSlow };
  explicit PipeReader(Pace pace = kFast) {
    if (pipe(fds_) != 0) ADD_FAILURE() << "pipe failed";
    reader_ = std::thread([this, pace] {
      char chunk[4096];
      const std::size_t chunk_size = pace == kSlow ? 512 : sizeof chunk;
      for (;;) {
        if (pace == kSlow) std::this_thread::sleep_for(std::chrono::microseconds(20));
        const ssize_t got = read(fds_[0], chunk, chunk_size);
        if (got > 0) {
          bytes_.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          return;
        }
      }
    });
  }
  ~PipeReader() {
    CloseWriteEnd();
    if (reader_.joinable()) reader_.join();
    close(fds_[0]);
  }
  int write_fd() const { return fds_[1]; }
  void CloseWriteEnd() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  // Everything written, once the write end is closed.
  const std::string& Finish() {
    CloseWriteEnd();
    reader_.join();
    return bytes_;
  }

 private:
  int fds_[2] = {-1, -1};
  std::thread reader_;
  std::string bytes_;
};

std::string NumberedLine(int number) {
  return "line " + std::to_string(number);
}

// Far more than one buffer, so the output goes out in several blocks.
constexpr int kManyLines = 40000;

std::string ExpectedManyLines() {
  std::string expected;
  for (int line = 0; line < kManyLines; ++line) expected += NumberedLine(line) + "\r\n";
  return expected;
}

void PrintManyLines(Console& console) {
  for (int line = 0; line < kManyLines; ++line) {
    console.Print(NumberedLine(line));
    console.EndLine();
  }
}

TEST(StreamOutputTest, LongOutputArrivesWholeAndInOrder) {
  PipeReader pipe_reader;
  {
    Console console(std::make_unique<StreamOutput>(pipe_reader.write_fd()));
    PrintManyLines(console);
    console.Flush();
  }
  EXPECT_EQ(pipe_reader.Finish(), ExpectedManyLines());
}

// Does nothing: the signal is there only to interrupt writes that wait for the reader.
extern "C" void InterruptOnly(int) {}

// A signal that arrives while a write waits for the reader makes the write return early
// (a partial count or EINTR); the stream must carry on from where it stopped.
TEST(StreamOutputTest, InterruptedWritesLoseNothing) {
  struct sigaction handler {};
  handler.sa_handler = InterruptOnly;
  sigemptyset(&handler.sa_mask);
  handler.sa_flags = 0;  // no SA_RESTART, so blocked writes are interrupted
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGALRM, &handler, &previous), 0);
  itimerval every_millisecond{{0, 1000}, {0, 1000}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every_millisecond, nullptr), 0);

  PipeReader pipe_reader(PipeReader::kSlow);
  {
    Console console(std::make_unique<StreamOutput>(pipe_reader.write_fd()));
    PrintManyLines(console);
    console.Flush();
  }
  const std::string received = pipe_reader.Finish();

  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ(received, ExpectedManyLines());
}

TEST(StreamOutputTest, DestroyingConsoleWritesOutWhatIsBuffered) {
  testing_support::OutputFile file;
  {
    Console console(std::make_unique<StreamOutput>(file.fd()));
    console.Print("Number of Index Areas to Revise:");
    console.PrintInteger(2);
    console.EndLine();
    EXPECT_EQ(file.Contents(), "") << "the stream is buffered";
  }
  EXPECT_EQ(file.Contents(), "Number of Index Areas to Revise: 2 \r\n");
}

TEST(StreamOutputTest, RepeatedFlushesWriteEachByteOnce) {
  testing_support::OutputFile file;
  {
    Console console(std::make_unique<StreamOutput>(file.fd()));
    console.Print("one");
    console.Flush();
    console.Flush();
    console.EndLine();
    console.Flush();
  }
  EXPECT_EQ(file.Contents(), "one\r\n");
}

// Pieces that fill the buffer exactly, overflow it by one byte, or are as large as it or larger,
// after bytes already held: each arrives whole, in order, as the plain stream hands it over.
struct PieceCase {
  const char* name;
  std::vector<std::size_t> sizes;
};

class StreamOutputPieceTest : public testing::TestWithParam<PieceCase> {};

TEST_P(StreamOutputPieceTest, EveryPieceArrivesWholeAndInOrder) {
  testing_support::OutputFile file;
  std::string expected;
  {
    StreamOutput output(file.fd());
    char mark = 'a';
    for (const std::size_t size : GetParam().sizes) {
      const std::string piece(size, mark);
      mark = mark == 'z' ? 'a' : static_cast<char>(mark + 1);
      output.Append(piece);
      expected += piece;
      EXPECT_TRUE(expected.starts_with(file.Contents())) << "written out of order";
    }
    output.Flush();
    EXPECT_EQ(output.Error(), 0);
  }
  EXPECT_EQ(file.Contents(), expected);
}

constexpr std::size_t kBuffer = StreamOutput::kBufferSize;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, StreamOutputPieceTest,
    testing::Values(PieceCase{"FillsBufferExactly", {kBuffer - 3, 3, 1}},
                    PieceCase{"OneByteOverTheRoom", {kBuffer - 3, 4, 2}},
                    PieceCase{"WholeBufferAlone", {kBuffer, 1}},
                    PieceCase{"WholeBufferAfterHeldBytes", {5, kBuffer, 6}},
                    PieceCase{"LargerThanBufferAfterHeldBytes", {7, kBuffer + 1, 8}},
                    PieceCase{"ManyShortPieces", std::vector<std::size_t>(30000, 7)},
                    PieceCase{"EmptyPieces", {0, 2, 0, kBuffer - 2, 0, 1}}),
    [](const testing::TestParamInfo<PieceCase>& param_info) {
      return std::string(param_info.param.name);
    });

// The process console on a pipe whose reader has gone, SIGPIPE ignored as the program does:
// the run goes on and ends normally.
TEST(StreamOutputTest, ProcessConsoleSurvivesClosedPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[1]);
    signal(SIGPIPE, SIG_IGN);
    {
      auto console = console::MakeProcessConsole();
      PrintManyLines(*console);
      console->Flush();
    }
    _exit(7);
  }
  close(fds[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
