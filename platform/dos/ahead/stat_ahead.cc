#include "dos/ahead/stat_ahead.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "dos/host/host_directory.h"
#include "dos/host/host_thread.h"

namespace dos {

namespace {

// Stats that all take longer than this are a slow disk or a share: more stats in flight pay.
constexpr std::chrono::microseconds kSlowStat{100};
constexpr unsigned kSlowDiskInFlight = 32;
// A name the system has cached answers in 2-3 us; one it must read first, off a local disk,
// in 6-15 us, partly the kernel's work on the name and its inode and partly waiting on the
// disk, so that more threads pay, even beyond the cores.
constexpr std::chrono::microseconds kUncachedStat{5};
constexpr unsigned kColdCacheInFlight = 12;
// Helpers claim a batch of stats at a time: one claim per stat made threads queue on the lock.
constexpr size_t kLargestBatch = 16;
// The pace is told by a batch's quickest stat: one alone may be a helper's first, which opens
// its directory, and would send a cached disk to the pace of a cold one.
constexpr size_t kSmallestBatch = 4;
// From the cache a claim and a helper's waking cost as much as a few dozen stats, and the
// chunks queued ahead give every helper work: batches are large.
constexpr size_t kCachedBatch = 32;
// Chunks queued at once: the walk hints several hundred records ahead of itself.
constexpr uint64_t kMostChunksQueued = 16;
// From the cache a chunk comes every few tens of microseconds: a helper out of work waits this
// long awake for the next, rather than be put to sleep and woken again, at some 10 us of both
// threads' time and as long again before it runs.
constexpr std::chrono::microseconds kAwakeWait{50};
constexpr std::chrono::microseconds kTakenAway{20};
// The lock is held for a few hundred nanoseconds at a time: a thread that finds it taken tries
// again for a microsecond or two before it sleeps, as a thread put to sleep and woken costs
// both threads some 10 us, the one that unlocks included.
constexpr unsigned kTriesBeforeSleeping = 100;

// Takes `lock`'s mutex once it is free: tried awhile, then waited for asleep.
void RelockSoon(std::unique_lock<std::mutex>& lock) {
  for (unsigned tries = 0; tries < kTriesBeforeSleeping; ++tries) {
    if (lock.try_lock()) return;
    HostThread::Relax();
  }
  lock.lock();
}

std::unique_lock<std::mutex> LockSoon(std::mutex& mutex) {
  std::unique_lock lock(mutex, std::defer_lock);
  RelockSoon(lock);
  return lock;
}

}  // namespace

StatAhead::StatAhead(unsigned in_flight, bool adapt, Speller spell, Clock clock)
    : in_flight_(std::max(in_flight, 1U)),
      cached_in_flight_(in_flight_),
      adapt_(adapt),
      spell_(std::move(spell)),
      clock_(std::move(clock)) {}

StatAhead::~StatAhead() {
  Stop();
}

unsigned StatAhead::HelpersWanted() const {
  const StatPace pace = pace_.load(std::memory_order_relaxed);
  unsigned in_flight = in_flight_;
  if (pace == StatPace::kUnknown || pace == StatPace::kCached) {
    in_flight = std::min(in_flight, cached_in_flight_);
  }
  if (adapt_) {
    switch (pace) {
      case StatPace::kUnknown:
      case StatPace::kCached:
        break;
      case StatPace::kUncached:
        in_flight = std::max(in_flight, kColdCacheInFlight);
        break;
      case StatPace::kSlowDisk:
        in_flight = std::max(in_flight, kSlowDiskInFlight);
        break;
    }
  }
  return in_flight - 1;
}

void StatAhead::NoteQuickest(std::chrono::steady_clock::duration quickest) {
  StatPace pace = StatPace::kCached;
  if (quickest > kSlowStat) {
    pace = StatPace::kSlowDisk;
  } else if (quickest > kUncachedStat) {
    pace = StatPace::kUncached;
  }
  // Only ever towards more in flight: a cache warms as the walk goes, but the threads are up.
  StatPace seen = pace_.load(std::memory_order_relaxed);
  while (seen < pace && !pace_.compare_exchange_weak(seen, pace, std::memory_order_relaxed)) {
  }
}

std::span<QueuedLookup* const> StatAhead::NewChunk(size_t count) {
  new_lookups_.clear();
  first_new_batch_ = batches_.size();
  if (count == 0 || in_flight_ == 1) return {};
  // Where stats wait on the disk, batches small enough that every helper and the walk get a
  // share of the chunk.
  const size_t share = count / (2 * size_t{HelpersWanted() + 1});
  const size_t batch_size = pace_.load(std::memory_order_relaxed) == StatPace::kCached
                                ? kCachedBatch
                                : std::clamp<size_t>(share, kSmallestBatch, kLargestBatch);
  // The walk leaves chunks behind as its searches pass them; a walk that asks for none of
  // them (its searches spelt otherwise than its hints) must not let them pile up.
  ++chunks_;
  while (!batches_.empty() && batches_.front()->chunk + kMostChunksQueued < chunks_) Retire();
  // Filled before they are queued: no helper sees them until they are in `unclaimed_`.
  first_new_batch_ = batches_.size();
  for (size_t first = 0; first < count; first += batch_size) {
    std::unique_ptr<Batch> batch = FreshBatch();
    batch->chunk = chunks_;
    batch->entries.resize(std::min(count - first, batch_size));
    for (Entry& entry : batch->entries) {
      new_lookups_.push_back(&entry.lookup);
    }
    batches_.push_back(std::move(batch));
  }
  return new_lookups_;
}

void StatAhead::QueueChunk() {
  if (first_new_batch_ == batches_.size()) return;
  const size_t queued = batches_.size() - first_new_batch_;
  {
    const std::unique_lock lock = LockSoon(mutex_);
    if (stopping_) return;
    // The batches themselves are the walk's; helpers reach them through `unclaimed_` only.
    for (size_t b = first_new_batch_; b < batches_.size(); ++b) {
      unclaimed_.push_back(batches_[b].get());
    }
    work_posted_.fetch_add(1, std::memory_order_release);
  }
  first_new_batch_ = batches_.size();
  StartHelpers();
  if (WakeInTurn()) {
    WakeOneUnlessUp();
  } else {
    // One helper a batch: with hundreds in flight, waking them all for every chunk had them
    // queue on the lock only to find nothing left.
    const size_t helpers = helper_count_.load(std::memory_order_relaxed);
    for (size_t woken = 0; woken < std::min(queued, helpers); ++woken) {
      work_ready_.notify_one();
    }
  }
}

void StatAhead::WakeOneUnlessUp() {
  // A helper at work or waiting awake comes to the job by itself; waking one costs the walk a
  // call as long as some dozens of its searches.
  if (!WakeInTurn() || helpers_up_.load(std::memory_order_relaxed) == 0) work_ready_.notify_one();
}

bool StatAhead::WakeInTurn() const {
  // From the cache the walk is the bound: it wakes one helper, and each wakes the next while
  // work is left, so that the walk does not pay for waking them all. Where stats wait on the
  // disk the helpers are the bound: the walk wakes them all at once, and none spends a call
  // on waking another.
  return pace_.load(std::memory_order_relaxed) == StatPace::kCached;
}

void StatAhead::StartHelpers() {
  {
    const std::unique_lock lock = LockSoon(mutex_);
    // A helper for each job that waits, and no more than that; one started at a time.
    if (stopping_ || starting_ || helpers_refused_ || helpers_.size() >= HelpersWanted() ||
        unclaimed_.size() + unclaimed_listings_.size() + unclaimed_reads_.size() <=
            helpers_.size()) {
      return;
    }
    starting_ = true;
  }
  std::unique_ptr<HostThread> helper = HostThread::Start([this] { Work(); });
  const std::unique_lock lock = LockSoon(mutex_);
  starting_ = false;
  // No thread to spare (a process limit): the walk stats what no helper claims itself.
  if (helper == nullptr) {
    helpers_refused_ = true;
  } else {
    helpers_.push_back(std::move(helper));
    helper_count_.store(helpers_.size(), std::memory_order_relaxed);
  }
  // The new helper, and Stop, wait for a start under way to be counted.
  start_counted_.notify_all();
}

template <typename Kind, typename Task>
void StatAhead::DoFirst(std::deque<Kind*>& unclaimed, std::unique_lock<std::mutex>& lock,
                        Task task) {
  Kind* job = unclaimed.front();
  unclaimed.pop_front();
  job->claimed = true;
  WakeAnotherIfWorkIsLeft(lock);
  task(*job);
  RelockSoon(lock);
  job->done.store(true, std::memory_order_release);
  if (walk_waiting_) batch_done_.notify_all();
}

template <typename Kind>
bool StatAhead::Offer(Kind* job, std::deque<Kind*>& unclaimed) {
  const std::unique_lock lock = LockSoon(mutex_);
  if (stopping_) return false;
  unclaimed.push_back(job);
  work_posted_.fetch_add(1, std::memory_order_release);
  return true;
}

void StatAhead::Work() {
  // Woken for every chunk, a helper would often take the walk's own processor from it.
  HostThread::YieldToOthersOnWaking();
  // Starting a thread takes tens of microseconds: each helper starts the next one wanted, so
  // that the walk starts only the first. It asks once its own start is counted: asked before,
  // it would find a start still under way and start none.
  std::unique_lock lock = LockSoon(mutex_);
  start_counted_.wait(lock, [this] { return !starting_; });
  lock.unlock();
  StartHelpers();
  RelockSoon(lock);
  helpers_up_.fetch_add(1, std::memory_order_relaxed);
  // Waiting awake is tried again once a wait asleep is over: where work comes too slowly for it
  // (a busy machine, the walk's own slow searches), every other wait is spent asleep.
  bool awake_paid = true;
  for (;;) {
    if (!stopping_ && !WorkWaits() && WakeInTurn() &&
        !awake_refused_.load(std::memory_order_relaxed)) {
      // After a wait awake in vain, the next wait is spent asleep.
      awake_paid = !awake_paid || AwaitWorkAwake(lock);
    }
    if (!stopping_ && !WorkWaits()) {
      // Asleep, it no longer comes to the next work by itself: whoever queues it wakes one.
      helpers_up_.fetch_sub(1, std::memory_order_relaxed);
      work_ready_.wait(lock, [this] { return stopping_ || WorkWaits(); });
      helpers_up_.fetch_add(1, std::memory_order_relaxed);
    }
    if (stopping_) return;
    if (!unclaimed_listings_.empty()) {
      DoFirst(unclaimed_listings_, lock, Read);
    } else if (!unclaimed_reads_.empty()) {
      DoFirst(unclaimed_reads_, lock,
              [](ReadJob& job) { job.read = ReadHostFileAt(job.file, job.offset, job.into); });
    } else {
      DoFirst(unclaimed_, lock, [this](Batch& batch) { StatAll(batch); });
    }
  }
}

bool StatAhead::AwaitWorkAwake(std::unique_lock<std::mutex>& lock) {
  const uint64_t seen = work_posted_.load(std::memory_order_relaxed);
  lock.unlock();
  // Timed by the system's clock, not the one the stats are: this is no stat's pace.
  auto reading = std::chrono::steady_clock::now();
  const auto until = reading + kAwakeWait;
  constexpr unsigned kRoundsBetweenReadings = 64;
  bool came = true;
  for (unsigned round = 0; work_posted_.load(std::memory_order_acquire) == seen; ++round) {
    if (round % kRoundsBetweenReadings == 0) {
      const auto now = std::chrono::steady_clock::now();
      // A few rounds take a microsecond or two: much longer, and the thread's processor was
      // given to another meanwhile. A machine with no processor to spare is not waited on
      // awake again.
      if (now - reading > kTakenAway) awake_refused_.store(true, std::memory_order_relaxed);
      if (now > until || awake_refused_.load(std::memory_order_relaxed)) {
        came = false;
        break;
      }
      reading = now;
    }
    HostThread::Relax();
  }
  RelockSoon(lock);
  return came;
}

bool StatAhead::WorkWaits() const {
  return !unclaimed_listings_.empty() || !unclaimed_reads_.empty() || !unclaimed_.empty();
}

void StatAhead::WakeAnotherIfWorkIsLeft(std::unique_lock<std::mutex>& lock) {
  const bool left = WakeInTurn() && WorkWaits();
  lock.unlock();
  if (left) work_ready_.notify_one();
}

void StatAhead::StatAll(Batch& batch) {
  auto quickest = std::chrono::steady_clock::duration::zero();
  bool statted = false;
  for (size_t e = 0; e < batch.entries.size(); ++e) {
    Entry& entry = batch.entries[e];
    QueuedLookup& lookup = entry.lookup;
    entry.name.known = false;
    entry.spelt = !lookup.host_path.empty() || spell_(lookup, entry.name);
    if (!entry.spelt) {
      batch.statted.store(e + 1, std::memory_order_release);
      continue;
    }
    // Once one stat is answered as fast as the cache answers, the batch's pace is told: none is
    // timed after it, as a clock read costs a good part of such a stat.
    const bool timed = !statted || quickest > kUncachedStat;
    const auto start = timed ? clock_() : std::chrono::steady_clock::time_point();
    bool opened_directory = false;
    entry.answer = StatThroughKeptDirectory(lookup.host_path, opened_directory);
    batch.statted.store(e + 1, std::memory_order_release);
    // A helper's first stat in a directory opens it: on a board of many directories nearly
    // every stat of its first batches does, and would pass a cache for a cold disk.
    if (!timed || opened_directory) continue;
    const auto spent = clock_() - start;
    quickest = statted ? std::min(quickest, spent) : spent;
    statted = true;
  }
  // A batch whose every stat is slow tells of the disk or its cache, not of one name.
  if (statted) NoteQuickest(quickest);
}

template <typename Kind>
StatAhead::Claimed StatAhead::TryClaim(Kind& job, std::deque<Kind*>& unclaimed) {
  if (job.done.load(std::memory_order_acquire)) return Claimed::kDone;
  const std::unique_lock lock = LockSoon(mutex_);
  if (!job.claimed) {
    job.claimed = true;
    unclaimed.erase(std::find(unclaimed.begin(), unclaimed.end(), &job));
    return Claimed::kTaken;
  }
  return job.done.load(std::memory_order_acquire) ? Claimed::kDone : Claimed::kBusy;
}

template <typename Kind>
bool StatAhead::Claim(Kind& job, std::deque<Kind*>& unclaimed) {
  const Claimed claimed = TryClaim(job, unclaimed);
  if (claimed != Claimed::kBusy) return claimed == Claimed::kTaken;
  std::unique_lock lock = LockSoon(mutex_);
  walk_waiting_ = true;
  batch_done_.wait(lock, [&] { return job.done.load(std::memory_order_acquire); });
  walk_waiting_ = false;
  return false;
}

void StatAhead::Read(ListingJob& job) {
  job.listing = ReadDirectoryListing(job.host_directory, job.error);
}

void StatAhead::QueueListing(const std::string& host_directory) {
  if (in_flight_ == 1) return;
  auto job = std::make_unique<ListingJob>();
  job->host_directory = host_directory;
  if (!Offer(job.get(), unclaimed_listings_)) return;
  listing_jobs_.push_back(std::move(job));
  StartHelpers();
  work_ready_.notify_one();
}

bool StatAhead::TakeListing(const std::string& host_directory,
                            std::optional<DirectoryListing>& listing, HostError& error) {
  const auto it = std::find_if(listing_jobs_.begin(), listing_jobs_.end(),
                               [&](const std::unique_ptr<ListingJob>& job) {
                                 return job->host_directory == host_directory;
                               });
  if (it == listing_jobs_.end()) return false;
  ListingJob& job = **it;
  // No helper has come to it yet: the walk reads it now, as it would have anyway.
  if (Claim(job, unclaimed_listings_)) Read(job);
  listing = std::move(job.listing);
  error = job.error;
  listing_jobs_.erase(it);
  ++listings_taken_;
  return true;
}

void StatAhead::QueueRead(HostDescriptor file, int64_t offset, std::span<uint8_t> into) {
  // Not worth a thread of its own: a board too small for lookups ahead reads at once.
  if (helper_count_.load(std::memory_order_relaxed) == 0) return;
  auto job = std::make_unique<ReadJob>();
  job->file = file;
  job->offset = offset;
  job->into = into;
  if (!Offer(job.get(), unclaimed_reads_)) return;
  read_jobs_.push_back(std::move(job));
  WakeOneUnlessUp();
}

std::optional<DosResult<size_t>> StatAhead::TakeRead(HostDescriptor file, int64_t offset,
                                                     std::span<uint8_t> into) {
  std::optional<DosResult<size_t>> taken;
  for (auto it = read_jobs_.begin(); it != read_jobs_.end();) {
    ReadJob& job = **it;
    if (job.file != file) {
      ++it;
      continue;
    }
    // A helper's read under way ends before the caller reads into its bytes or frees them.
    const bool read_by_helper = !Claim(job, unclaimed_reads_);
    if (read_by_helper && job.offset == offset && job.into.data() == into.data() &&
        job.into.size() == into.size()) {
      taken = job.read;
    }
    it = read_jobs_.erase(it);
  }
  return taken;
}

void StatAhead::DropListings() {
  for (const std::unique_ptr<ListingJob>& job : listing_jobs_) Claim(*job, unclaimed_listings_);
  listing_jobs_.clear();
}

std::unique_ptr<StatAhead::Batch> StatAhead::FreshBatch() {
  if (spare_.empty()) {
    const auto done = std::partition(leaving_.begin(), leaving_.end(), [](const auto& batch) {
      return !batch->done.load(std::memory_order_acquire);
    });
    std::move(done, leaving_.end(), std::back_inserter(spare_));
    leaving_.erase(done, leaving_.end());
  }
  if (spare_.empty()) return std::make_unique<Batch>();
  std::unique_ptr<Batch> batch = std::move(spare_.back());
  spare_.pop_back();
  batch->next = 0;
  batch->claimed = false;
  batch->done.store(false, std::memory_order_relaxed);
  batch->statted.store(0, std::memory_order_relaxed);
  return batch;
}

void StatAhead::BringNear(const Batch& batch) {
  // Written on other processors, its entries would each cost the walk a wait on the way the
  // memory takes between them; asked for all at once, the waits overlap.
  __builtin_prefetch(&batch.statted);
  for (const Entry& entry : batch.entries) {
    const char* const bytes = reinterpret_cast<const char*>(&entry);
    for (size_t offset = 0; offset < sizeof(Entry); offset += kCacheLine) {
      __builtin_prefetch(bytes + offset);
    }
    __builtin_prefetch(entry.lookup.search_path.data());
  }
}

void StatAhead::Retire() {
  std::unique_ptr<Batch> batch = std::move(batches_.front());
  batches_.pop_front();
  if (batches_.size() > 1) BringNear(*batches_[1]);
  // The walk does not wait for a helper to finish what it has passed.
  auto& room = TryClaim(*batch) == Claimed::kBusy ? leaving_ : spare_;
  room.push_back(std::move(batch));
}

void StatAhead::Searching(std::string_view search_path) {
  // Search paths are set before a lookup is queued and never change: no batch need be done
  // to read them. A search that was not hinted leaves the queue as it is.
  if (!batches_.empty()) {
    // Mostly the walk asks for the very next lookup.
    const Batch& front = *batches_.front();
    if (front.next < front.entries.size() &&
        front.entries[front.next].lookup.search_path == search_path) {
      searching_ = true;
      return;
    }
  }
  size_t b = 0;
  size_t i = 0;
  for (; b < batches_.size(); ++b) {
    const Batch& batch = *batches_[b];
    for (i = batch.next; i < batch.entries.size(); ++i) {
      if (batch.entries[i].lookup.search_path == search_path) break;
    }
    if (i < batch.entries.size()) break;
  }
  if (b == batches_.size()) {
    searching_ = false;
    return;
  }
  // What comes before it was passed over by the walk: a record not examined, a name not asked.
  for (size_t passed = 0; passed < b; ++passed) Retire();
  batches_.front()->next = i;
  searching_ = true;
}

StatAhead::Entry* StatAhead::CurrentEntry() {
  // Helpers wanted are started at once, whatever set the width: at a run's start, and when
  // stats turn out slow, not at the next chunk.
  if (helper_count_.load(std::memory_order_relaxed) < HelpersWanted()) StartHelpers();
  if (!searching_ || batches_.empty()) return nullptr;
  Batch& batch = *batches_.front();
  // Its host paths may be spelt by a helper: an entry is read once it is statted.
  if (batch.statted.load(std::memory_order_acquire) > batch.next) return &batch.entries[batch.next];
  switch (TryClaim(batch)) {
    case Claimed::kTaken:
      StatAll(batch);
      batch.done.store(true, std::memory_order_release);
      break;
    case Claimed::kDone:
      break;
    case Claimed::kBusy:
      // From the cache the walk makes the lookup itself sooner than a sleeping thread is woken
      // (tens of microseconds after the helper is done), and leaves the entry to it. Until a
      // batch has told the pace, it waits: on a slow disk it would only catch up with batches
      // no helper has begun, and stat them all itself.
      if (pace_.load(std::memory_order_relaxed) == StatPace::kCached) {
        Pass();
        return nullptr;
      }
      Claim(batch);
      break;
  }
  return &batch.entries[batch.next];
}

void StatAhead::Advance() {
  ++answered_;
  Pass();
}

void StatAhead::Pass() {
  // One answer a search: a second stat of it (another way of resolving) is made now.
  searching_ = false;
  Batch& batch = *batches_.front();
  if (++batch.next == batch.entries.size()) Retire();
}

bool StatAhead::Answer(const std::string& host_path, HostStat& answer) {
  const Entry* entry = CurrentEntry();
  if (entry == nullptr || !entry->spelt || entry->lookup.host_path != host_path) return false;
  answer = entry->answer;
  Advance();
  return true;
}

std::optional<AnswerAhead> StatAhead::WholeAnswer() {
  const Entry* entry = CurrentEntry();
  if (entry == nullptr || !entry->spelt || !entry->name.known || !entry->answer.ok()) {
    return std::nullopt;
  }
  return AnswerAhead{&entry->lookup, &entry->name, &entry->answer};
}

void StatAhead::TakeAnswer() {
  Advance();
}

void StatAhead::Drop() {
  while (!batches_.empty()) Retire();
  for (const std::unique_ptr<Batch>& batch : leaving_) Claim(*batch);
  // A listing read ahead may miss what made the resolver forget its directories.
  DropListings();
  searching_ = false;
}

void StatAhead::Stop() {
  std::vector<std::unique_ptr<HostThread>> helpers;
  {
    std::unique_lock lock = LockSoon(mutex_);
    stopping_ = true;
    // Helpers awake waiting for work are told at once, as sleeping ones are below.
    work_posted_.fetch_add(1, std::memory_order_release);
    // A helper being started is one to end too.
    start_counted_.wait(lock, [this] { return !starting_; });
    helpers = std::move(helpers_);
    helpers_.clear();
  }
  work_ready_.notify_all();
  // Each helper's end is waited for as it goes.
  helpers.clear();
  // What was not taken yet may lean on listings that are about to go.
  batches_.clear();
  spare_.clear();
  leaving_.clear();
  unclaimed_.clear();
  listing_jobs_.clear();
  unclaimed_listings_.clear();
  read_jobs_.clear();
  unclaimed_reads_.clear();
}

}  // namespace dos
