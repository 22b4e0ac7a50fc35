// Host directory listings read once per run and kept, in the order DOS reports matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dos/dos_name.h"

namespace dos {

struct ListedName {
  std::string name;
  NameForm form;
};

// A listed host name, with its 8.3 form when it is a valid 8.3 name.
struct ListedMatch {
  const std::string* name = nullptr;
  const NameForm* form = nullptr;
};

// A run of equal keys in one of a listing's sorted name lists.
struct ListedRun {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct NameFormHash {
  size_t operator()(const NameForm& form) const {
    return std::hash<std::string_view>{}(std::string_view(form.data(), form.size()));
  }
};

// The names of one directory that DOS can see (none beginning with "."): the valid 8.3
// names in ascending order of their form, then the other names in ascending byte order of
// their capitalised text.
struct DirectoryListing {
  std::vector<ListedName> short_names;
  std::vector<std::string> other_names;
  std::vector<std::string> other_keys;  // capitalised, parallel to other_names
  // Where each form's and each capitalised key's run starts, so a lookup is one hash.
  std::unordered_map<NameForm, ListedRun, NameFormHash> form_runs;
  std::unordered_map<std::string, ListedRun> key_runs;

  // The short names whose form equals `form`, in listing order.
  std::span<const ListedName> WithForm(const NameForm& form) const;
  // The other names equal to `name` ignoring case, in listing order.
  std::span<const std::string> WithLongName(std::string_view name) const;
  // The listed name a plain `name` of 8.3 form `form` stands for: the name itself when it is
  // listed, else the first name of its form, else the first other name equal ignoring case;
  // nothing when there is none.
  ListedMatch Resolve(std::string_view name, const std::optional<NameForm>& form) const;
};

class ListingCache {
 public:
  // The listing of `host_directory`, read on first use; nothing when it cannot be read.
  const DirectoryListing* Find(const std::string& host_directory);
  // The listing of `host_directory` when it was read already; never reads one.
  const DirectoryListing* Held(const std::string& host_directory) const;
  // Forgets one directory's listing (its entries changed).
  void Forget(const std::string& host_directory) { listings_.erase(host_directory); }
  // How many directory listings were read from the host so far.
  uint64_t ListingsRead() const { return listings_read_; }
  // The errno of the last listing that could not be read, or 0; cleared by the call.
  int TakeReadError() { return std::exchange(read_error_, 0); }

 private:
  std::unordered_map<std::string, std::optional<DirectoryListing>> listings_;
  uint64_t listings_read_ = 0;
  int read_error_ = 0;
};

}  // namespace dos
