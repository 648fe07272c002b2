// Registration of the regist_arcfile and release_arcfile built-ins.
#pragma once

void RegisterDataFileBuiltins();
