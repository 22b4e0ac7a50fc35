// Once stats are known to come from the cache, the walk never waits for a helper that is still
// spelling or statting the current search's lookup: it makes the search itself and goes on
// with the lookups after it. Before any stat has told the pace, it waits.
#include "dos/ahead/stat_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dos/host/host_file.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A speller that holds the first lookup it is given until it is let go.
class HeldSpeller {
 public:
  explicit HeldSpeller(std::string host_path) : host_path_(std::move(host_path)) {}

  bool Spell(dos::QueuedLookup& lookup, dos::SpeltName&) {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return let_go_; });
    lookup.host_path = host_path_;
    return true;
  }
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  // Lets go at once, or after `delay` unless it was let go before.
  void LetGo(std::chrono::seconds delay = std::chrono::seconds(0)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, delay, [this] { return let_go_; });
    let_go_ = true;
    changed_.notify_all();
  }
  bool LetGoYet() {
    const std::lock_guard lock(mutex_);
    return let_go_;
  }

 private:
  const std::string host_path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool let_go_ = false;
};

// A speller that holds each lookup until `wanted` threads are inside it at once, or 10 s
// have passed.
class GatheringSpeller {
 public:
  GatheringSpeller(std::string host_path, size_t wanted)
      : host_path_(std::move(host_path)), wanted_(wanted) {}

  bool Spell(dos::QueuedLookup& lookup, dos::SpeltName&) {
    std::unique_lock lock(mutex_);
    most_inside_ = std::max(most_inside_, ++inside_);
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return most_inside_ >= wanted_; });
    --inside_;
    lookup.host_path = host_path_;
    return true;
  }
  // The most threads that were inside at once, after waiting up to 10 s for `wanted` of them.
  size_t MostInsideAtOnce() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return most_inside_ >= wanted_; });
    return most_inside_;
  }

 private:
  const std::string host_path_;
  const size_t wanted_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t inside_ = 0;
  size_t most_inside_ = 0;
};

// Every stat takes no time at all: the pace is that of a cache once a batch is statted.
std::chrono::steady_clock::time_point StoppedClock() {
  return std::chrono::steady_clock::time_point();
}

// One helper and the walk, the helper spelling through `speller`, stats timed by the stopped
// clock.
std::unique_ptr<dos::StatAhead> AheadSpellingThrough(HeldSpeller& speller) {
  return std::make_unique<dos::StatAhead>(
      2, /*adapt=*/false,
      [&speller](dos::QueuedLookup& lookup, dos::SpeltName& name) {
        return speller.Spell(lookup, name);
      },
      StoppedClock);
}

// Queues one lookup of a host path already spelt, and searches it: whether the walk took a stat.
bool QueueAndAnswer(dos::StatAhead& ahead, const std::string& search_path,
                    const std::string& host_path, dos::HostStat& answer) {
  const auto chunk = ahead.NewChunk(1);
  if (chunk.size() != 1) return false;
  chunk[0]->search_path = search_path;
  chunk[0]->host_path = host_path;
  ahead.QueueChunk();
  ahead.Searching(search_path);
  return ahead.Answer(host_path, answer);
}

// Queues one lookup that the speller must spell, and waits until a helper holds it.
void QueueHeldLookup(dos::StatAhead& ahead, HeldSpeller& speller) {
  const auto chunk = ahead.NewChunk(1);
  ASSERT_EQ(chunk.size(), 1U);
  chunk[0]->search_path = "F:\\HELD.LST";
  chunk[0]->host_path.clear();  // the helper spells it
  ahead.QueueChunk();
  speller.WaitUntilEntered();
}

