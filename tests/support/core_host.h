// For Wine tests that call panelora_core directly: the module's host services
// pointed at the stand-in host's callbacks, as registration through the
// exports would leave them, and cleared again.
#pragma once

#include "demo/stand_in_host.h"
#include "host/module_state.h"

namespace pntest {

inline void ConnectHost() {
    pn::HostServices& s = pn::Module().Host;
    s.AddAction = &host::StandInHost::AddActionCallback;
    s.GetVar = &host::StandInHost::GetVarCallback;
    s.SetVar = &host::StandInHost::SetVarCallback;
    s.nbInterface = &host::StandInHost::InterfaceCallback;
    s.ScriptProcessor = &host::StandInHost::ScriptCallback;
}

inline void DisconnectHost() { pn::Module().Host = pn::HostServices{}; }

}  // namespace pntest
