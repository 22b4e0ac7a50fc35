// DOS services emulated on the host file system (Linux or Windows): find first as DOS answers
// it, and the file services, with names resolved by DOS rules (drive map, 8.3 matching, case).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/drive_map.h"
#include "dos/host_faults.h"
#include "dos/lookahead_width.h"

namespace dos {

// Where a DOS path led on the host, or why it led nowhere.
enum class PathOutcome : uint8_t {
  kFound,            // `host_path` is the entry
  kNoSuchDrive,      // its drive stands for no host directory
  kNoSuchDirectory,  // `host_path`, a directory it names, is not there
  kNoSuchFile,       // `host_path`, its final name in its directory, is not there
  kHostFault,        // the host failed at `host_path` with `error`
  kDevice,           // its final name is a DOS device
  kPattern,          // its final name is a wildcard, matched in the directory of `host_path`
  kNoFileNamed,      // it ends at a directory, `host_path` (empty, a root, a final "\")
};

struct PathWhere {
  PathOutcome outcome = PathOutcome::kFound;
  std::string host_path;
  HostError error = kHostOk;
};

// DS starts as DataSegment::kSegment and ES as the same segment (as a program's start-up
// leaves them); an input word of FFFFh keeps that value for the call. The transfer area is a
// 43-byte area of the segment until AH=1Ah names another. A DS:DX outside the data segment
// (or a transfer area that would run past its end) fails with carry and AX = 9, the DOS code
// for an invalid memory address.
class HostDos : public DosServices {
 public:
  // Relative paths start from `current`; a path without a drive letter is on its drive, when
  // it lies in one, unless the host wrote it (dos/dos_path.h), and else a host path. With
  // more than one lookup in flight, the final stats of hinted searches are taken ahead on
  // helper threads, which end with EndLookAhead or the services.
  explicit HostDos(DriveMap drives, CurrentDirectory current = {}, LookaheadWidth lookahead = {});
  ~HostDos() override;
  HostDos(const HostDos&) = delete;
  HostDos& operator=(const HostDos&) = delete;

  DataSegment& Memory() override;
  void CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) override;
  DosResult<FileHandle> Open(std::string_view name, OpenMode mode) override;
  DosResult<FileHandle> Create(std::string_view name) override;
  DosResult<size_t> ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) override;
  // Read by a helper, when the lookups ahead have started one.
  void ReadAheadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) override;
  DosStatus Write(FileHandle file, std::span<const uint8_t> bytes) override;
  DosResult<int64_t> Length(FileHandle file) override;
  DosStatus Truncate(FileHandle file) override;
  DosStatus Close(FileHandle file) override;
  // Resolves each hinted path by the same rules and state as find first would now; only those
  // whose final stat that tells are looked up ahead.
  void LookAhead(std::span<const std::string_view> search_paths) override;
  void EndLookAhead() override;

  // How many host directory listings were read so far (each is kept for the rest of the run).
  uint64_t DirectoryListingsRead() const;
  // The lookups that failed on the host for a reason DOS has no word for, once per host path.
  const std::vector<HostFault>& HostFaults() const;
  // Where `dos_path` leads by the rule every lookup follows, directory by directory, so that
  // the first step that fails is the one named. Asked after the lookups it explains: it
  // resolves again through what they kept, and finds the host faults they met.
  PathWhere Where(std::string_view dos_path);
  // Whether a path named drive `letter` (a capital), which no host directory stands for.
  bool AskedForUnmappedDrive(char letter) const;
  // How many of the lookups' stats were taken ahead of them.
  uint64_t StatsTakenAhead() const;
  // How many of the listings read were read ahead by the helpers.
  uint64_t ListingsTakenAhead() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dos
