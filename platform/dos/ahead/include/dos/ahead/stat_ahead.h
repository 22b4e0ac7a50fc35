// Stats of host paths taken ahead of the walk on a small pool of threads, answered strictly in
// the order they were queued: the walk asks for each when it comes to it and takes the stat
// taken for it, so only the moment of the system call moves. The same threads read the
// listings of directories the walk is about to resolve names in, and the bytes of a file the
// walk is about to read.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/ahead/listing_source.h"
#include "dos/directory_listing.h"
#include "dos/dos_error.h"
#include "dos/dos_name.h"
#include "dos/entry_rule.h"
#include "dos/host/host_file.h"
#include "dos/host/host_stat.h"
#include "dos/host/host_thread.h"

namespace dos {

// What one processor writes is kept off the lines another reads at every lookup.
constexpr size_t kCacheLine = 64;

// A host directory that a path's directories were found to be, kept by the resolver until it
// forgets them. A lookup ahead of the walk resolves names in one by its host path and listing,
// which nothing changes while a lookup ahead may read them: every lookup is dropped first.
struct KeptDirectory {
  std::string host_path;
  bool exact = false;  // every component found under exactly its own name
  // Open while names in it are statted by the names its listing spells (not exact ones: they
  // are statted as written), for the first few hundred directories.
  HostDirectory descriptor;
  bool descriptor_tried = false;              // opened, or refused by the host
  const DirectoryListing* listing = nullptr;  // its listing once one is read
  // The walk's alone: lookups ahead never touch it. Changed at every name the walk finds here,
  // it lies on a line apart from what the helpers read.
  alignas(kCacheLine) ListingPlace walk_place;
};

// One search to come, and the host path its lookup will stat first, or how the speller finds
// it: by its kept directory's listing, or as the path is written. A search without any
// is queued too, so that the walk keeps its place; nothing is statted for it.
struct QueuedLookup {
  std::string search_path;
  std::string host_path;
  // The resolver keeps it until it forgets its directories, and drops every lookup first.
  const KeptDirectory* directory = nullptr;
  bool as_written = false;
};

// A lookup taken ahead whose answer the walk may take whole.
struct AnswerAhead {
  const QueuedLookup* lookup = nullptr;
  const SpeltName* name = nullptr;
  const HostStat* stat = nullptr;
};

class StatAhead : public ListingSource {
 public:
  // Puts into the lookup's host path the one its search path names (and what the search
  // reports of it into the name, when it can tell); false when there is none. Called on any
  // thread, so it must read nothing that changes.
  using Speller = std::function<bool(QueuedLookup&, SpeltName&)>;
  // What the stats are timed by.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // At most `in_flight` stats at once: the walk's own thread and in_flight - 1 helpers, started
  // when there is work for them. With `adapt`, more helpers are taken once stats turn out slow:
  // a few more for names the system has not cached, many for a network share, where waiting
  // threads cost nothing but their stacks.
  StatAhead(
      unsigned in_flight, bool adapt, Speller spell,
      Clock clock = [] { return std::chrono::steady_clock::now(); });
  ~StatAhead() override;
  StatAhead(const StatAhead&) = delete;
  StatAhead& operator=(const StatAhead&) = delete;

  // At most `in_flight` stats at once while they come from the cache, or before a batch has
  // told the pace: there the helpers are bound by the processors, and more of them only queue
  // on the kernel's locks and the walk's. A slower disk is given the width set.
  void LimitWhileCached(unsigned in_flight) { cached_in_flight_ = std::max(in_flight, 1U); }

