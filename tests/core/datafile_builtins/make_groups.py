"""Two archives holding the same member with different contents, and GROUPS.DVO whose
functions release and re-register the first through the built-ins."""
import os
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

for name, text in (('first', b'one'), ('second', b'two')):
    member = os.path.join(work, name + '.txt')
    with open(member, 'wb') as f:
        f.write(text)
    subprocess.check_call([sys.executable, os.path.join(source, 'tools', 'arcpack.py'), '-v', '2',
                           os.path.join(work, name + '.arc'), 'x.txt=' + member])

SRC = r'''
.func $release@GLOBAL release
.func $regist@GLOBAL regist
release:
  pushs "c:\\somewhere\\FIRST.arc"
  builtin release_arcfile 1
  stp.set.i @result@GLOBAL
  ret
regist:
  pushs "first"
  builtind regist_arcfile 1
  ret
'''
with open(os.path.join(work, 'GROUPS.DVO'), 'wb') as f:
    f.write(dvasm.assemble(SRC))
