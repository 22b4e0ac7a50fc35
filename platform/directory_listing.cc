#include "platform/directory_listing.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace platform {

namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { closedir(dir); }
};

struct FormOrder {
  bool operator()(const ListedName& a, const NameForm& b) const { return a.form < b; }
  bool operator()(const NameForm& a, const ListedName& b) const { return a < b.form; }
};

std::optional<DirectoryListing> ReadListing(const std::string& host_directory) {
  std::unique_ptr<DIR, CloseDirectory> dir(opendir(host_directory.c_str()));
  if (!dir) return std::nullopt;
  DirectoryListing listing;
  std::vector<std::pair<std::string, std::string>> others;  // capitalised key, name
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name.empty() || name.front() == '.') continue;
    if (const std::optional<NameForm> form = HostNameForm(name)) {
      listing.short_names.push_back({std::string(name), *form});
    } else {
      others.emplace_back(Capitalised(name), std::string(name));
    }
  }
  // Names equal in form (FOO and foo) keep a fixed order by their host bytes.
  std::sort(listing.short_names.begin(), listing.short_names.end(),
            [](const ListedName& a, const ListedName& b) {
              return std::tie(a.form, a.name) < std::tie(b.form, b.name);
            });
  std::sort(others.begin(), others.end());
  for (auto& [key, name] : others) {
    listing.other_keys.push_back(std::move(key));
    listing.other_names.push_back(std::move(name));
  }
  return listing;
}

}  // namespace

std::span<const ListedName> DirectoryListing::WithForm(const NameForm& form) const {
  const auto [first, last] =
      std::equal_range(short_names.begin(), short_names.end(), form, FormOrder{});
  return {first, last};
}

std::span<const std::string> DirectoryListing::WithLongName(std::string_view name) const {
  const std::string key = Capitalised(name);
  const auto [first, last] = std::equal_range(other_keys.begin(), other_keys.end(), key);
  const auto begin = other_names.begin() + (first - other_keys.begin());
  return {begin, begin + (last - first)};
}

const DirectoryListing* ListingCache::Find(const std::string& host_directory) {
  auto it = listings_.find(host_directory);
  if (it == listings_.end()) {
    ++listings_read_;
    it = listings_.emplace(host_directory, ReadListing(host_directory)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace platform
