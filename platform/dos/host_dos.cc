#include "dos/host_dos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "dos/ahead/stat_ahead.h"
#include "dos/host/held_length.h"
#include "dos/host/host_file.h"
#include "dos/host/host_stat.h"
#include "dos/host/replacement_file.h"
#include "dos/lookahead_width.h"
#include "dos/resolve/file_path.h"
#include "dos/resolve/find_first.h"
#include "dos/resolve/path_resolver.h"
#include "dos/transfer_area.h"
#include "handle_table.h"

namespace dos {

namespace {

constexpr uint16_t kInitialExtraSegment = DataSegment::kSegment;
constexpr uint16_t kInvalidFunctionCode = 1;
constexpr uint16_t kInvalidAddressCode = 9;

// The service's answer: carry clear with AX as it is, or carry set with AX = code.
struct ServiceOutcome {
  bool failed = false;
  uint16_t ax = 0;
};

// The condition of the host that a failed open of a file found stands for, when DOS has no
// word for it: DOS opens every file it finds for reading, and knows no failing disk under a
// name it found. The host file services give back the DOS failure alone.
std::optional<HostError> OpenFaultOf(DosError error, OpenMode mode) {
  if (error.failure == DosFailure::kPermissionDenied && mode == OpenMode::kRead) {
    return HostError::permission_denied;
  }
  if (error.failure == DosFailure::kDeviceIo) return HostError::io_error;
  return std::nullopt;
}

bool SameLetters(std::string_view first, std::string_view second) {
  return std::ranges::equal(first, second, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// `name` looked for in `directory` and not found, and why: a host fault a lookup met there (the
// directory's listing, or the stat of that name in any case) or, without one, the name missing.
PathWhere Missing(PathOutcome outcome, const std::string& directory, std::string_view name,
                  const std::vector<HostFault>& faults) {
  for (const HostFault& fault : faults) {
    if (fault.kind != HostFaultKind::kLookup) continue;
    const std::string_view leaf =
        std::string_view(fault.host_path).substr(fault.host_path.rfind('/') + 1);
    if (fault.host_path == directory ||
        (SameLetters(leaf, name) && JoinHostPath(directory, leaf) == fault.host_path)) {
      return {PathOutcome::kHostFault, fault.host_path, fault.error};
    }
  }
  return {outcome, JoinHostPath(directory, name)};
}

}  // namespace

struct HostDos::State {
  State(DriveMap drives, CurrentDirectory current, LookaheadWidth lookahead)
      : resolver(std::move(drives), std::move(current)),
        find_first(resolver),
        transfer_area(memory.Reserve(kTransferAreaSize)) {
    if (lookahead.LooksAhead()) {
      // The helpers spell each name by the same rule as the walk, from what never changes:
      // the spelling of paths as written and the kept listings.
      ahead = std::make_unique<StatAhead>(
          lookahead.in_flight, lookahead.adapt,
          [&spelling = resolver.Spelling()](QueuedLookup& lookup, SpeltName& name) {
            if (lookup.directory) {
              return SpellInListing(spelling, lookup.search_path, lookup.directory->host_path,
                                    *lookup.directory->listing, lookup.host_path, name);
            }
            return lookup.as_written &&
                   SpellAsWritten(spelling, lookup.search_path, lookup.host_path, name);
          });
      // From the cache a width beyond the machine's own only costs the walk.
      ahead->LimitWhileCached(MachineLookaheadWidth().in_flight);
      resolver.TakeStatsFrom(ahead.get());
    }
  }

  ServiceOutcome SetTransferArea(const RegisterSet& registers);
  ServiceOutcome FindFirstEntry(const RegisterSet& registers);

  DataSegment memory;
  PathResolver resolver;
  FindFirst find_first;
  HandleTable files;
  HeldLength lengths;
  // The files that take their names when closed, by handle.
  std::unordered_map<FileHandle, ReplacementFile> replacements;
  uint16_t transfer_area;
  DosPath scratch_path;
  std::unique_ptr<StatAhead> ahead;
  std::unordered_set<std::string> listings_asked;  // directories whose listing was read ahead
};

ServiceOutcome HostDos::State::SetTransferArea(const RegisterSet& registers) {
  if (registers.ds != DataSegment::kSegment ||
      size_t{registers.dx} + kTransferAreaSize > DataSegment::kSize) {
    return {true, kInvalidAddressCode};
  }
  transfer_area = registers.dx;
  return {false, registers.ax};
}

ServiceOutcome HostDos::State::FindFirstEntry(const RegisterSet& registers) {
  if (registers.ds != DataSegment::kSegment) return {true, kInvalidAddressCode};
  const std::span<const uint8_t> rest = memory.From(registers.dx);
  const void* const end = std::memchr(rest.data(), 0, rest.size());
  if (end == nullptr) return {true, DosError{DosFailure::kPathNotFound}.Code()};
  const std::string_view search_path(
      reinterpret_cast<const char*>(rest.data()),
      static_cast<size_t>(static_cast<const uint8_t*>(end) - rest.data()));
  const DosResult<FoundEntry> found = find_first.Search(search_path, registers.cx);
  if (!found.ok()) return {true, found.error().Code()};
  WriteTransferArea(find_first.State(), found.value(),
                    memory.Bytes(transfer_area, kTransferAreaSize).subspan<0, kTransferAreaSize>());
  return {false, 0};
}

HostDos::HostDos(DriveMap drives, CurrentDirectory current, LookaheadWidth lookahead)
    : state_(std::make_unique<State>(std::move(drives), std::move(current), lookahead)) {}

HostDos::~HostDos() = default;

DataSegment& HostDos::Memory() {
  return state_->memory;
}

PathWhere HostDos::Where(std::string_view dos_path) {
  PathResolver& resolver = state_->resolver;
  DosPath path;
  resolver.Spelling().Parse(dos_path, path);
  const HostStart start = resolver.Spelling().Start(path);
  const std::string* base = start.directory;
  if (base == nullptr) return {PathOutcome::kNoSuchDrive, {}};
  const std::vector<HostFault>& faults = resolver.Faults().All();
  if (const HostStat root = StatHostPath(*base); !root.ok() || !root.info.IsDirectory()) {
    const bool missing = root.ok() || root.error == HostError::no_such_file_or_directory ||
                         root.error == HostError::not_a_directory;
    return {missing ? PathOutcome::kNoSuchDirectory : PathOutcome::kHostFault, *base,
            missing ? kHostOk : root.error};
  }
  std::string directory = *base;
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  DosPath step = path;
  step.has_final_name = true;
  for (size_t i = start.first; i < directories; ++i) {
    const std::string_view component = path.components[i];
    // Kept only at the front of a relative path, for the host to climb from its current one.
    if (component == "..") {
      AppendHostName(directory, component);
      continue;
    }
    step.components.assign(path.components.begin(), path.components.begin() + i + 1);
    const DosResult<HostEntry> entry = resolver.FindEntry(
        step, FinalNameOf(step), [](const HostEntryInfo& info) { return info.IsDirectory(); });
    if (!entry.ok() || !entry.value().found) {
      return Missing(PathOutcome::kNoSuchDirectory, directory, component, faults);
    }
    directory.assign(entry.value().host_path);
  }
  const FinalName name = FinalNameOf(path);
  if (!path.has_final_name) return {PathOutcome::kNoFileNamed, directory};
  if (name.device) return {PathOutcome::kDevice, {}};
  if (name.wildcard) return {PathOutcome::kPattern, JoinHostPath(directory, name.text)};
  const DosResult<HostEntry> entry =
      resolver.FindEntry(path, name, [](const HostEntryInfo&) { return true; });
  if (entry.ok() && entry.value().found) {
    return {PathOutcome::kFound, std::string(entry.value().host_path)};
  }
  return Missing(PathOutcome::kNoSuchFile, directory, name.text, faults);
}

bool HostDos::AskedForUnmappedDrive(char letter) const {
  return state_->resolver.AskedForUnmappedDrive(letter);
}

const std::vector<HostFault>& HostDos::HostFaults() const {
  return state_->resolver.Faults().All();
}

uint64_t HostDos::DirectoryListingsRead() const {
  return state_->resolver.Listings().ListingsRead();
}

uint64_t HostDos::ListingsTakenAhead() const {
  return state_->ahead ? state_->ahead->ListingsTaken() : 0;
}

uint64_t HostDos::StatsTakenAhead() const {
  return state_->ahead ? state_->ahead->Answered() : 0;
}

void HostDos::CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) {
  // Worked on in `out`, copied once: `in` and `out` may be one block.
  if (&out != &in) out = in;
  RegisterSet& registers = out;
  if (registers.ds == kKeepSegment) registers.ds = DataSegment::kSegment;
  if (registers.es == kKeepSegment) registers.es = kInitialExtraSegment;
  ServiceOutcome outcome{true, kInvalidFunctionCode};
  if (interrupt == kDosInterrupt) {
    switch (FunctionOf(registers.ax)) {
      case kSetTransferAreaFunction:
        outcome = state_->SetTransferArea(registers);
        break;
      case kFindFirstFunction:
        outcome = state_->FindFirstEntry(registers);
        break;
      default:
        break;
    }
  }
  registers.ax = outcome.ax;
  registers.flags = outcome.failed ? static_cast<uint16_t>(registers.flags | kCarryFlag)
                                   : static_cast<uint16_t>(registers.flags & ~kCarryFlag);
}

DosResult<FileHandle> HostDos::Open(std::string_view name, OpenMode mode) {
  const DosResult<std::string> path =
      HostFilePath(state_->resolver, name, FileIntent::kOpen, state_->scratch_path);
  if (!path.ok()) return path.error();
  const DosResult<HostDescriptor> descriptor = OpenHostFile(path.value(), mode);
  if (!descriptor.ok()) {
    if (const std::optional<HostError> fault = OpenFaultOf(descriptor.error(), mode)) {
      state_->resolver.NoteHostFault(path.value(), *fault);
    }
    return descriptor.error();
  }
  return state_->files.Add(descriptor.value());
}

DosResult<FileHandle> HostDos::Create(std::string_view name) {
  const DosResult<std::string> path =
      HostFilePath(state_->resolver, name, FileIntent::kCreate, state_->scratch_path);
  if (!path.ok()) return path.error();
  DosResult<ReplacementFile> created = CreateReplacementFile(path.value());
  if (!created.ok()) return created.error();
  const FileHandle handle = state_->files.Add(created.value().descriptor);
  state_->replacements.emplace(handle, created.value());
  return handle;
}

DosResult<size_t> HostDos::ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) {
  const std::optional<HostDescriptor> descriptor = state_->files.Descriptor(file);
  if (!descriptor) return HostBadHandleError();
  if (state_->ahead) {
    if (std::optional<DosResult<size_t>> read =
            state_->ahead->TakeRead(*descriptor, offset, into)) {
      return *read;
    }
  }
  return ReadHostFileAt(*descriptor, offset, into);
}

void HostDos::ReadAheadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) {
  const std::optional<HostDescriptor> descriptor = state_->files.Descriptor(file);
  if (descriptor && state_->ahead) state_->ahead->QueueRead(*descriptor, offset, into);
}

