// The page built-ins (pages, pictures, pixels, transforming copies and the two that
// steer the presentation), registered with the dispatcher at start-up.
#pragma once

void RegisterPageBuiltins();
