#include "dos/directory_listing.h"

#include <algorithm>

#include "dos/host_directory.h"

namespace dos {

namespace {

// Indexes each run of equal keys of a sorted list by its key.
template <typename Index, typename List, typename KeyOf>
void IndexRuns(Index& index, const List& list, KeyOf key_of) {
  index.reserve(list.size());
  for (uint32_t i = 0; i < list.size(); ++i) {
    ListedRun& run = index[key_of(list[i])];
    if (run.count == 0) run.first = i;
    ++run.count;
  }
}

// A form as two numbers, name field and extension, that order as its bytes do (unsigned, so
// that code page 437 letters from 80h up come after the ASCII ones), and where its name lies.
struct SortKey {
  uint64_t name_order;
  uint64_t extension_order;
  uint32_t at;
};

constexpr unsigned kByteBits = 8;

uint64_t OrderOf(const char* field, size_t length) {
  uint64_t order = 0;
  for (size_t i = 0; i < length; ++i) {
    order = (order << kByteBits) | static_cast<unsigned char>(field[i]);
  }
  return order;
}

SortKey SortKeyOf(const NameForm& form, uint32_t at) {
  return {OrderOf(form.data(), kNameFieldLength),
          OrderOf(form.data() + kNameFieldLength, kExtensionFieldLength), at};
}

std::optional<DirectoryListing> ReadListing(const std::string& host_directory, int& error) {
  DirectoryListing listing;
  std::vector<ListedName> unsorted;
  std::vector<std::pair<std::string, std::string>> others;  // capitalised key, name
  error = ForEachHostName(host_directory, [&](std::string_view name) {
    if (name.empty() || name.front() == '.') return;
    if (const std::optional<NameForm> form = HostNameForm(name)) {
      unsorted.push_back({std::string(name), *form});
    } else {
      others.emplace_back(Capitalised(name), std::string(name));
    }
  });
  if (error != 0) return std::nullopt;
  // Sorted as small fixed records, then the names moved once into their places. Names equal
  // in form (FOO and foo) keep a fixed order by their host bytes.
  std::vector<SortKey> order;
  order.reserve(unsorted.size());
  for (uint32_t i = 0; i < unsorted.size(); ++i) order.push_back(SortKeyOf(unsorted[i].form, i));
  std::sort(order.begin(), order.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.name_order != b.name_order) return a.name_order < b.name_order;
    if (a.extension_order != b.extension_order) return a.extension_order < b.extension_order;
    return unsorted[a.at].name < unsorted[b.at].name;
  });
  listing.short_names.reserve(order.size());
  for (const SortKey& key : order) listing.short_names.push_back(std::move(unsorted[key.at]));
  std::sort(others.begin(), others.end());
  for (auto& [key, name] : others) {
    listing.other_keys.push_back(std::move(key));
    listing.other_names.push_back(std::move(name));
  }
  IndexRuns(listing.form_runs, listing.short_names,
            [](const ListedName& listed) { return listed.form; });
  IndexRuns(listing.key_runs, listing.other_keys, [](const std::string& key) { return key; });
  return listing;
}

}  // namespace

std::span<const ListedName> DirectoryListing::WithForm(const NameForm& form) const {
  const auto it = form_runs.find(form);
  if (it == form_runs.end()) return {};
  return std::span<const ListedName>(short_names).subspan(it->second.first, it->second.count);
}

std::span<const std::string> DirectoryListing::WithLongName(std::string_view name) const {
  // Most directories hold 8.3 names only: then there is no key to build.
  if (key_runs.empty()) return {};
  const auto it = key_runs.find(Capitalised(name));
  if (it == key_runs.end()) return {};
  return std::span<const std::string>(other_names).subspan(it->second.first, it->second.count);
}

ListedMatch DirectoryListing::Resolve(std::string_view name,
                                      const std::optional<NameForm>& form) const {
  const std::span<const ListedName> same_form =
      form ? WithForm(*form) : std::span<const ListedName>();
  const std::span<const std::string> same_text = WithLongName(name);
  // The exact name first, as a lookup that stats it first finds it.
  for (const ListedName& listed : same_form) {
    if (listed.name == name) return {&listed.name, &listed.form};
  }
  for (const std::string& listed : same_text) {
    if (listed == name) return {&listed, nullptr};
  }
  if (!same_form.empty()) return {&same_form.front().name, &same_form.front().form};
  return same_text.empty() ? ListedMatch{} : ListedMatch{&same_text.front(), nullptr};
}

const DirectoryListing* ListingCache::Find(const std::string& host_directory) {
  auto it = listings_.find(host_directory);
  if (it == listings_.end()) {
    ++listings_read_;
    it = listings_.emplace(host_directory, ReadListing(host_directory, read_error_)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const DirectoryListing* ListingCache::Held(const std::string& host_directory) const {
  const auto it = listings_.find(host_directory);
  return it != listings_.end() && it->second ? &*it->second : nullptr;
}

}  // namespace dos