TEST(StatAheadTest, TheWalkSearchesItselfWhileAHelperHoldsTheLookup) {
  TempDir root;
  const std::string first_path = root.Write("first.lst", "").string();
  const std::string held_path = root.Write("held.lst", "x").string();
  const std::string later_path = root.Write("later.lst", "xy").string();
  HeldSpeller speller(held_path);
  const std::unique_ptr<dos::StatAhead> owned = AheadSpellingThrough(speller);
  dos::StatAhead& ahead = *owned;
  // Let go in any case, so that a walk that does wait is seen to, and the test ends.
  std::thread watchdog([&] { speller.LetGo(std::chrono::seconds(10)); });

  // First lookups, by the walk or a helper, tell the pace: the first of each thread in the
  // directory opens it, and tells nothing. Once the pace is told, the walk may pass a helper
  // still at one of them.
  dos::HostStat answer;
  for (int lookup = 0; lookup < 3; ++lookup) {
    static_cast<void>(QueueAndAnswer(ahead, "F:\\FIRST.LST", first_path, answer));
  }
  const uint64_t answered_before = ahead.Answered();

  QueueHeldLookup(ahead, speller);

  ahead.Searching("F:\\HELD.LST");
  EXPECT_FALSE(ahead.WholeAnswer().has_value());
  EXPECT_FALSE(speller.LetGoYet()) << "the walk waited for the helper";
  EXPECT_FALSE(ahead.Answer(held_path, answer)) << "a search made without its entry takes it";

  // The next chunk comes while the helper still holds the entry left to it, and is answered.
  ASSERT_TRUE(QueueAndAnswer(ahead, "F:\\LATER.LST", later_path, answer));
  EXPECT_TRUE(answer.ok());
  EXPECT_EQ(answer.info.size, 2u);
  EXPECT_EQ(ahead.Answered(), answered_before + 1);
  speller.LetGo();
  ahead.Stop();
  watchdog.join();
}

TEST(StatAheadTest, TheWalkWaitsForTheHelperBeforeAnyStatHasToldThePace) {
  TempDir root;
  const std::string held_path = root.Write("held.lst", "x").string();
  HeldSpeller speller(held_path);
  const std::unique_ptr<dos::StatAhead> owned = AheadSpellingThrough(speller);
  dos::StatAhead& ahead = *owned;
  std::thread letting_go([&] { speller.LetGo(std::chrono::seconds(1)); });
  QueueHeldLookup(ahead, speller);

  ahead.Searching("F:\\HELD.LST");
  dos::HostStat answer;
  ASSERT_TRUE(ahead.Answer(held_path, answer)) << "the walk went on without the helper";
  EXPECT_TRUE(speller.LetGoYet());
  EXPECT_EQ(answer.info.size, 1u);
  ahead.Stop();
  letting_go.join();
}

// A clock a second later at every reading: every stat is as slow as a network share's.
std::chrono::steady_clock::time_point TickingClock() {
  static std::atomic<int64_t> seconds{0};
  return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.fetch_add(1)));
}

