"""Assembles the driver test's objects into the test's folder: START and NEXT with an
entry point past their first instruction, NOENTRY without one. The interpreter run is
a stand-in in the test, so the code only has to give each object its own addresses."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402

for name in ('START', 'NEXT'):
    script_macros.write(work, source, name, '''
.entry main
  push 0
  pop
main: line 1
  ret
''')
script_macros.write(work, source, 'NOENTRY', '''
.entry -1
  line 1
  ret
''')
