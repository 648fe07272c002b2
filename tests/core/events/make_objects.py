"""Assembles the event suite's objects into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def write(name, text):
    script_macros.write(work, source, name, text)


def handler(label, k):
    return '''%s: args int
  load L-1:int
  expect h_argc push 1
  record %d
  push 0
  ret
''' % (label, k)


# Three handlers of one thread: two by event_hook, one by event_hook_after; do_event
# kept, discarded and without handlers.
write('EVORDER', '''
.entry main
.func $h1@GLOBAL h1
.func $h2@GLOBAL h2
.func $h3@GLOBAL h3
main:
  pushh $h1@GLOBAL
  pushs "EV"
  builtind event_hook 2
  pushh $h2@GLOBAL
  pushs "EV"
  builtind event_hook 2
  pushh $h3@GLOBAL
  pushs "EV"
  builtind event_hook_after 2
  push 42
  push 7
  pushs "EV"
  builtin do_event 2
  expect kept_result push 0
  load @order@GLOBAL
  expect order push 213
  expect kept_balance push 42
  push 42
  push 8
  pushs "EV"
  builtind do_event 2
  expect discard_balance push 42
  push 43
  push 9
  pushs "NOBODY"
  builtin do_event 2
  expect none_result push 0
  expect none_balance push 43
  hit end
  ret
''' + handler('h1', 1) + handler('h2', 2) + handler('h3', 3))

# Handlers of two threads; then all of them raised into the main thread.
write('EVTHREADS', '''
.func $t5@GLOBAL t5
.func $main@GLOBAL main
.func $h5@GLOBAL h5
.func $hm@GLOBAL hm
t5:
  push 5
  stp.set.i %tid@GLOBAL
  pushh $h5@GLOBAL
  pushs "EV2"
  builtind event_hook 2
t5loop: textcmd "y"
  jmp t5loop
main:
  push 0
  stp.set.i %tid@GLOBAL
  pushh $hm@GLOBAL
  pushs "EV2"
  builtind event_hook 2
  pushs "EV2"
  builtind do_event 1
  load @order@GLOBAL
  expect own_first push 1
  textcmd "y"
  load @order@GLOBAL
  expect cross_order push 15
  load @h5_tid@GLOBAL
  expect in_owner push 5
  push 0
  stp.set.i @order@GLOBAL
  pushs "EV2"
  push -1
  builtind do_event_single 2
  load @order@GLOBAL
  expect single_order push 51
  load @h5_tid@GLOBAL
  expect single_in_caller push 0
  hit end
  ret
h5:
  record 5
  load %tid@GLOBAL
  stp.set.i @h5_tid@GLOBAL
  push 0
  ret
hm:
  record 1
  push 0
  ret
''')

# A thread that installs a handler and ends; a main thread that raises the event; a
# handler installed and released again.
write('EVDEAD', '''
.func $t7@GLOBAL t7
.func $h7@GLOBAL h7
.func $raise@GLOBAL raise
.func $release@GLOBAL release
.func $idle@GLOBAL idle
.func $raise_wait@GLOBAL raise_wait
t7:
  pushh $h7@GLOBAL
  pushs "EV3"
  builtind event_hook 2
  ret
h7: hit h7
  push 0
  ret
raise:
  pushs "EV3"
  builtind do_event 1
  ret
idle: textcmd "y"
  jmp idle
raise_wait:
  pushs "EV3"
  builtind do_event 1
  textcmd "y"
  ret
release:
  pushh $h7@GLOBAL
  pushs "EV3"
  builtind event_hook 2
  pushh $h7@GLOBAL
  pushs "EV3"
  builtind event_release 2
  ret
''')
