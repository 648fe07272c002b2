// The fill, copy and blend built-ins as the dispatcher calls them: one table row per
// built-in (name, argument shape, handler); the work is in page_fill_ops.
#pragma once

void RegisterPageFillBuiltins();
