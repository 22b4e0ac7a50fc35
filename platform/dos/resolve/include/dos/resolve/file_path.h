// Where the name given to open or create leads on the host, by the same rules as a search.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/resolve/path_resolver.h"

namespace dos {

enum class FileIntent : uint8_t { kOpen, kCreate };

// The host path of an existing file (any case, 8.3 form), or for a create of a name that
// exists in no case, the name as given in its resolved directory. Device names, wildcards
// and names beginning with "." fail, as does a path that names a directory.
DosResult<std::string> HostFilePath(PathResolver& resolver, std::string_view name,
                                    FileIntent intent, DosPath& scratch);

}  // namespace dos
