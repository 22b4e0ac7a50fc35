#include "dos/file_path.h"

#include "dos/dos_device.h"
#include "dos/dos_name.h"

namespace dos {

DosResult<std::string> HostFilePath(PathResolver& resolver, std::string_view name,
                                    FileIntent intent, DosPath& scratch) {
  const bool creating = intent == FileIntent::kCreate;
  const DosError bad_name{creating ? DosFailure::kPathFileAccess : DosFailure::kFileNotFound};
  ParseDosPath(name, scratch);
  const std::string_view final_name =
      scratch.has_final_name ? scratch.components.back() : std::string_view();
  const bool plain = !final_name.empty() && final_name.front() != '.' && !HasWildcards(final_name);
  const std::optional<NameForm> form = PatternForm(final_name);
  const bool device = plain && form && DeviceNamed(*form);
  if (plain && !device) {
    struct stat info {};
    std::string literal;
    if (resolver.LiteralPath(scratch, literal, info)) return literal;
  }
  const DosResult<ResolvedDirectory> directory = resolver.ResolveDirectory(scratch);
  if (!directory.ok()) return directory.error();
  if (!scratch.has_final_name) return DosError{DosFailure::kPathFileAccess};
  if (device) return DosError{DosFailure::kDeviceUnavailable};
  if (!plain) return bad_name;
  const std::string& host_directory = directory.value().host_path;
  const std::optional<std::string> host_name =
      resolver.FindName(host_directory, final_name, [](const struct stat&) { return true; });
  if (host_name) return JoinHostPath(host_directory, *host_name);
  if (!creating) return DosError{DosFailure::kFileNotFound};
  // The new name joins the directory: its kept listing no longer tells the whole truth.
  resolver.Forget(host_directory);
  return JoinHostPath(host_directory, final_name);
}

}  // namespace dos
