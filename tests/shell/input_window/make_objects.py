"""Assembles the input suite's script objects into the test's folder.

Text commands reach the test: "send M W X Y" sends a window message at once (inside
the pass), "post M W X Y" posts it for the pass's message pump, "mark" records
@mark@GLOBAL with the thread and pass, "y" ends the thread's turn. M is keydown, keyup,
ldown, lup, move or wheel (W is then the wheel delta).

CHECKS runs rows of (name, statements, expected result): the statements leave one value,
which "expect" compares ("clock N" moves the test's clock on); checks.txt lists the names that have to be hit once each.
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def mark(statement):
    return '  %s\n  stp.set.i @mark@GLOBAL\n  textcmd "mark"\n' % statement


def passes(count, statement):
    return ''.join(mark(statement) + '  textcmd "y"\n' for _ in range(count))


# Two threads read the same input pass by pass. Main sends a wheel notch inside pass 1
# (not seen until pass 2, by both threads, then consumed) and posts a left button down
# in pass 4 for the pass's pump (a decide press for both threads' key_wait in pass 5);
# then main waits for the release that thread 3 posts in pass 7 and marks 99.
script_macros.write(work, source, 'SNAP', '''
.func $main@GLOBAL main
.func $other@GLOBAL other
main:
  textcmd "send wheel 120 0 0"
''' + passes(3, 'builtin key_stat 0') + '''
  textcmd "post ldown 0 100 50"
  textcmd "y"
''' + passes(1, 'builtin key_wait 0') + mark('builtin key_stat 0') + '''
  builtind key_release_wait 0
''' + mark('push 99') + '''
  ret
other:
''' + passes(3, 'builtin key_stat 0') + '''
  textcmd "y"
''' + passes(1, 'builtin key_wait 0') + '''
  textcmd "y"
  textcmd "post lup 0 100 50"
  textcmd "y"
  ret
''')

I32_MAX, I32_MIN = 0x7FFFFFFF, -0x80000000
rows = [
    # A wheel notch is a press for 60 ms of script clock ("clock N" moves the test's
    # clock on by N ms; each pass adds about 1 ms more).
    ('wheel_in_time', ['textcmd "send wheel 120 0 0"', 'textcmd "y"', 'textcmd "clock 40"', 'textcmd "y"',
                       'builtin key_stat 0'], 8),
    ('wheel_too_late', ['textcmd "send wheel -120 0 0"', 'textcmd "y"', 'textcmd "clock 70"', 'textcmd "y"',
                        'builtin key_stat 0'], 0),
    # The key counter (set to 0 by the test) counts every press at once, live and not
    # from the snapshot: Enter raises its own code and 130, an auto-repeat counts again.
    ('count_base', ['builtin key_event_count 0'], 0),
    ('count_enter', ['textcmd "send keydown 13 0 0"', 'builtin key_event_count 0'], 2),
    ('count_repeat', ['textcmd "send keyrepeat 13 0 0"', 'builtin key_event_count 0'], 4),
    ('capture_first', ['builtin keybd_disable 0'], 1),
    ('capture_again', ['builtin keybd_disable 0'], 0),
    ('count_captured', ['textcmd "send keydown 13 0 0"', 'builtin key_event_count 0'], 4),
    ('capture_end', ['builtin keybd_enable 0'], 0),
    ('count_released', ['textcmd "send keydown 13 0 0"', 'builtin key_event_count 0'], 6),
    ('caps_off', ['builtin get_caps_stat 0'], 0),
    ('caps_set', ['push 1', 'builtin set_caps_stat 1'], 0),
    ('caps_on', ['builtin get_caps_stat 0'], 1),
    ('caps_set_again', ['push 1', 'builtin set_caps_stat 1'], 0),
    # With CAPSMODE 1 the latch is auto play, sampled by the next pass's snapshot.
    ('auto_same_pass', ['builtin is_auto_mode 0'], 0),
    ('auto_next_pass', ['textcmd "y"', 'builtin is_auto_mode 0'], 1),
    ('caps_huge', ['push 0', 'builtin set_caps_stat 1', 'builtind is_auto_mode 0',
                   'push %d' % I32_MIN, 'builtin set_caps_stat 1', 'builtind get_caps_stat 0',
                   'builtin get_caps_stat 0'], 1),
    ('caps_clear', ['push 0', 'builtin set_caps_stat 1', 'builtind get_caps_stat 0', 'builtin get_caps_stat 0'], 0),
    # A disabled mouse hides presses from every query of the passes that follow.
    ('disable_first', ['textcmd "send keyup 13 0 0"', 'textcmd "y"', 'builtind key_release_wait 0',
                       'builtin mouse_disable 0'], -1),
    ('disable_again', ['builtin mouse_disable 0'], 0),
    ('disabled_press', ['textcmd "post ldown 0 20 20"', 'textcmd "y"', 'textcmd "y"', 'builtin key_stat 0'], 0),
    ('disabled_held', ['textcmd "post lup 0 20 20"', 'textcmd "y"', 'push 0'], 0),
    ('enable', ['builtin mouse_enable 0'], 0),
    # Positions: the picture sits at (10, 5) in the window (set by the test).
    ('set_pos', ['push 40', 'push 30', 'builtin mouse_set_pos 2', 'textcmd "pos 40 45"'], 0),
    ('inside_after_move', ['textcmd "send move 0 50 60"', 'builtin mouse_is_valid 0'], 1),
    ('move_cursor', ['push 100', 'push 200', 'builtin mouse_move 2', 'textcmd "cursor 210 105"'], 0),
    ('valid_after_move', ['builtin mouse_is_valid 0'], 1),
    ('move_back', ['push 0', 'push -10000', 'builtin mouse_move 2', 'textcmd "pos 50 60"', 'textcmd "cursor 50 60"'], 0),
    ('cursor_outside', ['push 5000', 'push 5000', 'builtin mouse_move 2', 'builtin mouse_is_valid 0'], 0),
    ('left_window', ['push 100', 'push 100', 'builtind mouse_move 2', 'textcmd "send leave 0 0 0"',
                     'builtin mouse_is_valid 0'], 0),
    # Hostile arguments: keys clamp to 0..127, positions saturate, wrong counts and
    # types are reported; nothing crashes.
    ('async_negative', ['push -1', 'builtin get_async_key 1'], 0),
    ('async_256', ['push 256', 'builtin get_async_key 1'], 0),
    ('async_max', ['push %d' % I32_MAX, 'builtin get_async_key 1'], 0),
    ('async_min', ['push %d' % I32_MIN, 'builtin get_async_key 1'], 0),
    ('async_string', ['pushs "key"', 'builtin get_async_key 1'], 0),
    ('async_no_argument', ['builtind get_async_key 0', 'push 0'], 0),
    ('async_held', ['textcmd "hold 124"', 'push 124', 'builtin get_async_key 1', 'stp.set.i @held@GLOBAL',
                    'textcmd "release 124"', 'push 0'], 0),
    ('pos_huge', ['push %d' % I32_MIN, 'push %d' % I32_MAX, 'builtin mouse_set_pos 2'], 0),
    ('move_huge', ['push %d' % I32_MAX, 'push %d' % I32_MIN, 'builtin mouse_move 2'], 0),
    ('move_one_argument', ['push 3', 'builtind mouse_move 1', 'push 0'], 0),
    ('caps_extra', ['push 1', 'push 2', 'builtind set_caps_stat 2', 'builtind set_caps_stat 0', 'push 0'], 0),
    ('disable_extra', ['push 1', 'push 2', 'builtind keybd_disable 2', 'builtind keybd_enable 0', 'push 0'], 0),
]
body = []
for name, statements, want in rows:
    body += ['  ' + s for s in statements] + ['  expect %s push %d' % (name, want)]
script_macros.write(work, source, 'CHECKS', '.func $main@GLOBAL main\nmain:\n' + '\n'.join(body) + '\n  hit end\n  ret\n')
with open(os.path.join(work, 'checks.txt'), 'w') as f:
    f.write(''.join(name + '\n' for name, _, _ in rows) + 'end\n')
