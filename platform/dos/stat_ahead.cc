#include "dos/stat_ahead.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace dos {

namespace {

// A stat slower than this on average is a slow disk or a share: more stats in flight pay.
constexpr std::chrono::microseconds kSlowStat{100};
constexpr unsigned kSlowDiskInFlight = 32;
// Helpers claim a batch of stats at a time: one claim per stat made threads queue on the lock.
constexpr size_t kLargestBatch = 16;
// How far past the next queued path the walk's stat is looked for, so that a path the walk did
// not ask for (a record passed over, a name resolved another way) does not stop the answers;
// no farther, so that a path asked for twice does not take a later area's answer early.
constexpr size_t kMatchWindow = 8;

}  // namespace

StatAhead::StatAhead(unsigned in_flight, bool adapt, Speller spell)
    : in_flight_(std::max(in_flight, 1U)), adapt_(adapt), spell_(std::move(spell)) {}

StatAhead::~StatAhead() {
  Stop();
}

unsigned StatAhead::HelpersWanted() const {
  const unsigned in_flight = adapt_ && slow_.load(std::memory_order_relaxed)
                                 ? std::max(in_flight_, kSlowDiskInFlight)
                                 : in_flight_;
  return in_flight - 1;
}

void StatAhead::Queue(std::vector<QueuedLookup>& lookups) {
  if (lookups.empty() || in_flight_ == 1) return;
  // Batches small enough that every helper and the walk get a share of the chunk.
  const size_t share = lookups.size() / (2 * size_t{HelpersWanted() + 1});
  const size_t batch_size = std::clamp<size_t>(share, 1, kLargestBatch);
  // The walk is done with the chunk before the last: what it did not ask for, it never will.
  ++chunks_;
  while (!batches_.empty() && batches_.front()->chunk + 1 < chunks_) {
    Claim(*batches_.front());
    batches_.pop_front();
  }
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The batches themselves are the walk's; helpers reach them through `unclaimed_` only.
    for (size_t first = 0; first < lookups.size(); first += batch_size) {
      auto batch = std::make_unique<Batch>();
      batch->chunk = chunks_;
      const size_t end = std::min(lookups.size(), first + batch_size);
      batch->entries.resize(end - first);
      for (size_t i = first; i < end; ++i) batch->entries[i - first].lookup = std::move(lookups[i]);
      unclaimed_.push_back(batch.get());
      batches_.push_back(std::move(batch));
    }
  }
  StartHelpers();
  work_ready_.notify_all();
}

void StatAhead::StartHelpers() {
  const unsigned wanted = HelpersWanted();
  while (helpers_.size() < wanted) {
    {
      const std::lock_guard lock(mutex_);
      // A helper for each batch that waits, and no more than that.
      if (unclaimed_.size() <= helpers_.size()) return;
    }
#ifdef _WIN32  // no signals there: console events come on a thread of their own anyway
    helpers_.emplace_back([this] { Work(); });
#else
    // A helper starts with every signal blocked, as it inherits this thread's mask: signals go
    // to the walk's thread only, whose state their handlers restore.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    helpers_.emplace_back([this] { Work(); });
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
  }
}

void StatAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || !unclaimed_.empty(); });
    if (stopping_) return;
    Batch* batch = unclaimed_.front();
    unclaimed_.pop_front();
    batch->claimed = true;
    lock.unlock();
    const auto start = std::chrono::steady_clock::now();
    StatAll(*batch);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (adapt_ && spent > kSlowStat * batch->entries.size()) {
      slow_.store(true, std::memory_order_relaxed);
    }
    lock.lock();
    batch->done.store(true, std::memory_order_release);
    if (walk_waiting_) batch_done_.notify_all();
  }
}

void StatAhead::StatAll(Batch& batch) const {
  for (Entry& entry : batch.entries) {
    QueuedLookup& lookup = entry.lookup;
    entry.spelt = !lookup.host_path.empty() || spell_(lookup);
    if (entry.spelt) entry.answer = StatThroughKeptDirectory(lookup.host_path);
  }
}

bool StatAhead::Claim(Batch& batch) {
  if (batch.done.load(std::memory_order_acquire)) return false;
  std::unique_lock lock(mutex_);
  if (!batch.claimed) {
    batch.claimed = true;
    unclaimed_.erase(std::find(unclaimed_.begin(), unclaimed_.end(), &batch));
    return true;
  }
  walk_waiting_ = true;
  batch_done_.wait(lock, [&] { return batch.done.load(std::memory_order_acquire); });
  walk_waiting_ = false;
  return false;
}

void StatAhead::Complete(Batch& batch) {
  if (!Claim(batch)) return;
  StatAll(batch);
  batch.done.store(true, std::memory_order_release);
}

bool StatAhead::Answer(const std::string& host_path, HostStat& answer) {
  size_t looked_at = 0;
  for (size_t b = 0; b < batches_.size() && looked_at < kMatchWindow; ++b) {
    Batch& batch = *batches_[b];
    // Its host paths may be spelt by a helper: they are read once it is done.
    Complete(batch);
    for (size_t i = batch.next; i < batch.entries.size() && looked_at < kMatchWindow; ++i) {
      ++looked_at;
      const Entry& entry = batch.entries[i];
      if (!entry.spelt || entry.lookup.host_path != host_path) continue;
      // The batches before it were passed over: none of them is looked at again.
      batches_.erase(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(b));
      batch.next = i + 1;
      answer = entry.answer;
      ++answered_;
      if (batch.next == batch.entries.size()) batches_.pop_front();
      return true;
    }
  }
  return false;
}

void StatAhead::Drop() {
  for (const std::unique_ptr<Batch>& batch : batches_) Claim(*batch);
  batches_.clear();
}

void StatAhead::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
  helpers_.clear();
  // What was not taken yet may lean on listings that are about to go.
  batches_.clear();
  unclaimed_.clear();
}

}  // namespace dos
