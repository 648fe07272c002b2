"""Assembles the click-region suite's script into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def keep_args(prefix, count):
    """Stores a callback's arguments in @<prefix>0@GLOBAL and on."""
    return '\n'.join('  load L-%d:int\n  stp.set.i @%s%d@GLOBAL' % (k + 2, prefix, k) for k in range(count))


def pushes(*values):
    """Pushes a built-in's arguments so that the first ends on top."""
    return '\n'.join('  push%s %s' % ('h' if str(v).startswith('$') else '', v) for v in reversed(values))


def nested(name, argc, local, order, result):
    """A gesture callback with a local that the callbacks nested in it must not disturb."""
    return '''%s: args %s
  locals int
  push %d
  stp.set.i L0:int
  record %d
  load L0:int
  expect %s_local push %d
  push %d
  ret
''' % (name, ' '.join(['int'] * argc), local, order, name, local, result)


script_macros.write(work, source, 'CB', '''
.func $regions@GLOBAL regions
.func $gestures@GLOBAL gestures
.func $loop@GLOBAL loop
.func $hostile@GLOBAL hostile
.func $enter@GLOBAL enter
.func $click@GLOBAL click
.func $every@GLOBAL every
.func $moved@GLOBAL moved
.func $press@GLOBAL press
.func $tick@GLOBAL tick

; A region under the mouse: the check enters it, a decide press clicks it; the click's
; result is the check's result when the call keeps it.
regions:
  builtind areaevent_reset 0
%(region)s
  builtind areaevent_set 8
  push 42
  builtind areaevent_check 0
  textcmd "decide"
  builtin areaevent_check 0
  expect click_result push 99
  builtin areaevent_check 0
  expect plain_result push 0
  expect regions_balance push 42
  hit regions_end
  ret

; One frame sets up press, move and every frame; they run in the opposite order, each
; with its own locals, and the press (set up first) answers for the built-in.
gestures:
%(init)s
  builtind mouse_capture_init 2
  pushh $press@GLOBAL
  builtind set_mouse_capture_left 1
  textcmd "press"
  push 42
  builtin do_mouse_capture 0
  expect capture_result push 33
  expect capture_balance push 42
  hit gestures_end
  ret

; Three hundred frames with a callback each leave the stack as it was.
loop:
  locals int
  pushh $tick@GLOBAL
  builtind mouse_capture_init 1
  push 42
again:
  builtind do_mouse_capture 0
  load L0:int pre++
  push 300
  lt.i
  jt again
  expect loop_balance push 42
  hit loop_end
  ret

; Script arguments out of every range: huge and negative rectangles, more regions than
; a thread may hold, too few and too many arguments, hashes that name no function.
hostile:
  locals int
  builtind areaevent_reset 0
%(huge)s
  builtind areaevent_set 9
%(negative)s
  builtind areaevent_set 9
  push 5
  push 3
  builtind areaevent_set 2
  push -2147483648
  push 2147483647
  builtind areaevent_setorigin 2
more:
%(small)s
  builtind areaevent_set 8
  load L0:int pre++
  push 4100
  lt.i
  jt more
  push 0
  push 0x12345678
  builtind areaevent_setdefault 2
  push 42
  textcmd "decide"
  builtin areaevent_check 0
  expect unknown_result push 0
  builtind areaevent_check 0
  push 0x2468ACE0
  pushh $tick@GLOBAL
  push 0x13579BDF
  builtind mouse_capture_init 3
  push 1
  push 2
  push 3
  push 4
  push 5
  push 6
  push 7
  push 8
  push 9
  builtind set_mouse_capture_left 9
  textcmd "press"
  builtin do_mouse_capture 0
  expect tick_result push 1
  builtind mouse_capture_end 0
  expect hostile_balance push 42
  hit hostile_end
  ret

enter: args int int int int int
%(enter_args)s
  hit enter
  push 55
  ret
click: args int int int int int
%(click_args)s
  hit click
  push 99
  ret
%(every)s
%(moved)s
%(press)s
tick: args int int int int
  hit tick
  push 1
  ret
''' % {
    'region': pushes(7, 10, 20, 80, 40, '$enter@GLOBAL', 0, '$click@GLOBAL'),
    'init': pushes('$every@GLOBAL', '$moved@GLOBAL'),
    'huge': pushes(2147483647, -2147483648, 2147483647, 2147483647, 2147483647, '$enter@GLOBAL', 0, 0, 0x41),
    'negative': pushes(-1, 30, 30, -50, -2147483648, '$enter@GLOBAL', 0, 0, -7),
    'small': pushes(1, 0, 0, 4, 4, 0, 0, 0),
    'enter_args': keep_args('e', 5),
    'click_args': keep_args('c', 5),
    'every': nested('every', 4, 5, 1, 11),
    'moved': nested('moved', 4, 6, 2, 22),
    'press': nested('press', 2, 7, 3, 33),
})
