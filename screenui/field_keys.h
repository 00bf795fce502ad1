// The key and pointer reader of the field engine: one key text at a time from the keyboard
// and the pointing device, with the clock key kept current, the field's item list opened,
// pointer actions turned into keys and values picked up and dropped between fields.
#pragma once

#include "screenui/program_context.h"

namespace screenui {

// Reads the next key into ctx.field_engine.ReadKey: a typed character, character 0 and a scan
// code, a key made from a pointer action, or an empty text (a key a yes/no question does not
// take). KeysRead is one higher afterwards. When no input can ever come (the front end says so)
// the reader answers ESC, so that a field never waits for good.
void field_read_key(ProgramContext& ctx);

}  // namespace screenui