  // The lookups of a chunk to come, to be filled in the order the walk will stat them and then
  // queued by QueueChunk, after the chunks queued before; of those, the ones more than a few
  // chunks back are dropped. A lookup without a host path is spelt on the thread that stats it.
  // Their texts keep the room of earlier chunks. None when every stat is made by the walk
  // itself.
  std::span<QueuedLookup* const> NewChunk(size_t count);
  void QueueChunk();
  // The walk begins the search of `search_path`: the lookups queued before its own are dropped
  // (the walk passed them over).
  void Searching(std::string_view search_path);
  // The stat taken for `host_path` when it is the current search's queued lookup: waits for it
  // (or takes it now, when no helper has), except on a disk known to answer from its cache,
  // where a lookup a helper is still at is left to it. Nothing otherwise: the caller stats it
  // itself.
  bool Answer(const std::string& host_path, HostStat& answer);
  // The current search's queued lookup, statted without failure and with its name spelt, when
  // there is one: the walk either takes it whole (TakeAnswer) or goes on to Answer.
  std::optional<AnswerAhead> WholeAnswer();
  // Takes the lookup WholeAnswer gave as the current search's answer.
  void TakeAnswer();
  // Has a helper read the listing of `host_directory`, which a lookup to come will read: the
  // walk takes it with TakeListing when it gets there. Once for each directory.
  void QueueListing(const std::string& host_directory);
  bool TakeListing(const std::string& host_directory, std::optional<DirectoryListing>& listing,
                   HostError& error) override;
  // Has a helper read the bytes of `file` at `offset` into `into`, when one is running: the walk
  // takes them with TakeRead. Until then nothing but that helper touches `into`.
  void QueueRead(HostDescriptor file, int64_t offset, std::span<uint8_t> into);
  // What the read of exactly these bytes that a helper made found; nothing when none was
  // queued or no helper came to it. Either way no helper touches a read of `file` afterwards.
  std::optional<DosResult<size_t>> TakeRead(HostDescriptor file, int64_t offset,
                                            std::span<uint8_t> into);
  // No helper touches a read of `file` once this returns: it is about to be closed.
  void SettleReads(HostDescriptor file) { static_cast<void>(TakeRead(file, 0, {})); }
  // Drops every lookup and listing queued: no helper touches one of them after it returns.
  void Drop();
  // Ends the helpers; they are all gone when it returns. Nothing is queued after it.
  void Stop();
  // How many stats the walk took from here.
  uint64_t Answered() const { return answered_; }
  // How many helper threads have started.
  size_t Helpers() const { return helper_count_.load(std::memory_order_relaxed); }
  // How many listings the walk took from here, read by a helper or by itself.
  uint64_t ListingsTaken() const { return listings_taken_; }

 private:
  struct Entry {
    QueuedLookup lookup;
    bool spelt = false;  // a host path to stat was found
    SpeltName name;
    HostStat answer;
  };
  // The front batch's next entry, statted, when it is the current search's; else nothing. Once
  // stats are known to come from the cache, nothing too while a helper is still at it: the
  // search is made without it.
  Entry* CurrentEntry();
  // Moves past the current entry, which answered the search.
  void Advance();
  // Moves past the current entry, answered or not: the search is made without it.
  void Pass();
  // A piece of work that a helper or the walk takes, whichever comes first.
  struct Job {
    bool claimed = false;  // guarded by mutex_
    std::atomic<bool> done{false};
  };
  struct Batch : Job {
    std::vector<Entry> entries;
    // How many entries, from the first, are statted: each is read once it is counted here.
    std::atomic<size_t> statted{0};
    // The walk's alone, on a line apart from what the helper statting the batch writes.
    alignas(kCacheLine) size_t next = 0;  // the first entry the walk has not taken or passed
    uint64_t chunk = 0;                   // which chunk it came from
  };
  struct ListingJob : Job {
    std::string host_directory;
    std::optional<DirectoryListing> listing;
    HostError error = kHostOk;
  };
  struct ReadJob : Job {
    HostDescriptor file = 0;
    int64_t offset = 0;
    std::span<uint8_t> into;
    std::optional<DosResult<size_t>> read;
  };

