#!/usr/bin/env python3
"""Fixture of the text scenario tests: TEXT.DVO, one function per scenario, each
running message text (0x840/0x841) and text commands (0x842) the way compiled
scenario code does, and calling the console built-ins."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import dvasm  # noqa: E402

SCENES = {
    # a speaker's name, then a speech that wraps under its first character
    "speech": ['text "太郎「あいうえおかきくけこさしすせそ」"', "textdraw"],
    # a message assembled from pieces and values
    "pieces": ['text "あいう"', "push 42", 'textcmd "d"', "pushf 1.5", 'textcmd "d"', 'pushs "え"',
               'textcmd "d"', "textdraw"],
    "kinsoku": ['text "あいうえお。かきく"', "textdraw"],
    "kinsoku1": ['text "あいう（え。かき"', "textdraw"],
    "kinsoku2": ['text "あいうえおかきくけこ"', "textdraw"],
    "markers": ['text "「（あいうえおかきくけ）」"', "textdraw"],
    "blanks": ['text "a|b‰c"', "textdraw"],
    "long": ['text "あいうえおかきくけこさしすせそたちつてとなにぬねの"', "textdraw"],
    "commands": [
        "push 255", "push -1", 'textcmd "c"',
        "push 24", "push -1", "push 30", 'pushs "ＭＳ 明朝"', "push 1", 'textcmd "f"',
        "push 100", "push 50", 'textcmd "l"',
        "push 1", "push -99", "push 3", "push -99", "push -99", "push -99", 'textcmd "g"',
        "push 7", 'textcmd "s"',
        'pushs "ctl"', 'textcmd "x"',
        'textcmd "v1voice\\\\a01.ogg"',
        "push 3", "push 4", 'textcmd "o"',
        'text "ov"', "textdraw",
        'textcmd "r"',
        'textcmd "q"',
        'textcmd "p"',
        'textcmd "n"',
    ],
    "timed": ['pushs "a"', 'textcmd "x"', "push 500", 'textcmd "t"', 'pushs "b"', 'textcmd "x"',
              "push 100", "builtin wait 1", "pop", 'pushs "c"', 'textcmd "x"',
              'textcmd "z"', "push 500", 'textcmd "t"', 'pushs "d"', 'textcmd "x"'],
    "newline": ["builtin console_skip_newline 0", "pop", 'textcmd "n"', 'textcmd "n"',
                'text "「あ"', "textdraw", 'textcmd "n"', 'text "い」"', "textdraw", 'textcmd "n"',
                'text "う"', "textdraw"],
    "history": ['textcmd "w"', 'text "one"', "textdraw", 'textcmd "p"', 'textcmd "n"', 'text "two"',
                "textdraw", 'textcmd "p"', 'textcmd "w"', 'textcmd "v0v1.ogg"', 'text "「three"', "textdraw",
                'textcmd "v0v2.ogg"', 'textcmd "v0v3.ogg"', 'textcmd "n"', 'text "four」"', "textdraw",
                'textcmd "p"'],
    "real_handlers": ["pushh $on_cls@GLOBAL", 'pushs "CONSOLE_CLS"', "builtind event_hook 2",
                      "pushh $on_name@GLOBAL", 'pushs "NAME_DISP"', "builtind event_hook 2",
                      'text "花子「あいうえおかきくけこさしすせそたちつてとなにぬねの」"', "textdraw"],
    "replay_page": ["push -1", "builtin console_replay 1", "pop"],
    "replay_click": ["push -2", "builtin console_replay 1", "pop"],
    "redraw_page": ["push -1", "builtin console_redraw 1", "pop"],
    "replay_color": ["push -1", "builtin console_replay 1", "pop"],
}

lines, body = [], []
# Real handlers that wait: one on the clear-screen event between lines, one on the
# speaker's name.
lines += [".func $on_cls@GLOBAL on_cls", ".func $on_name@GLOBAL on_name"]
body += ["on_cls:", "  push 50", "  builtin wait 1", "  pop", "  push 1", "  stp.add.i @cls@GLOBAL", "  push 0", "  ret",
         "on_name: args str", "  push 1", "  stp.add.i @named@GLOBAL", "  load L-2:str", "  stp.set.s @name$@GLOBAL", "  push 30", "  builtin wait 1", "  pop",
         "  push 0", "  ret"]
for name, code in SCENES.items():
    lines.append(".func $%s@GLOBAL s_%s" % (name, name))
    body.append("s_%s:" % name)
    body += ["  " + c for c in code]
    body.append("  ret")

# Built-in calls with int arguments from @i0..@i4, the result in @result (or @text$).
CALLS = {"console_set": 5, "console_num_hist": 0, "console_num_hist_wipe": 0, "console_hist_pos": 1,
         "console_prev": 1, "console_next": 1, "console_prev_wipe": 1, "console_next_wipe": 1,
         "console_hist_drop_last": 0, "console_hist_clear": 0, "console_log_suspend": 0,
         "console_log_resume": 0, "console_abs_x": 0, "console_abs_y": 0, "console_rel_x": 0,
         "console_rel_y": 0, "console_font_height_get": 0, "console_is_on": 0, "console_on": 2,
         "console_off": 0, "console_cls": 0, "console_color": 1, "console_locate": 2,
         "console_locate_force": 2, "voice_line_count": 0, "voice_line_y": 1, "voice_line_height": 1,
         "console_nowait_on": 0, "console_nowait_off": 0, "set_voice_male": 0, "set_voice_skip": 0}
TEXT_CALLS = {"get_last_msg$": 0, "get_last_line_msg$": 0, "voice_line_file$": 1, "voice_line_file2$": 1}
for k, (name, n) in enumerate(list(CALLS.items()) + list(TEXT_CALLS.items())):
    lines.append(".func $call_%s@GLOBAL c%d" % (name, k))
    body.append("c%d:" % k)
    for i in reversed(range(n)):
        body.append("  load @i%d@GLOBAL" % i)
    body.append("  builtin %s %d" % (name, n))
    body.append("  stp.set.%s" % ("s @text$@GLOBAL" if name in TEXT_CALLS else "i @result@GLOBAL"))
    body.append("  ret")
lines.append('.func $call_console_font@GLOBAL cf')
body += ["cf:", '  pushs "ゴシック"', "  push 20", "  builtin console_font 2", "  pop", "  ret"]

with open(os.path.join(work, "TEXT.DVO"), "wb") as f:
    f.write(dvasm.assemble("\n".join(lines + body) + "\n"))
