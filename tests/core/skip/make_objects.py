"""Assembles the skip suite's objects into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402

# Each row: the calls before it (results popped), then the built-in whose result is
# expected, and the expected value.
rows = [
    ([], 'set_fast_mode', 0),
    ([], 'get_fast_stat', 1),
    (['set_fast_mode_ar'], 'get_fast_stat', 2),
    (['set_auto_mode'], 'get_fast_stat', 4),
    ([], 'is_auto_mode', 1),
    ([], 'is_fast_mode', 0),
    (['set_fast_mode_force'], 'is_fast_mode', 1),
    ([], 'nextsel_skip', 0),
    ([], 'is_fast_mode_select', 0),
    ([], 'nextsel_enable', 0),
    ([], 'nextsel_skip', 0),
    ([], 'is_fast_mode_select', 1),
    ([], 'reset_fast_mode_select', 1),
    ([], 'is_fast_mode_select', 0),
    ([], 'reset_fast_mode_select', 0),
    ([], 'nextsel_disable', 1),
    ([], 'nextsel_disable', 0),
    ([], 'prevsel_enable', 0),
    ([], 'prevsel_disable', 1),
    ([], 'prevsel_disable', 0),
    (['set_fast_mode_force'], 'fast_mode_disable', 1),
    ([], 'fast_mode_disable', 0),
    ([], 'is_fast_mode', 0),
    ([], 'fast_mode_enable', 0),
    ([], 'is_fast_mode', 1),
    (['reset_fast_mode'], 'is_read_line', 0),
    (['set_auto_mode'], 'is_fast_mode', 0),
    ('auto_mode_config 1', 'is_fast_mode', 1),
    ('fast_mode_config 1', 'get_fast_stat', 4),
    (['set_fast_mode'], 'get_fast_stat', 2),
    ('set_fast_stat 5', 'get_fast_stat', 5),
    ('fast_mode_config 0', 'reset_fast_mode', 0),
]

body = []
for k, (before, name, value) in enumerate(rows):
    if isinstance(before, str):
        builtin, arg = before.split()
        body += ['  push %s' % arg, '  builtind %s 1' % builtin]
    else:
        body += ['  builtind %s 0' % b for b in before]
    body += ['  builtin %s 0' % name, '  expect row%02d push %d' % (k, value)]
script_macros.write(work, source, 'SKIPBI', '.entry main\nmain:\n' + '\n'.join(body) + '\n  hit end\n  ret\n')
open(os.path.join(work, 'rows.txt'), 'w').write('%d\n' % len(rows))

# A wait of 50 ms in the main thread and in thread 3, each marking when it ended; the
# main thread stays until thread 3 is done.
script_macros.write(work, source, 'SKIPWAIT', '''
.func $main@GLOBAL main
.func $t3@GLOBAL t3
main:
  push 50
  builtind wait 1
  textcmd "mark"
main_wait: load @hit_t3@GLOBAL
  jt main_out
  textcmd "y"
  jmp main_wait
main_out: ret
t3:
  push 50
  builtind wait 1
  textcmd "mark"
  hit t3
  ret
idle: textcmd "y"
  jmp idle
.func $idle@GLOBAL idle
''')
