// Telling the host about the actions of the table, at registration.
#pragma once

namespace pn {

// Registers every row with the host's AddAction, if the host gave one.
void RegisterActions();
void RegisterAction(int id, const char* name, const char* hint, const unsigned char* types, int count);

}  // namespace pn
