"""Assembles FONTS.DVO: functions that call the font built-ins on the pages whose
handles the test puts into @page@GLOBAL (24-bit) and @page8@GLOBAL (8-bit), and a
stand-in font file for load_font."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

SRC = r'''
.func $twice@GLOBAL twice
.func $box@GLOBAL box
.func $right@GLOBAL right
.func $badpage@GLOBAL badpage
.func $eightbit@GLOBAL eightbit
.func $stack@GLOBAL stack
.func $fonts@GLOBAL fonts
.func $cache@GLOBAL cache
.func $modes@GLOBAL modes
.func $extreme@GLOBAL extreme
; fontout_locate(page, 10, 5); fontout_color(white, red outline); fontout("A"); fontout("A")
twice:
  push 5
  push 10
  load @page@GLOBAL
  builtind fontout_locate 3
  push 0x010000FF
  push 0xFFFFFF
  builtind fontout_color 2
  pushs "A"
  builtind fontout 1
  pushs "A"
  builtin fontout 1
  stp.set.i @result@GLOBAL
  ret
; a box of 200 x 40 with align 0, then plain text where the cursor was left
box:
  push 0
  push 0
  load @page@GLOBAL
  builtind fontout_locate 3
  push 0
  push 40
  push 200
  pushs "A"
  builtind fontout 4
  pushs "A"
  builtind fontout 1
  ret
; align -2 puts the text at the box's right edge; -1 leaves the cursor
right:
  push 0
  push 0
  load @page@GLOBAL
  builtind fontout_locate 3
  push -2
  push 20
  push 100
  pushs "A"
  builtind fontout 4
  push -1
  push 20
  push 100
  pushs "A"
  builtind fontout 4
  ret
; a handle that is no page: the message, and the front buffer instead
badpage:
  push 2
  push 1
  push 12345
  builtind fontout_locate 3
  pushs "A"
  builtind fontout 1
  ret
eightbit:
  push 2
  push 1
  load @page8@GLOBAL
  builtind fontout_locate 3
  pushs "A"
  builtind fontout 1
  ret
; pop on an empty stack does nothing; a pushed style is dropped again by pop
stack:
  builtind fontout_pop 0
  builtind fontout_pop 0
  push 0
  push 0
  load @page@GLOBAL
  builtind fontout_locate 3
  builtind fontout_push 0
  push 0x0000FF
  builtind fontout_color 1
  builtind fontout_pop 0
  pushs "A"
  builtind fontout 1
  ret
fonts:
  pushs "..\\evil.ttf"
  builtind load_font 1
  pushs "C:\\Windows\\Fonts\\x.ttf"
  builtind load_font 1
  pushs "missing.ttf"
  builtind load_font 1
  pushs "tiny.ttf"
  builtind load_font 1
  ret
; fontout_font before set_font_cache: the cache still serves the style
cache:
  push 0
  push 0
  load @page@GLOBAL
  builtind fontout_locate 3
  push 10
  push 20
  pushs "ＭＳ ゴシック"
  builtind fontout_font 3
  push 10
  push 20
  pushs "ＭＳ ゴシック"
  builtind set_font_cache 3
  pushs "あ"
  builtind fontout 1
  ret
; set_anti_use and sizes out of range
modes:
  push 0
  builtind set_anti_use 1
  push 0
  push 0
  load @page@GLOBAL
  builtind fontout_locate 3
  push -5
  push 100000
  pushs "f"
  builtind fontout_font 3
  pushs "A"
  builtind fontout 1
  ret
; the cursor and the box at the ends of the int range
extreme:
  push 0x7FFFFFFF
  push 0x7FFFFFFF
  load @page@GLOBAL
  builtind fontout_locate 3
  push 0
  push -2147483648
  push 0x7FFFFFFF
  pushs "A"
  builtind fontout 4
  pushs "A"
  builtind fontout 1
  push -2
  push 0x7FFFFFFF
  push -2147483648
  pushs "A"
  builtind fontout 4
  ret
'''
with open(os.path.join(work, 'FONTS.DVO'), 'wb') as f:
    f.write(dvasm.assemble(SRC))
os.makedirs(os.path.join(work, 'font'), exist_ok=True)
# The native build opens "font\\tiny.ttf" as one name in the work folder.
for name in (os.path.join('font', 'tiny.ttf'), 'font\\tiny.ttf' if os.sep == '/' else None):
    if name:
        with open(os.path.join(work, name), 'wb') as f:
            f.write(b'\0\1\0\0')
