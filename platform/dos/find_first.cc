#include "dos/find_first.h"

#include <limits>

#include "dos/dos_device.h"

namespace dos {

namespace {

// Exactly the volume-label bit asks for the volume label alone, and there is none.
constexpr uint16_t kVolumeLabelSearch = kVolumeLabelAttribute;
constexpr uint8_t kMaskedAttributes = kHiddenAttribute | kSystemAttribute | kDirectoryAttribute;
constexpr uint8_t kFirstDriveNumber = 1;

uint8_t AttributeOf(const struct stat& info) {
  uint8_t attribute = 0;
  if (S_ISDIR(info.st_mode)) attribute |= kDirectoryAttribute;
  if (S_ISREG(info.st_mode)) attribute |= kArchiveAttribute;
  if ((info.st_mode & S_IWUSR) == 0) attribute |= kReadOnlyAttribute;
  return attribute;
}

// An entry matches when its hidden, system and directory bits are all within the mask.
bool MaskAdmits(uint16_t mask, uint8_t attribute) {
  return (attribute & kMaskedAttributes & ~mask) == 0;
}

std::string ReportedName(std::string_view host_name) {
  if (const std::optional<NameForm> form = HostNameForm(host_name)) return NameFromForm(*form);
  return CutToShortName(host_name);
}

FoundEntry EntryOf(const struct stat& info, std::string name) {
  FoundEntry entry;
  entry.attribute = AttributeOf(info);
  entry.stamp = TimestampFromHostTime(info.st_mtime);
  if (S_ISREG(info.st_mode)) {
    constexpr auto kLargest = std::numeric_limits<uint32_t>::max();
    entry.size = info.st_size > kLargest ? kLargest : static_cast<uint32_t>(info.st_size);
  }
  entry.name = std::move(name);
  return entry;
}

FoundEntry DeviceEntry(std::string_view device) {
  FoundEntry entry;
  entry.attribute = kDeviceAttribute;
  entry.stamp = TimestampFromHostTime(std::time(nullptr));
  entry.name = std::string(device);
  return entry;
}

NameForm DotForm(std::string_view dots) {
  NameForm form;
  form.fill(' ');
  std::copy(dots.begin(), dots.end(), form.begin());
  return form;
}

}  // namespace

DosResult<FoundEntry> FindFirst::Search(std::string_view specification, uint16_t mask) {
  const DosError file_not_found{DosFailure::kFileNotFound};
  const DosError path_not_found{DosFailure::kPathNotFound};
  const DosError no_more_files{DosFailure::kNoMoreFiles};
  ParseDosPath(specification, path_);
  const std::string_view final_name =
      path_.has_final_name ? path_.components.back() : std::string_view();
  // A valid 8.3 name is its own pattern and holds no wildcard: one pass answers all three.
  const std::optional<NameForm> name_form = HostNameForm(final_name);
  const std::optional<NameForm> pattern = name_form ? name_form : PatternForm(final_name);
  const bool wildcard = !name_form && HasWildcards(final_name);
  const std::optional<std::string_view> device =
      (pattern && !wildcard) ? DeviceNamed(*pattern) : std::nullopt;
  state_ = {static_cast<uint8_t>(path_.drive == 0 ? 0 : path_.drive - 'A' + kFirstDriveNumber),
            pattern.value_or(NameForm{}), static_cast<uint8_t>(mask)};

  if (!wildcard && !device && mask != kVolumeLabelSearch) {
    const PathResolver::HeldDirectory* held = resolver_.Remembered(path_);
    struct stat info {};
    // The common case: the name exists exactly as written, found with one stat. Not tried
    // when its directories are known to exist under other names only.
    if ((held == nullptr || held->exact) && resolver_.LiteralPath(path_, host_path_, info) &&
        MaskAdmits(mask, AttributeOf(info))) {
      return EntryOf(info, name_form ? NameFromForm(*name_form) : ReportedName(final_name));
    }
    // Next: the name as the held listing of its remembered directory resolves it, one stat.
    if (held != nullptr && !final_name.empty() && final_name.front() != '.') {
      const std::string* host_name =
          resolver_.HeldName(*held, final_name, host_path_, [&](const struct stat& found) {
            info = found;
            return MaskAdmits(mask, AttributeOf(found));
          });
      if (host_name != nullptr) return EntryOf(info, ReportedName(*host_name));
    }
  }
  const DosResult<ResolvedDirectory> directory = resolver_.ResolveDirectory(path_);
  if (!directory.ok()) return directory.error();
  if (!path_.has_final_name) return path_not_found;
  if (mask == kVolumeLabelSearch) return no_more_files;
  if (wildcard) return pattern ? SearchWildcard(directory.value(), *pattern, mask) : no_more_files;
  if (device) return DeviceEntry(*device);
  if (final_name.front() == '.') return file_not_found;

  struct stat found {};
  const std::optional<std::string> host_name =
      resolver_.FindName(directory.value().host_path, final_name, [&](const struct stat& info) {
        found = info;
        return MaskAdmits(mask, AttributeOf(info));
      });
  if (!host_name) return file_not_found;
  return EntryOf(found, ReportedName(*host_name));
}

DosResult<FoundEntry> FindFirst::SearchWildcard(const ResolvedDirectory& directory,
                                                const NameForm& pattern, uint16_t mask) {
  struct stat info {};
  if ((mask & kDirectoryAttribute) != 0 && !directory.IsDosRoot()) {
    for (const std::string_view dots : {std::string_view("."), std::string_view("..")}) {
      if (FormMatches(pattern, DotForm(dots)) &&
          stat(JoinHostPath(directory.host_path, dots).c_str(), &info) == 0) {
        FoundEntry entry = EntryOf(info, std::string(dots));
        entry.attribute = kDirectoryAttribute;
        return entry;
      }
    }
  }
  const DirectoryListing* listing = resolver_.Listings().Find(directory.host_path);
  if (listing != nullptr) {
    for (const ListedName& listed : listing->short_names) {
      if (!FormMatches(pattern, listed.form)) continue;
      if (stat(JoinHostPath(directory.host_path, listed.name).c_str(), &info) != 0) continue;
      if (MaskAdmits(mask, AttributeOf(info))) return EntryOf(info, NameFromForm(listed.form));
    }
  }
  return DosError{DosFailure::kNoMoreFiles};
}

}  // namespace dos
