// The engine's wiring of the skip modes: the configuration keys TUVAMENU and AGGSKIP,
// and FastModeFlg_AR kept in the per-user registry as decimal text.
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/skip/skip_modes.h"

static int32_t TuvaMenu() { return IsTuvaMenu(); }
static int32_t AggSkip() { return ConfigKeyInt(CFG_AGGSKIP); }

static void StoreFastModeAR(int32_t flag) {
  RegWriteUserInt(GetRegGlobalKey(), GetRegLocalKey(), "FastModeFlg_AR", flag);
}

static const SkipSettings kEngineSkipSettings = {TuvaMenu, AggSkip, StoreFastModeAR};

void InstallSkipHooks() {
  InstallSkipInterpHooks();
  SetSkipSettings(&kEngineSkipSettings);
}
