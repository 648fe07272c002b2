"""Assembles the gesture-window suite's script into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402

# The hook records a real button message only between mouse_capture_init and
# mouse_capture_end; do_mouse_capture reads the system cursor.
script_macros.write(work, source, 'GW', '''
.func $capture@GLOBAL capture
.func $press@GLOBAL press
.func $moved@GLOBAL moved
.func $every@GLOBAL every
capture:
  pushh $moved@GLOBAL
  pushh $every@GLOBAL
  builtind mouse_capture_init 2
  pushh $press@GLOBAL
  builtind set_mouse_capture_left 1
  textcmd "down"
  builtind do_mouse_capture 0
  textcmd "up"
  builtind mouse_capture_end 0
  textcmd "down"
  builtind do_mouse_capture 0
  textcmd "up"
  hit end
  ret
press: args int int
  load L-2:int
  stp.set.i @px@GLOBAL
  load L-3:int
  stp.set.i @py@GLOBAL
  hit press
  ret
moved: args int int int int
  load L-4:int
  stp.set.i @left_down@GLOBAL
  hit moved
  ret
every: args int int int int
  hit every
  ret
''')
