"""Game folders for the dvrun tests, each with its start object, and the variable
listing that dvrun has to print for the folder "vars" (worked out here, in Python)."""
import os
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402


def game(folder, text=None, raw=None):
    path = os.path.join(work, folder)
    os.makedirs(path, exist_ok=True)
    if text is not None or raw is not None:
        with open(os.path.join(path, 'start.dvo'), 'wb') as f:
            f.write(raw if raw is not None else dvasm.assemble(text))


game('vars', '''
.entry main
.func $init@GLOBAL init
init: load #e@GLOBAL post++
  pop
  load @f%@GLOBAL post++
  pop
  ret
main: load @n@GLOBAL pre++
  pop
  load @n@GLOBAL pre++
  pop
  pushs "あb"
  stp.set.s @s$@GLOBAL
  pushf -2.5
  push 7
  mul.f
  stp.set.f @p%@GLOBAL
  pushs "x"
  stp.add.s %t$@GLOBAL
  load @a%#@GLOBAL
  pop
  load @sa$#@GLOBAL
  pop
  ret
''')
rows = [('E', '#e@GLOBAL', 0, '1'), ('G', '@f%@GLOBAL', 1, '3F800000'), ('G', '@n@GLOBAL', 0, '2'),
        ('G', '@s$@GLOBAL', 2, '82A062'), ('G', '@p%@GLOBAL', 1, 'C18C0000'), ('G', '@a%#@GLOBAL', 4, '1,1,1:00000000'), ('G', '@sa$#@GLOBAL', 5, '1,1,1:')]
rows.sort(key=lambda r: (r[0] != 'E', dvasm.var_hash(r[1])))
with open(os.path.join(work, 'vars.expected'), 'w') as f:
    f.write(''.join('%s %08X %d %s\n' % (s, dvasm.var_hash(n), t, v) for s, n, t, v in rows))

# A few instructions for the trace, one of them no opcode at all.
game('trace', '''
.entry main
main: push 2
  stp.set.i @t@GLOBAL
  op 0x0999
  ret
''')

# The same program found only in an archive group that dvrun mounts with -g.
os.makedirs(os.path.join(work, 'archived'), exist_ok=True)
subprocess.check_call([sys.executable, os.path.join(source, 'tools', 'arcpack.py'), '-v', '3',
                       os.path.join(work, 'archived', 'pack.arc'), 'start.dvo=' + os.path.join(work, 'vars', 'start.dvo')])

# Recursion to depth 255 works; one frame more ends the program.
for depth in (255, 256):
    game('depth%d' % depth, '''
.entry main
.func $down@GLOBAL down
main: push %d
  call $down@GLOBAL 1
  pop
  ret
down: args int
  load @calls@GLOBAL post++
  pop
  load L-2:int
  jf bottom
  load L-2:int pre--
  call $down@GLOBAL 1
  ret
bottom: push 0
  ret
''' % (depth - 1))

game('nofunc', '''
.entry main
main: line 3
  call $nowhere@GLOBAL 0
  ret
''')
game('missing')
good = dvasm.assemble('.entry main\nmain: ret\n')
game('badmagic', raw=b'DorvakObjV2.000\0' + good[16:])
game('scrambled', raw=b'DorvakObjX1.000\0' + good[16:])
game('short', raw=good[:30])
