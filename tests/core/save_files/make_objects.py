"""Assembles the save test's objects into the test's folder.

SAVE.DVO calls $body@GLOBAL, which keeps 11 on its stack below a titled save point,
sets a thread variable and saves to slot 1; when #loaded@GLOBAL is set (the test sets
it before running a restored thread) it checks what the load gave back. "hit NAME"
increments @hit_NAME@GLOBAL; "expect NAME PUSH" hits NAME when the top value equals.

GOLDEN.DVO arms a cancel hook, a skip target and a return hook in $scene@GLOBAL, leaves a
global's string and the title on its stack at the save point and saves to slot 1. The
files the golden test writes from its snapshot are built here from the file layout
(golden_layout.py): GOLDEN_PLAIN without a thumbnail, GOLDEN_THUMB with a 3 x 2 one.
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden_layout as gl  # noqa: E402


def write(name, text):
    return script_macros.write(work, source, name, text)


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

golden = write('GOLDEN', '''
.entry main
.func $scene@GLOBAL scene
main: line 2
  push 3
  call $scene@GLOBAL 0
back: pop
  pop
  ret
scene:
  line 6
  builtind save_enable 0
  builtind save_menu_enable 0
  hook.cancel cancelled
  skip.set skipped
  rethook leaving
  push 9
  stp.set.i %tv@GLOBAL
  push 11
  load @s$@GLOBAL
  pushs "chapter one"
savecall: builtind save_point 1
  push 1
  builtind do_save 1
  ret
cancelled: ret
skipped: ret
leaving: ret
''')


def golden_files():
    """The globals the test sets (the same list as the test's), the script's thread
    variable and stack at its save point, and the test's sound, console and history."""
    hello, shared = gl.Text('hello'), gl.Array((1, 2, 3), [0, 0, 0, 0, 0, 42])
    G = gl.SCOPE_GLOBAL
    globals_ = [
        gl.Value('@n@GLOBAL', gl.INT, 7, G),
        gl.Value('@f%@GLOBAL', gl.FLOAT, 2.5, G),
        gl.Value('@s$@GLOBAL', gl.STRING, hello, G),
        gl.Value('@a#@GLOBAL', gl.INT_ARRAY, shared, G),
        gl.Value('@b#@GLOBAL', gl.INT_ARRAY, shared, G),
        gl.Value('@t$#@GLOBAL', gl.STRING_ARRAY, gl.Array((1, 1, 2), [gl.Text('p'), gl.Text('q')]), G),
        gl.Value('@r%#@GLOBAL', gl.FLOAT_ARRAY, gl.Array((1, 1, 2), [0.5, -1.25]), G),
    ]
    thread_vars = [gl.Value('%tv@GLOBAL', gl.INT, 9, gl.SCOPE_THREAD)]
    # Slot 0 holds the thread's int 0; then main's 3 and the call's argument count, then
    # $scene's 11, the loaded global (its hash travels with the value) and the title.
    stack = [gl.Value(None, gl.INT, 0), gl.Value(None, gl.INT, 3), gl.Value(None, gl.INT, 0),
             gl.Value(None, gl.INT, 11), gl.Value('@s$@GLOBAL', gl.STRING, hello),
             gl.Value(None, gl.STRING, gl.Text('chapter one'))]
    # main: base 1, its stack pointer lowered past the count (2), continuing after the
    # call; $scene: base 3 above the count, stopped on its save_point call.
    frames = [
        gl.frame('GOLDEN.DVO', golden['back'], 1, 2, 2),
        gl.frame('GOLDEN.DVO', golden['savecall'], 3, 6, 6, hooks=(0, golden['cancelled'], 0),
                 skip=golden['skipped'], rethook=golden['leaving']),
    ]
    sound = bytes((k * 7) & 0xFF for k in range(1776))
    history = bytes((k * 13 + 5) & 0xFF for k in range(40000))
    thumb = (3, 2, bytes(range(1, 19)))
    for name, t in (('GOLDEN_PLAIN', None), ('GOLDEN_THUMB', thumb)):
        gl.write(work, name, gl.save_file('chapter one', frames, globals_, thread_vars, stack, sound, 1, history, t))


golden_files()
