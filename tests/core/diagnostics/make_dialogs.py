"""DIAG.DVO: one function per diagnostic built-in, named after it, that calls it at
line 5 with the values 1, "a%sb" and 2.5 and stores the result in @r@GLOBAL; and
$modes@GLOBAL, which stores the mode queries in globals of their own names."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

BOXES = ['debugout_dialog'] + ['dialog_%s%s' % (kind, buttons) for kind in ('', 'warning_', 'ask_', 'error_')
                               for buttons in ('ok', 'okcancel', 'yesno', 'retrycancel')]
MODES = ['is_debug_mode', 'is_report_no_voice', 'is_report_no_pic', 'is_log_no_voice', 'is_log_no_pic']
src = ''
for k, name in enumerate(BOXES):
    src += '''.func $%s@GLOBAL f%d
f%d: line 5
  pushf 2.5
  pushs "a%%sb"
  push 1
  builtin %s 3
  stp.set.s @r@GLOBAL
  ret
''' % (name, k, k, name)
src += '.func $empty@GLOBAL empty\nempty: builtin dialog_ok 0\n  stp.set.s @r@GLOBAL\n  ret\n'
src += '.func $modes@GLOBAL modes\nmodes:\n' + ''.join('  builtin %s 0\n  stp.set.s @%s@GLOBAL\n' % (m, m) for m in MODES) + '  ret\n'
with open(os.path.join(work, 'DIAG.DVO'), 'wb') as f:
    f.write(dvasm.assemble(src))

# A game folder for dvrun: one built-in of each utility table, run by the engine's own
# start routine, with a debugout trace in development mode.
os.makedirs(os.path.join(work, 'game'), exist_ok=True)
with open(os.path.join(work, 'game', 'start.dvo'), 'wb') as f:
    f.write(dvasm.assemble('''
.entry main
main: line 2
  push 3
  push 2
  builtin dim_create# 2
  stp.set.s @grid#@GLOBAL
  push 2
  push 1
  pushs "\\x83\\x41\\x83\\x43\\x83\\x45"
  builtin strmid$ 3
  stp.set.s @mid$@GLOBAL
  push -4
  builtin abs 1
  stp.set.s @abs@GLOBAL
  pushs "%d"
  builtind debugout 1
  ret
'''))
print(' '.join('%08X' % dvasm.var_hash(n) for n in ['@grid#@GLOBAL', '@mid$@GLOBAL', '@abs@GLOBAL']),
      file=open(os.path.join(work, 'game', 'hashes.txt'), 'w'))