  void Work();
  // Waits awake a little for more work to be queued, `lock` let go meanwhile: whether it came.
  bool AwaitWorkAwake(std::unique_lock<std::mutex>& lock);
  // Takes the first job of `unclaimed`, `lock` held, does `task` on it with the lock let go,
  // and tells a walk that waits for it that it is done.
  template <typename Kind, typename Task>
  void DoFirst(std::deque<Kind*>& unclaimed, std::unique_lock<std::mutex>& lock, Task task);
  // Puts `job` where the helpers take it, unless they are stopping: whether it was.
  template <typename Kind>
  bool Offer(Kind* job, std::deque<Kind*>& unclaimed);
  // Whether a job waits for a helper.
  bool WorkWaits() const;  // with mutex_ held
  // Whether helpers are woken one by another rather than all by the walk.
  bool WakeInTurn() const;
  // Wakes a helper for a job just queued, unless one will come to it anyway.
  void WakeOneUnlessUp();
  // Lets go of `lock`, having claimed a job, and wakes one more helper when jobs are left and
  // helpers wake in turn.
  void WakeAnotherIfWorkIsLeft(std::unique_lock<std::mutex>& lock);
  // Stats every entry that is spelt, and notes how fast the quickest of them was answered.
  void StatAll(Batch& batch);
  enum class Claimed : uint8_t { kTaken, kDone, kBusy };
  // Takes `job` from the helpers when none has claimed it, or tells whether the one that has
  // is done with it: unless it is busy, no helper touches it afterwards.
  template <typename Kind>
  Claimed TryClaim(Kind& job, std::deque<Kind*>& unclaimed);
  Claimed TryClaim(Batch& batch) { return TryClaim(batch, unclaimed_); }
  // As TryClaim, but waits for a busy helper: true when the job was taken.
  template <typename Kind>
  bool Claim(Kind& job, std::deque<Kind*>& unclaimed);
  bool Claim(Batch& batch) { return Claim(batch, unclaimed_); }
  static void Read(ListingJob& job);
  // Claims every listing job and forgets them.
  void DropListings();
  // Takes the front batch out of the queue, and from the helpers when none has claimed it;
  // its room is kept for a later chunk, once no helper touches it.
  void Retire();
  // Has the processor fetch a batch the walk comes to soon.
  static void BringNear(const Batch& batch);
  std::unique_ptr<Batch> FreshBatch();
  // Starts one more helper when more are wanted and jobs wait for them, unless one is being
  // started; called by the walk and by each helper as it starts.
  void StartHelpers();
  unsigned HelpersWanted() const;
  // How fast the disk answers, as the quickest stat of a batch tells, in rising order; not
  // known before the first batch is statted.
  enum class StatPace : uint8_t { kUnknown, kCached, kUncached, kSlowDisk };
  void NoteQuickest(std::chrono::steady_clock::duration quickest);

  // Three groups, each on cache lines of its own: what helpers lock and change would otherwise
  // take from the walk, at every lookup, the lines of what it alone reads and writes.
  // Set once, or changed a few times a run; read by every thread.
  const unsigned in_flight_;
  unsigned cached_in_flight_;
  const bool adapt_;
  const Speller spell_;
  const Clock clock_;
  std::atomic<StatPace> pace_{StatPace::kUnknown};
  std::atomic<size_t> helper_count_{0};  // how many helpers_ holds

  // Chunks queued so far, and the helpers not asleep, at work or waiting awake for the next:
  // they come to it without being woken.
  alignas(kCacheLine) std::atomic<uint64_t> work_posted_{0};
  std::atomic<unsigned> helpers_up_{0};
  // A helper waiting awake found its processor taken by another thread: none waits awake again.
  std::atomic<bool> awake_refused_{false};

  // The helpers' and the walk's, under the lock.
  alignas(kCacheLine) std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable batch_done_;
  std::condition_variable start_counted_;  // a helper's start is counted in helpers_
  bool stopping_ = false;                  // guarded by mutex_
  bool walk_waiting_ = false;              // guarded by mutex_
  bool starting_ = false;                  // guarded by mutex_: a helper is being started
  bool helpers_refused_ = false;           // guarded by mutex_: the host gave no more threads
  std::deque<Batch*> unclaimed_;           // guarded by mutex_, in queue order
  // Listings go first: a lookup that waits for one holds up the walk longer than a stat.
  std::deque<ListingJob*> unclaimed_listings_;  // guarded by mutex_
  // Reads go before stats: the walk needs their bytes for the hints of its next chunks.
  std::deque<ReadJob*> unclaimed_reads_;              // guarded by mutex_
  std::vector<std::unique_ptr<HostThread>> helpers_;  // guarded by mutex_

  // The walk's alone.
  alignas(kCacheLine) std::deque<std::unique_ptr<ListingJob>> listing_jobs_;
  std::deque<std::unique_ptr<ReadJob>> read_jobs_;
  // In queue order; only the walk's thread adds and removes them.
  std::deque<std::unique_ptr<Batch>> batches_;
  std::vector<std::unique_ptr<Batch>> spare_;  // retired, for reuse
  // Retired while a helper still stats them: spare once they are done.
  std::vector<std::unique_ptr<Batch>> leaving_;
  std::vector<QueuedLookup*> new_lookups_;  // the chunk being filled
  size_t first_new_batch_ = 0;              // its first batch in `batches_`
  uint64_t answered_ = 0;
  uint64_t listings_taken_ = 0;
  uint64_t chunks_ = 0;
  bool searching_ = false;  // the front lookup is the current search's
};

}  // namespace dos