DosStatus HostDos::Write(FileHandle file, std::span<const uint8_t> bytes) {
  const std::optional<HostDescriptor> descriptor = state_->files.Descriptor(file);
  if (!descriptor) return HostBadHandleError();
  return WriteHostFile(*descriptor, bytes);
}

DosResult<int64_t> HostDos::Length(FileHandle file) {
  const std::optional<HostDescriptor> descriptor = state_->files.Descriptor(file);
  if (!descriptor) return HostBadHandleError();
  return state_->lengths.Of(*descriptor);
}

DosStatus HostDos::Truncate(FileHandle file) {
  const std::optional<HostDescriptor> descriptor = state_->files.Descriptor(file);
  if (!descriptor) return HostBadHandleError();
  return TruncateHostFile(*descriptor);
}

DosStatus HostDos::Close(FileHandle file) {
  const std::optional<HostDescriptor> descriptor = state_->files.Release(file);
  if (!descriptor) return HostBadHandleError();
  // A descriptor closed may be the next one opened: no helper reads through it afterwards.
  if (state_->ahead) state_->ahead->SettleReads(*descriptor);
  state_->lengths.Forget(*descriptor);
  const DosStatus closed = CloseHostFile(*descriptor);
  const auto replacement = state_->replacements.find(file);
  if (replacement == state_->replacements.end()) return closed;
  const ReplacementFile done = std::move(replacement->second);
  state_->replacements.erase(replacement);
  // A file whose last bytes may not have reached the disk must not take the name.
  if (!closed.ok()) DiscardReplacementFile(done);
  const DosStatus ended = closed.ok() ? CommitReplacementFile(done) : closed;
  // A temporary file no longer there was withdrawn by a run that ended without an end of its
  // own, which leaves the old file as it was.
  if (ended.ok() || ended.error().failure == DosFailure::kFileNotFound) return ended;
  // An earlier run's content must not pass for this run's: the old file is emptied, or named.
  const HostError left_as_it_was = EmptyReplacedFile(done);
  if (left_as_it_was != kHostOk) {
    state_->resolver.NoteStaleFile(done.final_path, left_as_it_was);
  }
  return ended;
}