// Helpers asleep from the chunk before are all woken for a new one: on a cache each by the one
// before it, on a slow disk by the walk at once. Held inside the speller, every one of them
// must come to it at once.
TEST(StatAheadTest, EverySleepingHelperIsWokenForANewChunk) {
  struct Case {
    const char* what;
    dos::StatAhead::Clock clock;
  } const cases[] = {
      {"stats from the cache", StoppedClock},
      {"stats from a slow disk", TickingClock},
  };
  for (const Case& c : cases) {
    TempDir root;
    const std::string path = root.Write("area.lst", "x").string();
    constexpr unsigned kHelpers = 4;
    GatheringSpeller speller(path, kHelpers);
    dos::StatAhead ahead(
        kHelpers + 1, /*adapt=*/false,
        [&speller](dos::QueuedLookup& lookup, dos::SpeltName& name) {
          return speller.Spell(lookup, name);
        },
        c.clock);
    // Batches for every helper and the walk, however large the pace makes them.
    constexpr size_t kLookups = 2 * (kHelpers + 1) * 32;
    const auto queue = [&](bool spelt) {
      const auto chunk = ahead.NewChunk(kLookups);
      ASSERT_EQ(chunk.size(), kLookups);
      for (size_t i = 0; i < kLookups; ++i) {
        chunk[i]->search_path = "F:\\A" + std::to_string(i) + ".LST";
        chunk[i]->host_path = spelt ? path : std::string();
      }
      ahead.QueueChunk();
    };

    // The helpers start for a first chunk, spelt already, and go to sleep when it is done (the
    // walk may take some lookups itself, or pass a helper still at one).
    queue(true);
    dos::HostStat answer;
    for (size_t i = 0; i < kLookups; ++i) {
      ahead.Searching("F:\\A" + std::to_string(i) + ".LST");
      ahead.Answer(path, answer);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    queue(false);
    EXPECT_EQ(speller.MostInsideAtOnce(), kHelpers) << c.what;
    ahead.Stop();
  }
}

// A width beyond the machine's own starts no more helpers while stats come from the cache,
// and all of them once the disk turns out slow, however much work waits.
TEST(StatAheadTest, FromTheCacheNoMoreHelpersStartThanTheLimit) {
  const struct {
    const char* what;
    dos::StatAhead::Clock clock;
    size_t helpers;
  } cases[] = {
      {"stats from the cache", StoppedClock, 1},
      {"stats from a slow disk", TickingClock, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const std::string path = root.Write("area.lst", "x").string();
    dos::StatAhead ahead(
        6, /*adapt=*/false,
        [&path](dos::QueuedLookup& lookup, dos::SpeltName&) {
          // Slow enough that the work of a chunk waits for every helper wanted.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          lookup.host_path = path;
          return true;
        },
        c.clock);
    ahead.LimitWhileCached(2);
    // A first chunk, spelt already, tells the pace: each thread's first stat opens the
    // directory, the others do not.
    constexpr size_t kFirst = 8;
    const auto first = ahead.NewChunk(kFirst);
    ASSERT_EQ(first.size(), kFirst);
    for (size_t i = 0; i < kFirst; ++i) {
      first[i]->search_path = "F:\\A" + std::to_string(i) + ".LST";
      first[i]->host_path = path;
    }
    ahead.QueueChunk();
    dos::HostStat answer;
    for (size_t i = 0; i < kFirst; ++i) {
      ahead.Searching("F:\\A" + std::to_string(i) + ".LST");
      static_cast<void>(ahead.Answer(path, answer));
    }
    constexpr size_t kSecond = 2 * 6 * 32;
    const auto second = ahead.NewChunk(kSecond);
    ASSERT_EQ(second.size(), kSecond);
    for (size_t i = 0; i < kSecond; ++i) {
      second[i]->search_path = "F:\\B" + std::to_string(i) + ".LST";
      second[i]->host_path.clear();
    }
    ahead.QueueChunk();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ahead.Helpers() < c.helpers && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Time for a helper too many to start, were one to.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ahead.Helpers(), c.helpers);
    ahead.Stop();
  }
}

// A file whose bytes are their own offsets, open for reading, and closed at the end.
class NumberedFile {
 public:
  NumberedFile(TempDir& root, const std::string& name) {
    std::string bytes(4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    const dos::DosResult<dos::HostDescriptor> opened =
        dos::OpenHostFile(root.Write(name, bytes).string(), dos::OpenMode::kRead);
    EXPECT_TRUE(opened.ok());
    if (opened.ok()) descriptor_ = opened.value();
  }
  ~NumberedFile() { static_cast<void>(dos::CloseHostFile(descriptor_)); }
  NumberedFile(const NumberedFile&) = delete;
  NumberedFile& operator=(const NumberedFile&) = delete;

  dos::HostDescriptor descriptor() const { return descriptor_; }
  static bool Holds(const std::vector<uint8_t>& read, int64_t offset) {
    for (size_t i = 0; i < read.size(); ++i) {
      if (read[i] != static_cast<uint8_t>((offset + static_cast<int64_t>(i)) % 251)) return false;
    }
    return true;
  }

 private:
  dos::HostDescriptor descriptor_ = -1;
};

// Lookahead with one helper started by a first chunk, which the walk takes.
void StartOneHelper(dos::StatAhead& ahead, const std::string& path) {
  dos::HostStat answer;
  static_cast<void>(QueueAndAnswer(ahead, "F:\\FIRST.LST", path, answer));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ahead.Helpers() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(ahead.Helpers(), 1U);
}

// Queues the read of `into` at `offset` and takes it, until a helper (not the walk) made it;
// at most 10 s. What the last read taken found.
std::optional<dos::DosResult<size_t>> ReadByTheHelper(dos::StatAhead& ahead,
                                                      dos::HostDescriptor file, int64_t offset,
                                                      std::vector<uint8_t>& into) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::optional<dos::DosResult<size_t>> read;
  while (!read && std::chrono::steady_clock::now() < deadline) {
    ahead.QueueRead(file, offset, into);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    read = ahead.TakeRead(file, offset, into);
  }
  return read;
}

TEST(StatAheadTest, AReadAheadGoesOnlyToTheReadItWasQueuedFor) {
  TempDir root;
  const std::string path = root.Write("first.lst", "").string();
  NumberedFile file(root, "FAREA.DAT");
  NumberedFile other(root, "OTHER.DAT");
  dos::StatAhead ahead(
      2, /*adapt=*/false, [](dos::QueuedLookup&, dos::SpeltName&) { return false; }, StoppedClock);

  std::vector<uint8_t> bytes(300);
  StartOneHelper(ahead, path);
  // The very read queued: the helper's bytes and count.
  const std::optional<dos::DosResult<size_t>> read =
      ReadByTheHelper(ahead, file.descriptor(), 100, bytes);
  ASSERT_TRUE(read.has_value()) << "no helper came to a read in 10 s";
  ASSERT_TRUE(read->ok());
  EXPECT_EQ(read->value(), bytes.size());
  EXPECT_TRUE(NumberedFile::Holds(bytes, 100));
  // Taken once: asked again, it is the walk's to read.
  EXPECT_FALSE(ahead.TakeRead(file.descriptor(), 100, bytes).has_value());

  // A read of the file asked otherwise than queued (another offset, another size, other bytes)
  // takes nothing, and ends the one queued.
  std::vector<uint8_t> elsewhere(300);
  const struct {
    const char* what;
    int64_t offset;
    std::span<uint8_t> into;
  } others[] = {{"offset", 101, bytes},
                {"size", 100, std::span<uint8_t>(bytes).first(299)},
                {"bytes", 100, elsewhere}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.what);
    ahead.QueueRead(file.descriptor(), 100, bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(ahead.TakeRead(file.descriptor(), o.offset, o.into).has_value());
    EXPECT_FALSE(ahead.TakeRead(file.descriptor(), 100, bytes).has_value());
  }

  // A read of another file leaves the one queued, which the helper made first; the file's
  // close ends it.
  std::vector<uint8_t> first(64);
  ahead.QueueRead(file.descriptor(), 0, first);
  std::vector<uint8_t> second(64);
  const std::optional<dos::DosResult<size_t>> of_other =
      ReadByTheHelper(ahead, other.descriptor(), 128, second);
  ASSERT_TRUE(of_other.has_value());
  EXPECT_TRUE(NumberedFile::Holds(second, 128));
  const std::optional<dos::DosResult<size_t>> left = ahead.TakeRead(file.descriptor(), 0, first);
  ASSERT_TRUE(left.has_value());
  EXPECT_TRUE(NumberedFile::Holds(first, 0));
  ahead.QueueRead(file.descriptor(), 64, first);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ahead.SettleReads(file.descriptor());
  EXPECT_FALSE(ahead.TakeRead(file.descriptor(), 64, first).has_value());

  ahead.Stop();
}

// A read queued while the one helper sleeps wakes it; one queued while it is at a lookup waits
// for it, unwoken. Either way the helper makes the read, not the walk.
TEST(StatAheadTest, AReadQueuedIsMadeByAHelperAsleepOrAtWork) {
  TempDir root;
  NumberedFile file(root, "FAREA.DAT");
  for (const bool asleep : {true, false}) {
    SCOPED_TRACE(asleep ? "asleep" : "at work");
    HeldSpeller speller(root.Write("held.lst", "").string());
    const std::unique_ptr<dos::StatAhead> ahead = AheadSpellingThrough(speller);
    QueueHeldLookup(*ahead, speller);
    if (asleep) {
      speller.LetGo();
      // Long past its wait awake.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::vector<uint8_t> bytes(300);
    ahead->QueueRead(file.descriptor(), 100, bytes);
    if (!asleep) speller.LetGo();
    // Taken sooner, a read the helper has not come to is the walk's.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::optional<dos::DosResult<size_t>> read =
        ahead->TakeRead(file.descriptor(), 100, bytes);
    ASSERT_TRUE(read.has_value()) << "the helper did not make the read within a second";
    ASSERT_TRUE(read->ok());
    EXPECT_TRUE(NumberedFile::Holds(bytes, 100));
    ahead->Stop();
  }
}

}  // namespace
