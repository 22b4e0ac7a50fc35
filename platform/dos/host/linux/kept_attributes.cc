#include "kept_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace dos {

namespace {

constexpr mode_t kPermissionBits = 07777;

// Whole, or not at all: a list or a value that changed size in between is left out.
std::vector<char> AttributeNames(const std::string& path) {
  const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return {};
  std::vector<char> names(static_cast<size_t>(size));
  if (llistxattr(path.c_str(), names.data(), names.size()) != size) return {};
  return names;
}

// Whether the old file had any to copy.
bool CopyExtendedAttributes(const std::string& old_path, int descriptor) {
  const std::vector<char> names = AttributeNames(old_path);
  std::vector<char> value;
  for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
    const char* const name = &names[at];
    const ssize_t size = lgetxattr(old_path.c_str(), name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<size_t>(size));
    if (lgetxattr(old_path.c_str(), name, value.data(), value.size()) != size) continue;
    // Refused for names this process may not set: that attribute is lost.
    fsetxattr(descriptor, name, value.data(), value.size(), 0);
  }
  return !names.empty();
}

}  // namespace

void KeepFileAttributes(int descriptor, const std::string& old_path, const struct stat& old_info) {
  struct stat now {};
  if (fstat(descriptor, &now) != 0) return;
  // A file of this process's owner and group, as most are, needs neither call.
  bool changed = false;
  if (now.st_uid != old_info.st_uid || now.st_gid != old_info.st_gid) {
    // The owner first: a change of owner would clear the set-ID bits and file capabilities.
    if (fchown(descriptor, old_info.st_uid, old_info.st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), old_info.st_gid) != 0) {
      // Neither: the new file stays this process's, in its group.
    }
    changed = true;
  }
  changed |= CopyExtendedAttributes(old_path, descriptor);
  if (changed && fstat(descriptor, &now) != 0) return;
  mode_t mode = old_info.st_mode & kPermissionBits;
  // A set-ID bit would let anyone run as the new owner or group, which never chose that.
  if (now.st_uid != old_info.st_uid) mode &= ~(S_ISUID | S_ISGID);
  if (now.st_gid != old_info.st_gid) mode &= ~S_ISGID;
  // Last: a copied access list sets the permissions too, and the old file's have the last word.
  if ((now.st_mode & kPermissionBits) != mode) fchmod(descriptor, mode);
}

}  // namespace dos