void HostDos::LookAhead(std::span<const std::string_view> search_paths) {
  if (!state_->ahead) return;
  const std::span<QueuedLookup* const> lookups = state_->ahead->NewChunk(search_paths.size());
  // While no path has been resolved step by step, every search stats its path as written
  // first: the helpers spell it themselves, off the walk's thread.
  const bool as_written = state_->resolver.SpellsEveryPathAsWritten();
  for (size_t i = 0; i < lookups.size(); ++i) {
    const std::string_view search_path = search_paths[i];
    QueuedLookup& lookup = *lookups[i];
    lookup.search_path.assign(search_path);
    lookup.host_path.clear();
    lookup.directory = nullptr;
    lookup.as_written = as_written;
    if (as_written) continue;
    // A name in a kept directory is resolved by the helpers from its kept listing.
    lookup.directory = state_->resolver.KeptDirectoryOfText(search_path);
    if (lookup.directory != nullptr) continue;
    state_->resolver.Spelling().Parse(search_path, state_->scratch_path);
    const std::optional<std::string> host_path =
        state_->resolver.PredictedHostPath(state_->scratch_path, FinalNameOf(state_->scratch_path));
    if (host_path) lookup.host_path.assign(*host_path);
    // Its directories are not known yet: the listing their resolution will read first is read
    // ahead, once.
    std::optional<std::string> listing = state_->resolver.ListingToCome(state_->scratch_path);
    if (listing && state_->listings_asked.insert(*listing).second) {
      state_->ahead->QueueListing(*listing);
    }
  }
  state_->ahead->QueueChunk();
}

void HostDos::EndLookAhead() {
  if (state_->ahead) state_->ahead->Stop();
}

}  // namespace dos
