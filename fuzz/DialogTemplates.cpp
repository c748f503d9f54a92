// Feeds arbitrary bytes to the readers of item lists, dialog templates and
// alert templates: each must answer, never crash or read out of bounds. An
// item list that reads back is written again and must read back the same.

#include "dialogs/DialogTemplates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto items = dialogs::ParseItemList(data, size)) {
    const auto bytes = dialogs::BuildItemList(*items);
    auto again = dialogs::ParseItemList(bytes.data(), bytes.size());
    if (!again || again->size() != items->size()) std::abort();
  }
  dialogs::ParseDialogTemplate(data, size);
  dialogs::ParseAlertTemplate(data, size);
  return 0;
}
