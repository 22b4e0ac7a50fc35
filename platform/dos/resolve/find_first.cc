#include "dos/resolve/find_first.h"

#include <limits>
#include <optional>

#include "dos/dos_device.h"
#include "dos/host/host_stat.h"

namespace dos {

namespace {

// Exactly the volume-label bit asks for the volume label alone, and there is none.
constexpr uint16_t kVolumeLabelSearch = kVolumeLabelAttribute;
constexpr uint8_t kMaskedAttributes = kHiddenAttribute | kSystemAttribute | kDirectoryAttribute;
constexpr uint8_t kFirstDriveNumber = 1;

uint8_t AttributeOf(const HostEntryInfo& info) {
  uint8_t attribute = 0;
  if (info.IsDirectory()) attribute |= kDirectoryAttribute;
  if (info.IsFile()) attribute |= kArchiveAttribute;
  if (info.read_only) attribute |= kReadOnlyAttribute;
  return attribute;
}

// An entry matches when its hidden, system and directory bits are all within the mask.
bool MaskAdmits(uint16_t mask, uint8_t attribute) {
  return (attribute & kMaskedAttributes & ~mask) == 0;
}

FoundEntry EntryOf(const HostEntryInfo& info, const ShortNameText& name, LocalStamps& stamps) {
  FoundEntry entry;
  entry.attribute = AttributeOf(info);
  entry.stamp = stamps.FromHostTime(info.modified);
  if (info.IsFile()) {
    constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
    entry.size = static_cast<uint32_t>(info.size > kLargest ? kLargest : info.size);
  }
  entry.name = name;
  return entry;
}

FoundEntry DeviceEntry(std::string_view device, LocalStamps& stamps) {
  FoundEntry entry;
  entry.attribute = kDeviceAttribute;
  entry.stamp = stamps.FromHostTime(std::time(nullptr));
  entry.name = ShortNameText(device);
  return entry;
}

NameForm DotForm(std::string_view dots) {
  NameForm form;
  form.fill(' ');
  std::copy(dots.begin(), dots.end(), form.begin());
  return form;
}

SearchState SearchStateOf(char drive, const NameForm& pattern, uint16_t mask) {
  return {static_cast<uint8_t>(drive == 0 ? 0 : drive - 'A' + kFirstDriveNumber), pattern,
          static_cast<uint8_t>(mask)};
}

}  // namespace

DosResult<FoundEntry> FindFirst::Search(std::string_view search_path, uint16_t mask) {
  resolver_.BeginSearch(search_path);
  // A plain name resolved and statted ahead of the walk, as this search would resolve it now.
  if (mask != kVolumeLabelSearch) {
    if (const std::optional<AnswerAhead> ahead = resolver_.WholeAnswer()) {
      const HostEntryInfo& info = ahead->stat->info;
      if (MaskAdmits(mask, AttributeOf(info))) {
        state_ = SearchStateOf(ahead->name->drive, ahead->name->pattern, mask);
        FoundEntry entry = EntryOf(info, ahead->name->reported, stamps_);
        resolver_.TakeWholeAnswer();
        return entry;
      }
    }
  }
  // Most names are 8.3 names found the first way: it is tried before the path is taken apart.
  ShortNameFound first;
  const bool first_way_made =
      mask != kVolumeLabelSearch && resolver_.StatShortNameFirst(search_path, first);
  if (first.info != nullptr && MaskAdmits(mask, AttributeOf(*first.info))) {
    state_ = SearchStateOf(first.drive, first.form, mask);
    return EntryOf(*first.info, ReportedName(first.host_form, first.host_name), stamps_);
  }
  resolver_.Spelling().Parse(search_path, path_);
  const FinalName name = FinalNameOf(path_);
  state_ = SearchStateOf(path_.drive, name.form.value_or(NameForm{}), mask);
  if (!name.wildcard && !name.device && mask != kVolumeLabelSearch) {
    const DosResult<HostEntry> entry = resolver_.FindEntry(
        path_, name,
        [mask](const HostEntryInfo& info) { return MaskAdmits(mask, AttributeOf(info)); },
        first_way_made);
    if (!entry.ok()) return entry.error();
    // DOS answers "no more files" for a name its directory does not hold.
    if (!entry.value().found) return DosError{DosFailure::kNoMoreFiles};
    return EntryOf(*entry.value().info,
                   ReportedName(entry.value().short_form, entry.value().host_name), stamps_);
  }
  const DosResult<ResolvedDirectory> directory = resolver_.ResolveDirectory(path_);
  if (!directory.ok()) return directory.error();
  if (!path_.has_final_name || name.refused) return DosError{DosFailure::kPathNotFound};
  const DosError no_more_files{DosFailure::kNoMoreFiles};
  if (mask == kVolumeLabelSearch) return no_more_files;
  if (name.wildcard) {
    return name.form ? SearchWildcard(directory.value(), *name.form, mask) : no_more_files;
  }
  return DeviceEntry(*name.device, stamps_);
}

DosResult<FoundEntry> FindFirst::SearchWildcard(const ResolvedDirectory& directory,
                                                const NameForm& pattern, uint16_t mask) {
  if ((mask & kDirectoryAttribute) != 0 && !directory.IsDosRoot()) {
    for (const std::string_view dots : {std::string_view("."), std::string_view("..")}) {
      if (!FormMatches(pattern, DotForm(dots))) continue;
      const HostStat answer = StatHostPath(JoinHostPath(directory.host_path, dots));
      if (answer.ok()) {
        FoundEntry entry = EntryOf(answer.info, ShortNameText(dots), stamps_);
        entry.attribute = kDirectoryAttribute;
        return entry;
      }
    }
  }
  const DirectoryListing* listing = resolver_.Listings().Find(directory.host_path);
  if (listing == nullptr) {
    resolver_.NoteHostFault(directory.host_path, resolver_.Listings().TakeReadError());
  } else {
    // DOSBox gives a directory's entries directories first: where the mask admits them, the
    // first file that matches waits until every name is seen.
    const bool directories_first = (mask & kDirectoryAttribute) != 0;
    std::optional<FoundEntry> first_file;
    for (const ListedName& listed : listing->ShortNames()) {
      if (!FormMatches(pattern, listed.form)) continue;
      const std::string host_path = JoinHostPath(directory.host_path, listed.name);
      const HostStat answer = StatHostPath(host_path);
      if (!answer.ok()) {
        resolver_.NoteHostFault(host_path, answer.error);
        continue;
      }
      if (!MaskAdmits(mask, AttributeOf(answer.info))) continue;
      if (!directories_first || answer.info.IsDirectory()) {
        return EntryOf(answer.info, NameFromForm(listed.form), stamps_);
      }
      if (!first_file) first_file = EntryOf(answer.info, NameFromForm(listed.form), stamps_);
    }
    if (first_file) return *first_file;
  }
  return DosError{DosFailure::kNoMoreFiles};
}

}  // namespace dos
