"""A game folder for dvrun whose start object moves a sprite over 200 ms, waits for the
move with sprite_move_wait and stores where the sprite ended."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

SRC = '''
.entry main
main:
  push 32
  push 32
  builtin page_create 2
  stp.set.i @page@GLOBAL
  push 64
  push 64
  builtin page_create 2
  stp.set.i @dest@GLOBAL
  load @dest@GLOBAL
  push 8
  push 8
  push 0
  push 0
  load @page@GLOBAL
  builtin sprite_create 6
  stp.set.i @sprite@GLOBAL
  push 200
  push 0
  push 50
  load @sprite@GLOBAL
  builtind sprite_move 4
  load @sprite@GLOBAL
  builtind sprite_move_wait 1
  load @sprite@GLOBAL
  builtin sprite_get_pos_x 1
  stp.set.i @x@GLOBAL
  load @sprite@GLOBAL
  builtin sprite_is_move 1
  stp.set.i @moving@GLOBAL
  ret
'''
path = os.path.join(work, 'moving')
os.makedirs(path, exist_ok=True)
with open(os.path.join(path, 'start.dvo'), 'wb') as f:
    f.write(dvasm.assemble(SRC))
with open(os.path.join(work, 'expected.txt'), 'w') as f:
    f.write('G %08X 0 50\nG %08X 0 0\n' % (dvasm.var_hash('@x@GLOBAL'), dvasm.var_hash('@moving@GLOBAL')))
