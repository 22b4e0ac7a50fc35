#include "dos/final_name.h"

#include "dos/dos_device.h"

namespace dos {

FinalName FinalNameOf(const DosPath& path) {
  FinalName name;
  if (path.has_final_name) name.text = path.components.back();
  // A valid 8.3 name is its own pattern and holds no wildcard: one pass answers all three.
  name.form = HostNameForm(name.text);
  name.is_short_name = name.form.has_value();
  if (!name.is_short_name) {
    name.form = PatternForm(name.text);
    name.wildcard = HasWildcards(name.text);
    name.refused = path.drive != 0 && HasRefusedCharacter(name.text);
  }
  if (name.form && !name.wildcard) name.device = DeviceNamed(*name.form);
  return name;
}

}  // namespace dos
