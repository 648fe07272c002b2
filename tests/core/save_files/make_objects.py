"""Assembles the save test's objects into the test's folder.

SAVE.DVO calls $body@GLOBAL, which keeps 11 on its stack below a titled save point,
sets a thread variable and saves to slot 1; when #loaded@GLOBAL is set (the test sets
it before running a restored thread) it checks what the load gave back. "hit NAME"
increments @hit_NAME@GLOBAL; "expect NAME PUSH" hits NAME when the top value equals.
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def write(name, text):
    script_macros.write(work, source, name, text)


write('SAVE', '''
.entry main
.func $body@GLOBAL body
main: line 1
  push 3
  call $body@GLOBAL 0
  pop
  pop
  ret
body:
  line 5
  builtind save_enable 0
  builtind save_menu_enable 0
  push 9
  stp.set.i %tv@GLOBAL
  push 11
  pushs "chapter one"
  builtind save_point 1
  line 9
  hit resumed
  load #loaded@GLOBAL
  jt restored
  push 1
  builtind do_save 1
  pop
  ret
restored:
  load %tv@GLOBAL
  expect thread_var push 9
  expect stack_kept push 11
  ret
''')

write('LOADBAD', '''
.entry main
main: line 1
  push 7
  builtin do_load 1
  expect refused push -1
  ret
''')
