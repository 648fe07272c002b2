// The built-ins that steer the presentation (display shift and zoom), which read the
// design client size from the configuration, and the registration of every page
// built-in table.
#include "core/config/config_keys.h"
#include "core/interp/builtin_table.h"
#include "core/interp/script_stack.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/page_builtins.h"
#include "graphics/screen_steering.h"

namespace {

int DisplayOffsetSet(const BuiltinCall &c) {
  SteerScreenShift(ArgInt(c, 0), ArgInt(c, 1));
  PushInt(0);
  return 0;
}

int GrpZoom(const BuiltinCall &c) {
  ZoomLayout z;
  if (ZoomLayoutFor(ArgFloat(c, 0), GetClientWidth(), GetClientHeight(), &z) == 0)
    SteerScreenLayout(z.x, z.y, z.width, z.height, z.scale, z.scale);
  PushInt(0);
  return 0;
}

const BuiltinEntry kScreenSteeringBuiltins[] = {
    BUILTIN("display_offset_set", "ii", DisplayOffsetSet),
    BUILTIN("grp_zoom", "f", GrpZoom),
};

}  // namespace

void RegisterScreenSteeringBuiltinTable() {
  RegisterBuiltins(kScreenSteeringBuiltins,
                   static_cast<int>(sizeof kScreenSteeringBuiltins / sizeof kScreenSteeringBuiltins[0]));
}

void RegisterPageBuiltins() {
  RegisterPageCoreBuiltinTable();
  RegisterPictureBuiltinTable();
  RegisterTransformBuiltinTable();
  RegisterScreenSteeringBuiltinTable();
  RegisterThumbnailBuiltinTable();
}
