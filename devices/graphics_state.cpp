/*
 * Puts the graphics controller and sequencer registers that drawing changes back to their default
 * values.
 */
#include "devices/graphics_state.h"

#include "platform/machine.h"

namespace devices {

void restore_default_state(const GraphicsContext& g) {
  gc_out(g, kGcMode, 0);
  gc_out(g, kGcBitMask, 0xFF);
  gc_out(g, kGcEnableSetReset, 0);
  gc_out(g, kGcDataRotate, kFunctionReplace);
  seq_out(g, kSeqMapMask, 0x0F);
}

}  // namespace devices
