#!/usr/bin/env python3
"""Game folders of the end-to-end tests, each a folder of the work dir:

  demo      the shipped demo game (tools/demo_game.py) under the tests' own title and
            registry key
  noconfig  the demo without its configuration file (no fastdata.arc)
  noinit    a start object without $init@GLOBAL
  idle      a main thread that waits for ever, for the shutdowns started from outside
            (closing the window, the debugger's quit message) and for the kill
  devidle   the same in development mode (a loose "update" folder that also holds the
            configuration, so no archive of the mode groups decides), for the crash box
  deverror  development mode, a script error in the main thread (an error box with
            Retry and Cancel)
  ending    $init@GLOBAL, then system_end at once

Every folder has its own title (so its own single-instance mutex) and its own
registry key: Software\\DORVAK_E2E\\<folder name>.
"""
import os
import shutil
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import demo_game  # noqa: E402

INIT = '''
.func $init@GLOBAL init
init:
  pushs "bg"
  builtin sprite_create_file 1
  stp.set.i #bg@GLOBAL
  ret
'''
IDLE = '''
.entry main
main:
  push 0
  push 0
  load #bg@GLOBAL
  builtind sprite_move 3
forever:
  push 100
  builtind wait 1
  jmp forever
''' + INIT
ERROR = '''
.entry main
main:
  push 0
  push 0
  push 0
  builtind sprite_move 3
  push 0
  builtind system_end 0
''' + INIT
ENDING = '''
.entry main
main:
  builtind system_end 0
''' + INIT
NOINIT = '''
.entry main
main:
  builtind system_end 0
'''

GAMES = {
    'demo': {},
    'noconfig': {'config': False},
    'noinit': {'script': NOINIT},
    'idle': {'script': IDLE},
    'devidle': {'script': IDLE, 'dev': True},
    'deverror': {'script': ERROR, 'dev': True},
    'ending': {'script': ENDING},
}

for name, spec in GAMES.items():
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    keys = {'TITLEBAR': 'E2E|%s' % name, 'REG_GLOBAL': 'DORVAK_E2E', 'REG_LOCAL': name}
    dev = spec.get('dev', False)
    demo_game.build(folder, script=spec.get('script'), keys=keys, config=spec.get('config', True) and not dev)
    if dev:
        os.makedirs(os.path.join(folder, 'update'))
        with open(os.path.join(folder, 'update', 'dorvak.env'), 'wb') as f:
            f.write(demo_game.config_text(keys).encode('cp932'))
