#include "dos/resolve/file_path.h"

namespace dos {

DosResult<std::string> HostFilePath(PathResolver& resolver, std::string_view name,
                                    FileIntent intent, DosPath& scratch) {
  const bool creating = intent == FileIntent::kCreate;
  resolver.Spelling().Parse(name, scratch);
  const FinalName final_name = FinalNameOf(scratch);
  if (final_name.Plain() && !final_name.device) {
    const DosResult<HostEntry> entry =
        resolver.FindEntry(scratch, final_name, [](const HostEntryInfo&) { return true; });
    if (!entry.ok()) return entry.error();
    if (entry.value().found) return std::string(entry.value().host_path);
    if (!creating) return DosError{DosFailure::kFileNotFound};
    // The new name joins the directory: its kept listing no longer tells the whole truth.
    const std::string host_directory(entry.value().host_path);
    resolver.Forget(host_directory);
    return JoinHostPath(host_directory, final_name.text);
  }
  const DosResult<ResolvedDirectory> directory = resolver.ResolveDirectory(scratch);
  if (!directory.ok()) return directory.error();
  if (final_name.refused) return DosError{DosFailure::kPathNotFound};
  if (!scratch.has_final_name) return DosError{DosFailure::kPathFileAccess};
  if (final_name.device) return DosError{DosFailure::kDeviceUnavailable};
  return DosError{creating ? DosFailure::kPathFileAccess : DosFailure::kFileNotFound};
}

}  // namespace dos
