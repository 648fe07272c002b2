"""Assembles FILL.DVO: functions that call the fill and copy built-ins on the pages whose
handles the test puts into @page@GLOBAL and @page2@GLOBAL."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

SRC = r'''
.func $boxfill@GLOBAL boxfill
.func $copy@GLOBAL copy
.func $badcopy@GLOBAL badcopy
.func $short@GLOBAL short
; grp_boxfill(page, 1.9, 1, 2.5, 2, 0x00030201): the first argument is pushed last (on top)
boxfill:
  push 0x00030201
  push 2
  pushf 2.5
  push 1
  pushf 1.9
  load @page@GLOBAL
  builtin grp_boxfill 6
  stp.set.i @result@GLOBAL
  ret
; grp_copy(page, 1, 1, 2, 2, page2, 4, 0), result discarded
copy:
  push 0
  push 4
  load @page2@GLOBAL
  push 2
  push 2
  push 1
  push 1
  load @page@GLOBAL
  builtind grp_copy 8
  ret
; a source handle that is no page
badcopy:
  load @page@GLOBAL
  push 1
  push 1
  push 0
  push 0
  push 12345
  builtind grp_copy 6
  ret
; grp_reverse with only the page: missing arguments read as 0 and nothing is drawn
short:
  load @page@GLOBAL
  builtind grp_reverse 1
  ret
'''
with open(os.path.join(work, 'FILL.DVO'), 'wb') as f:
    f.write(dvasm.assemble(SRC))
