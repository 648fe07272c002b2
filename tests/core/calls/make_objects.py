"""Assembles the object-call suite's objects into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def write(name, text):
    script_macros.write(work, source, name, text)


# The library: its entry gives first * 10 + second; its own $f gives the argument + 100.
write('LIB', '''
.entry main
.func $f@GLOBAL f
main: args int int
  load L-2:int
  push 10
  mul.i
  load L-3:int
  add.i
  ret
f: args int
  load L-2:int
  push 100
  add.i
  ret
''')

write('NOENTRY', '''
.func $g@GLOBAL g
g: hit g_ran_wrongly
  push 1
  ret
''')

# The object exec continues in: its entry sees the passed values and the thread's own
# variable.
write('NEXT', '''
.entry main
main: args int str
  textcmd "depth"
  load L-1:int
  expect next_argc push 2
  load L-2:int
  expect next_first push 7
  load L-3:str
  expect next_second pushs "s"
  load %kept@GLOBAL
  expect next_thread_var push 11
  hit next
  ret
''')

write('CALLS', '''
.func $main@GLOBAL main
.func $f@GLOBAL f
.func $deep@GLOBAL deep
.func $d1@GLOBAL d1
.func $ef@GLOBAL ef
.func $by_func@GLOBAL by_func
.func $exec_noentry@GLOBAL exec_noentry
.func $starter@GLOBAL starter
.func $tf@GLOBAL tf
.func $forever@GLOBAL forever
.func $owner@GLOBAL owner
.func $big@GLOBAL big
.func $count@GLOBAL count
main:
  push 42
  push 6
  push 5
  pushs "lib"
  builtin call 3
  expect call_result push 56
  expect call_balance push 42
  push 42
  push 1
  push 2
  pushs "sub\\\\lib.dvs"
  builtind load_library 3
  expect library_balance push 42
  push 3
  pushh $f@GLOBAL
  pushs "LIB"
  builtin call_sub 3
  expect sub_in_library push 103
  push 3
  pushs "$f@GLOBAL"
  pushs "Lib.dvo"
  builtin call_sub_str 3
  expect sub_str_in_library push 103
  push 3
  call $f@GLOBAL 1
  expect own_f push 203
  push 42
  pushs "text"
  pushs "noentry"
  builtin call 2
  expect noentry_result push 0
  expect noentry_balance push 42
  push 42
  push 9
  pushh $g@GLOBAL
  pushs "noentry"
  builtin call_sub 3
  expect noentry_sub push 0
  expect noentry_sub_balance push 42
  hit end
  ret
f: args int
  load L-2:int
  push 200
  add.i
  ret
deep:
  push 11
  stp.set.i %kept@GLOBAL
  call $d1@GLOBAL 0
  hit after_exec_wrongly
  ret
d1: call $d2@GLOBAL 0
  ret
d2: call $d3@GLOBAL 0
  ret
d3:
  pushs "s"
  push 7
  pushs "next"
  builtind exec 3
  hit after_exec_wrongly
  ret
.func $d2@GLOBAL d2
.func $d3@GLOBAL d3
by_func:
  push 11
  stp.set.i %kept@GLOBAL
  pushs "s"
  push 7
  pushh $ef@GLOBAL
  builtind exec_func 3
  hit after_exec_wrongly
  ret
ef: args int str
  textcmd "depth"
  load L-2:int
  expect ef_first push 7
  load %kept@GLOBAL
  expect ef_thread_var push 11
  hit ef
  ret
exec_noentry:
  pushs "dropped"
  pushs "noentry"
  builtind exec 2
  hit after_exec_wrongly
  ret
starter:
  pushs "abc"
  push 1
  pushh $tf@GLOBAL
  builtin thread_begin 3
  stp.set.i @started@GLOBAL
  load @hit_tf@GLOBAL
  expect not_in_this_pass push 0
  load @started@GLOBAL
  builtin thread_is_exist 1
  expect started_exists push 1
  textcmd "y"
  load @hit_tf@GLOBAL
  expect ran_next_pass push 1
  ret
tf: args int str
  load L-1:int
  expect tf_argc push 2
  load L-2:int
  expect tf_first push 1
  load L-3:str
  expect tf_second pushs "abc"
  hit tf
  ret
owner:
  pushh $forever@GLOBAL
  builtin thread_begin_child 1
  stp.set.i @child@GLOBAL
  pushh $forever@GLOBAL
  builtin thread_begin 1
  stp.set.i @free@GLOBAL
  ret
forever: textcmd "y"
  jmp forever
big:
  locals int
  push 2000
  stp.set.i L0:int
big_push: push 1
  load L0:int pre--
  jt big_push
  pushh $count@GLOBAL
  builtin thread_begin 2001
  pop
  textcmd "y"
  ret
count:
  load L-1:int
  expect big_count push 2000
  ret
''')
