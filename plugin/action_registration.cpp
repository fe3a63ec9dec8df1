/*
 * Walks the action table and offers each row to the host, with its texts rebuilt as host strings
 * for the length of the call.
 */
#include "plugin/action_registration.h"

#include "host/action_table.h"
#include "host/host_bridge.h"
#include "host/module_state.h"

#include <algorithm>

namespace pn {

void RegisterAction(int id, const char* name, const char* hint, const unsigned char* types, int count) {
    const AddActionFn addAction = Module().Host.AddAction;
    if (!addAction || count < 0) return;
    // The types buffer of RegisterActions holds kMaxActionParams codes, so a larger count would
    // let the host read past it.
    count = std::min(count, kMaxActionParams);
    char* nameText = MakeHostString(FromAnsi(name));
    char* hintText = MakeHostString(FromAnsi(hint));
    // The host copies both texts and the codes during the call.
    if (nameText && hintText) addAction(id, nameText, hintText, types, 0, count);
    // Each text is freed on its own, because one allocation can fail while the other succeeds.
    if (nameText) GlobalFree(nameText);
    if (hintText) GlobalFree(hintText);
}

void RegisterActions() {
    static unsigned char types[kMaxActionParams];
    for (const ActionRow& row : kActionTable) {
        // The buffer is shared by all rows; clearing it keeps a longer row's codes from trailing a
        // shorter one.
        std::fill(std::begin(types), std::end(types), static_cast<unsigned char>(0));
        std::copy(row.types.begin(), row.types.begin() + row.paramCount, types);
        RegisterAction(row.id, row.name, row.hint, types, row.paramCount);
    }
}

}  // namespace pn
