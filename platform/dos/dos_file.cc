#include <utility>

#include "dos/dos_services.h"

namespace dos {

DosFile::DosFile(DosFile&& other) noexcept
    : dos_(std::exchange(other.dos_, nullptr)), handle_(std::exchange(other.handle_, -1)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    dos_ = std::exchange(other.dos_, nullptr);
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

DosFile::~DosFile() {
  Close();
}

DosStatus DosFile::Close() {
  if (dos_ == nullptr) return DosOk{};
  DosServices* dos = std::exchange(dos_, nullptr);
  return dos->Close(std::exchange(handle_, -1));
}

}  // namespace dos
