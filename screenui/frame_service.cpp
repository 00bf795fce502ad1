#include "screenui/frame_service.h"

#include <cmath>
#include <cstdint>

#include "screenui/field_engine.h"

namespace screenui {

namespace {

bool is_shell_dialog(int n) {
  switch (n) {
    case 3:
    case 6:
    case 7:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

// The code as the dispatch sees it: the nearest integer (an exact half to the even one). A
// value beyond the 16-bit range, or not a number, names no service.
int service_number(float code) {
  if (!std::isfinite(code) || std::fabs(code) > 32767.0f) return -1;
  return int(std::nearbyint(code));
}

// The field input services: 8 edit_field, 9 choose_item, 10 prompt_and_wait, 26
// read_key_service.
void field_service(ProgramContext& ctx, int n) {
  switch (n) {
    case 8:
      edit_field(ctx);
      break;
    case 9:
      choose_item(ctx);
      break;
    case 10:
      prompt_and_wait(ctx);
      break;
    default:
      read_key_service(ctx);
      break;
  }
}

void clear_one_shot_words(ProgramContext& ctx) {
  FieldRequest& r = ctx.common.request;
  r.OwnLayout = 0;
  ctx.common.HelpNumber = 0;
  ctx.common.MetafileNumber = 0;
  r.ListMode = 0;
  ctx.frame.HelpSelector = 0;
  r.SCROLL = 0;
}

}  // namespace

void frame_service(ProgramContext& ctx, float& code, float& arg) {
  ctx.common.LibraryVersion = kLibraryVersion;
  ctx.common.LibraryNumber = kLibraryNumber;

  // Services that leave the code as it came.
  if (code == 90.0f || code == 91.0f || code == 92.0f || code == 95.0f) {
    ctx.shell->shell_value_service(ctx, int16_t(code), arg);
    return;
  }
  if (code == 99.0f) {
    ctx.frame.PendingHotkey.clear();
    ctx.frame.SavedText.clear();
    return;
  }

  const float kept = code;
  code = 0;
  if (arg != 0.0f) {
    // The re-entry of a shell dialog; one that names no dialog ends as a service that did
    // nothing.
    ShellOutcome outcome = ctx.shell->shell_reentry(ctx, arg);
    if (outcome.sets_arg) arg = outcome.arg;
    if (outcome.has_return_code) {
      code = outcome.return_code;
      return;
    }
    clear_one_shot_words(ctx);
    return;
  }

  const int n = service_number(kept);
  if (n == 8 || n == 9 || n == 10 || n == 26) {
    field_service(ctx, n);
  } else if (n == 99) {
    // A fraction close to 99 is the clearing service too, and ends as the other services do.
    ctx.frame.PendingHotkey.clear();
    ctx.frame.SavedText.clear();
  } else if (is_shell_dialog(n)) {
    ShellOutcome outcome = ctx.shell->shell_service(ctx, int16_t(n));
    if (outcome.sets_arg) arg = outcome.arg;
    if (outcome.has_return_code) {
      // The calling program acts on the code; the one-shot words keep their values.
      code = outcome.return_code;
      return;
    }
  } else if (n == 90 || n == 91 || n == 92 || n == 95) {
    ctx.shell->shell_value_service(ctx, int16_t(n), arg);
  }
  // Every other code (1, 2, 4, 5, 11, 12, 16, 20 and those not listed) does nothing.
  clear_one_shot_words(ctx);
}

}  // namespace screenui
