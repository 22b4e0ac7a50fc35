// bench_parallel_floor: the lower bound for a re-index run on a machine of several cores. Maps
// FAREA.DAT records whose paths are host paths, looks up each area's list and index file from
// several threads that share one descriptor per directory (fstatat; with -c, names in capitals
// matched without case in each directory's listing, read once), and writes the batch lines of
// the areas whose list is newer, in record order.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "bench/mapped_file.h"
#include "bench/parallel_floor.h"
#include "console/output_writer.h"

namespace {

// The default thread count: the cores this process may run on, at most this many.
constexpr int kMostDefaultThreads = 15;
constexpr int kMostThreads = 256;
// The descriptor table is grown to hold this one before any thread starts.
constexpr int kHighestDescriptor = 1023;

int Usage() {
  std::fputs("usage: bench_parallel_floor [-c] [-j THREADS] HOST-AREA-FILE BATCH-FILE\n", stderr);
  return 2;
}

int DefaultThreads() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::clamp(CPU_COUNT(&cores), 1, kMostDefaultThreads);
}

// A process of several threads that grows its descriptor table waits for an RCU grace period
// in every thread's open; grown once here, while there is one thread, it never grows again.
void GrowDescriptorTable(int open_descriptor) {
  rlimit limit{};
  int highest = kHighestDescriptor;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    highest = std::min(highest, static_cast<int>(limit.rlim_cur) - 1);
  }
  const int grown = fcntl(open_descriptor, F_DUPFD_CLOEXEC, highest);
  if (grown >= 0) close(grown);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ParallelFloorOptions options;
  options.threads = DefaultThreads();
  for (int option; (option = getopt(argc, argv, "cj:")) != -1;) {
    if (option == 'c') {
      options.capitals = true;
    } else if (option == 'j') {
      char* end = nullptr;
      const long threads = std::strtol(optarg, &end, 10);
      if (*end != '\0' || end == optarg || threads < 1 || threads > kMostThreads) return Usage();
      options.threads = static_cast<int>(threads);
    } else {
      return Usage();
    }
  }
  if (argc - optind != 2) return Usage();
  const char* batch_path = argv[optind + 1];
  const int out = open(batch_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    std::fprintf(stderr, "bench_parallel_floor: cannot write %s: %s\n", batch_path,
                 std::strerror(errno));
    return 1;
  }
  GrowDescriptorTable(out);
  std::string batch;
  try {
    const bench::MappedFile records(argv[optind]);
    batch = bench::ParallelFloorBatch(records.bytes(), options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_parallel_floor: %s\n", failure.what());
    return 1;
  }
  const int error = console::WriteAllBytes(out, batch);
  if (error != 0 || close(out) != 0) {
    std::fprintf(stderr, "bench_parallel_floor: cannot write %s: %s\n", batch_path,
                 std::strerror(error != 0 ? error : errno));
    return 1;
  }
  return 0;
}
