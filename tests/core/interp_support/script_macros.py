"""Test-program macros over the object assembler, for the fixture scripts of the suites
that run assembled scripts:

  hit NAME          increments the global int @hit_NAME@GLOBAL
  expect NAME PUSH  hits NAME when the top value equals the pushed constant (switch and
                    case.eq: strings compare without regard to case); the value is popped
  record K          @order@GLOBAL := @order@GLOBAL * 10 + K (the order handlers ran in)

write(work, source, name, text) assembles text into work/NAME.DVO and returns its labels
(name -> offset in the code block).
"""
import os
import sys

_counter = [0]


def expand(text):
    out = []
    for line in text.splitlines():
        words = line.split(None, 2)
        if words and words[0].endswith(':') and len(words) > 1:
            out.append(words[0])
            line = line.split(None, 1)[1]
            words = line.split(None, 2)
        if words and words[0] == 'hit':
            out += ['  load @hit_%s@GLOBAL post++' % words[1], '  pop']
        elif words and words[0] == 'expect':
            _counter[0] += 1
            k = _counter[0]
            out += ['  switch x%da' % k, 'x%da: %s' % (k, words[2]), '  case.eq x%db' % k,
                    '  load @hit_%s@GLOBAL post++' % words[1], '  pop', 'x%db: pop' % k]
        elif words and words[0] == 'record':
            out += ['  push 10', '  stp.mul.i @order@GLOBAL', '  push %s' % words[1], '  stp.add.i @order@GLOBAL']
        else:
            out.append(line)
    return '\n'.join(out) + '\n'


def write(work, source, name, text):
    sys.path.insert(0, os.path.join(source, 'tools'))
    import dvasm  # noqa: E402
    labels = {}
    with open(os.path.join(work, name + '.DVO'), 'wb') as f:
        f.write(dvasm.assemble(expand(text), labels))
    return labels
